#!/usr/bin/python3
"""Draws a rough picture of a layout file, so the art can be looked at before the game shows it.

    /usr/bin/python3 tools/art/preview.py manor/manor.json out.png [HEIGHT]
    /usr/bin/python3 tools/art/preview.py --map out.png [HEIGHT]     (a corner of a stage from the tile sets)

It applies the same sizing rules as the layout loader (percent sizes and positions, edge margins) for a window
960 wide and HEIGHT high (default 1382, the 500 x 720 window), and draws panels, images, buttons, bars, texts,
sliders and check boxes; list views stack their items from the top. Particles are shown as a small cross.
It is a preview, not the game's renderer.
"""

import json
import os
import sys

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RES = os.path.join(ROOT, "Resources")
FOLDERS = ["jiemian", "map", "monster", "loading", "manor", "guid", "paticles", "sound", "piecemeal", ""]
FONT = os.path.join(RES, "fonts", "wqy-microhei.ttc")
_cache = {}


def find(name):
    if name.endswith(".csb"):
        name = name[:-4] + ".json"
    for base in FOLDERS:
        p = os.path.join(RES, base, name)
        if os.path.isfile(p):
            return p
    return None


def picture(name):
    if name not in _cache:
        p = find(name)
        _cache[name] = Image.open(p).convert("RGBA") if p else None
    return _cache[name]


def colour(text, alpha=255):
    text = (text or "#ffffff").lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4)) + (alpha,)


def natural_size(n):
    if "size" in n:
        return list(n["size"])
    key = {"image": "image", "sprite": "image", "button": "normal", "checkbox": "box", "loadingbar": "image"}.get(
        n.get("kind"))
    pic = picture(n[key]) if key and n.get(key) else None
    return list(pic.size) if pic else [0, 0]


def place(n, pw, ph):
    """Size and position of the node in its parent after the percent and margin rules."""
    w, h = natural_size(n)
    ps = n.get("percentSize")
    if ps:
        w = pw * ps[0] if ps[0] is not None else w
        h = ph * ps[1] if ps[1] is not None else h
    x, y = n.get("pos", [0, 0])
    pp = n.get("percentPos")
    if pp:
        x = pw * pp[0] if pp[0] is not None else x
        y = ph * pp[1] if pp[1] is not None else y
    kind = n.get("kind", "node")
    ax, ay = n.get("anchor", [0, 0] if kind in ("node", "layout", "scrollview", "listview", "project") else
                   [0.5, 0.5])
    m = n.get("margin") or {}
    if "left" in m and "right" in m:
        w = pw - m["left"] - m["right"]
    if "top" in m and "bottom" in m:
        h = ph - m["top"] - m["bottom"]
    if "left" in m:
        x = m["left"] + ax * w
    elif "right" in m:
        x = pw - m["right"] - (1 - ax) * w
    if "bottom" in m:
        y = m["bottom"] + ay * h
    elif "top" in m:
        y = ph - m["top"] - (1 - ay) * h
    return w, h, x - ax * w, y - ay * h


def paste(canvas, pic, x, y, w, h, opacity, H):
    if pic is None or w < 1 or h < 1:
        return
    pic = pic.resize((max(1, int(w)), max(1, int(h))), Image.LANCZOS)
    if opacity < 255:
        a = pic.getchannel("A").point(lambda v: v * opacity // 255)
        pic.putalpha(a)
    canvas.alpha_composite(pic, (int(x), int(H - y - h)))


def font(size):
    return ImageFont.truetype(FONT, int(size))


def draw_text(canvas, s, x, y, w, h, size, col, opacity, H, align="center"):
    if not s:
        return
    d = ImageDraw.Draw(canvas)
    f = font(size)
    tw = d.textlength(s, font=f)
    tx = {"left": x, "right": x + w - tw}.get(align, x + (w - tw) / 2) if w > 0 else x - tw / 2
    ty = H - (y + h / 2) - size * 0.6 if h > 0 else H - y - size * 0.6
    d.text((tx, ty), s, font=f, fill=col[:3] + (col[3] * opacity // 255,))


def fnt_style(name):
    p = find(name)
    size, col = 24, "#ffffff"
    if p:
        for word in open(p, encoding="utf-8").read().split():
            if word.startswith("size="):
                size = float(word[5:])
            if word.startswith("color="):
                col = word[6:]
    return size, col


def render(n, canvas, ox, oy, pw, ph, opacity, H):
    if not isinstance(n, dict) or n.get("visible", True) is False:
        return
    w, h, x, y = place(n, pw, ph)
    x, y = ox + x, oy + y
    op = opacity * n.get("opacity", 255) // 255
    kind = n.get("kind", "node")
    sc = n.get("scale", 1)
    sx = sc if not isinstance(sc, list) else sc[0]
    dw, dh = w * abs(sx), h * abs(sx)
    dx, dy = x + (w - dw) / 2, y + (h - dh) / 2
    if kind == "layout":
        if n.get("bgColor"):
            canvas.alpha_composite(Image.new("RGBA", (max(1, int(w)), max(1, int(h))),
                                             colour(n["bgColor"], n.get("bgOpacity", 255) * op // 255)),
                                   (int(x), int(H - y - h)))
        if n.get("bgImage"):
            paste(canvas, picture(n["bgImage"]), x, y, w, h, op, H)
    elif kind in ("image", "sprite"):
        paste(canvas, picture(n.get("image", "")), dx, dy, dw, dh, op, H)
    elif kind == "button":
        paste(canvas, picture(n.get("normal", "")), dx, dy, dw, dh, op, H)
        draw_text(canvas, n.get("title"), dx, dy, dw, dh, n.get("titleSize", 24), colour(n.get("titleColor")), op, H)
    elif kind == "checkbox":
        paste(canvas, picture(n.get("box", "")), x, y, w, h, op, H)
    elif kind == "loadingbar":
        pic = picture(n.get("image", ""))
        if pic is not None:
            full = pic.resize((max(1, int(w)), max(1, int(h))), Image.LANCZOS)
            cut = max(1, int(w * n.get("percent", 0) / 100))
            paste(canvas, full.crop((0, 0, cut, int(h))), x, y, cut, h, op, H)
    elif kind == "slider":
        paste(canvas, picture(n.get("bar", "")), x, y, w, h, op, H)
        p = n.get("percent", 0) / 100
        paste(canvas, picture(n.get("progressBar", "")), x, y, w * p, h, op, H)
        ball = picture(n.get("ball", ""))
        if ball:
            paste(canvas, ball, x + w * p - ball.width / 2, y + h / 2 - ball.height / 2, ball.width, ball.height, op,
                  H)
    elif kind in ("text", "textfield"):
        area = n.get("areaSize", [0, 0])
        s = n.get("text") or n.get("placeholder", "")
        draw_text(canvas, s, x if area[0] else x + w / 2, y + (h / 2 if not area[0] else 0), area[0],
                  h if area[0] else 0, n.get("fontSize", 24), colour(n.get("color")), op, H, n.get("hAlign", "left")
                  if area[0] else "center")
    elif kind == "bmfont":
        size, col = fnt_style(n.get("fnt", ""))
        draw_text(canvas, n.get("text"), x + w / 2, y + h / 2, 0, 0, size, colour(col), op, H)
    elif kind == "particle":
        d = ImageDraw.Draw(canvas)
        d.line([(x - 8, H - y), (x + 8, H - y)], fill=(255, 255, 255, 120))
        d.line([(x, H - y - 8), (x, H - y + 8)], fill=(255, 255, 255, 120))
    elif kind == "project":
        p = find(n.get("file", ""))
        if p:
            render(json.load(open(p, encoding="utf-8")), canvas, x, y, w, h, op, H)
    kids = n.get("children", []) or []
    if kind == "listview":
        top = y + h
        for item in kids:
            iw, ih, _ix, _iy = place(item, w, h)
            top -= ih
            item = dict(item, pos=[0, 0], anchor=[0, 0])
            item.pop("margin", None)
            item.pop("percentPos", None)
            render(item, canvas, x, top, w, h, op, H)
            top -= n.get("itemMargin", 0)
        return
    if kind == "scrollview":
        top = y + h
        for item in kids:
            iw, ih, _ix, _iy = place(item, w, h)
            top -= ih + 8
            item = dict(item, pos=[0, 0], anchor=[0, 0])
            render(item, canvas, x, top, w, h, op, H)
        return
    for c in kids:
        render(c, canvas, x, y, w, h, op, H)


def preview(rel, out, height=1382):
    tree = json.load(open(os.path.join(RES, rel), encoding="utf-8"))
    canvas = Image.new("RGBA", (960, int(height)), (30, 30, 30, 255))
    render(tree, canvas, 0, 0, 960, height, 255, int(height))
    canvas.convert("RGB").save(out)


def preview_map(out, height=1382):
    """A corner of a stage drawn from the map's tile sets, the party marker and the map header."""
    tile, cols, rows = 116, 9, 12
    back, build = picture("tiles_back.png"), picture("tiles_build.png")
    fog, flag = picture("tiles_fog.png"), picture("tiles_flag.png")

    def cut(sheet, i, size, per_row):
        return sheet.crop(((i % per_row) * size, (i // per_row) * size, (i % per_row + 1) * size,
                           (i // per_row + 1) * size))

    canvas = Image.new("RGBA", (960, int(height)), (0, 0, 0, 255))
    fields = {(2, 3): 0, (5, 2): 1, (6, 6): 2, (3, 8): 4, (7, 9): 5, (1, 6): 6, (4, 5): 8}
    for r in range(rows):
        for c in range(cols):
            x, y = c * tile - 42, r * tile - 10
            canvas.alpha_composite(cut(back, (c + r) % 2, tile, 6), (x, y))
            if (c, r) in fields:
                canvas.alpha_composite(cut(build, fields[(c, r)], tile, 6), (x + 2, y - 2))
                if fields[(c, r)] % 2:
                    canvas.alpha_composite(flag, (x, y))
    for r in range(rows):
        for c in range(cols):
            if c + r > 12 or r > 9:
                canvas.alpha_composite(cut(fog, 0, 232, 10), (c * tile - 42 - 58, r * tile - 10 - 58))
    marker = picture("player.png")
    canvas.alpha_composite(picture("shanguang.png"), (4 * tile - 42 + 58 - 80, 5 * tile - 10 + 58 - 80))
    canvas.alpha_composite(marker, (4 * tile - 42 + 58 - 48, 5 * tile - 10 + 58 - 48))
    title = json.load(open(os.path.join(RES, "map", "mapTitle.json"), encoding="utf-8"))
    render(title, canvas, 0, 0, 960, height, 255, int(height))
    canvas.convert("RGB").save(out)


if __name__ == "__main__":
    if sys.argv[1] == "--map":
        preview_map(sys.argv[2], float(sys.argv[3]) if len(sys.argv) > 3 else 1382)
    else:
        preview(sys.argv[1], sys.argv[2], float(sys.argv[3]) if len(sys.argv) > 3 else 1382)
