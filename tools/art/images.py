#!/usr/bin/python3
"""Draws the procedural pictures of the game: panels, nine-slice frames, buttons in their three states, bars,
rings, backgrounds, map markers, the map's tile sets and the particle sprites.

Run from anywhere: /usr/bin/python3 tools/art/images.py  (writes into Resources/).
Everything is drawn at four times the size and scaled down, so edges are smooth; the random parts
(stars, noise) use fixed seeds, so a re-run gives the same files.
"""

import math
import os
import random
import struct
import sys
import zlib

from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from palette import (CREAM, CREAM_DARK, DUSK, GOLD, GOLD_DARK, GREEN, GREEN_DARK, NIGHT, RED, RED_DARK,  # noqa: E402
                     SKY, SLATE, SLATE_DARK, SLATE_LIGHT, TEAL, TEAL_DARK, VIOLET, mix)

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RES = os.path.join(ROOT, "Resources")
SS = 4  # supersampling factor


def out(rel, img):
    path = os.path.join(RES, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)


def out_backdrop(rel, img):
    """A full-screen backdrop, written as RGBA rows without a line filter: every start decodes it, and rows
    stored plainly unpack several times quicker (and here smaller) than the filtered form Pillow picks."""
    img = img.convert("RGB").convert("RGBA")  # opaque: whatever the stars drew, the screen shows it solid
    w, h = img.size
    raw = img.tobytes()
    rows = b"".join(b"\0" + raw[y * w * 4:(y + 1) * w * 4] for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    path = os.path.join(RES, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def canvas(w, h):
    return Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))


def done(img):
    w, h = img.size
    return img.resize((w // SS, h // SS), Image.LANCZOS)


def rgba(c, a=255):
    return (c[0], c[1], c[2], a)


def vgrad(w, h, top, bottom, alpha=255):
    g = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(g)
    for y in range(h):
        d.line([(0, y), (w, y)], fill=rgba(mix(top, bottom, y / max(1, h - 1)), alpha))
    return g


def rounded(w, h, r, top, bottom, border=None, bw=0, alpha=255, inner=None):
    """A rounded box with a vertical gradient, an optional border and an optional inner highlight line."""
    img = canvas(w, h)
    W, H, R, B = w * SS, h * SS, r * SS, bw * SS
    mask = Image.new("L", (W, H), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, W - 1, H - 1], R, fill=255)
    fill = vgrad(W, H, top, bottom, alpha)
    img.paste(fill, (0, 0), mask)
    d = ImageDraw.Draw(img)
    if border is not None and bw > 0:
        d.rounded_rectangle([B // 2, B // 2, W - 1 - B // 2, H - 1 - B // 2], R, outline=rgba(border), width=B)
    if inner is not None:
        o = B + 2 * SS
        d.rounded_rectangle([o, o, W - 1 - o, H - 1 - o], max(1, R - o), outline=rgba(inner, 110), width=SS)
    return done(img)


def ellipse_img(w, h, fill, border=None, bw=0):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.ellipse([bw * SS // 2, bw * SS // 2, w * SS - 1 - bw * SS // 2, h * SS - 1 - bw * SS // 2], fill=fill,
              outline=border, width=bw * SS)
    return done(img)


def glow(size, colour, power=2.0, alpha=255):
    """A soft round light: full at the centre, fading to nothing at the edge."""
    img = Image.new("RGBA", (size, size))
    px = img.load()
    c = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - c, y - c) / c
            a = max(0.0, 1 - d) ** power
            px[x, y] = rgba(colour, int(alpha * a))
    return img


def ring(size, width, colour, back=None, ticks=0):
    img = canvas(size, size)
    d = ImageDraw.Draw(img)
    S, Wd = size * SS, width * SS
    if back is not None:
        d.ellipse([0, 0, S - 1, S - 1], fill=back)
    d.ellipse([Wd // 2, Wd // 2, S - 1 - Wd // 2, S - 1 - Wd // 2], outline=colour, width=Wd)
    for i in range(ticks):
        a = 2 * math.pi * i / ticks
        r0, r1 = S / 2 - Wd * 1.6, S / 2 - Wd * 0.4
        c = S / 2
        d.line([(c + r0 * math.cos(a), c + r0 * math.sin(a)), (c + r1 * math.cos(a), c + r1 * math.sin(a))],
               fill=colour, width=SS * 3)
    return done(img)


def polygon(w, h, pts, fill, border=None, bw=0):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    sp = [(x * SS, y * SS) for x, y in pts]
    d.polygon(sp, fill=fill)
    if border is not None:
        d.line(sp + [sp[0]], fill=border, width=bw * SS, joint="curve")
    return done(img)


def star_shape(w, fill, border):
    c = w / 2
    pts = []
    for i in range(10):
        r = c * (0.95 if i % 2 == 0 else 0.42)
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((c + r * math.cos(a), c + 0.04 * w + r * math.sin(a)))
    return polygon(w, w, pts, fill, border, 2)


def starfield(w, h, top, bottom, seed, count, nebula=None):
    rnd = random.Random(seed)
    img = vgrad(w, h, top, bottom)
    if nebula is not None:
        neb = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        nd = ImageDraw.Draw(neb)
        for _ in range(7):
            cx, cy, r = rnd.randint(0, w), rnd.randint(0, h), rnd.randint(w // 5, w // 2)
            nd.ellipse([cx - r, cy - r * 0.6, cx + r, cy + r * 0.6], fill=rgba(nebula, 34))
        neb = neb.filter(ImageFilter.GaussianBlur(60))
        img = Image.alpha_composite(img, neb)
    d = ImageDraw.Draw(img)
    for _ in range(count):
        x, y = rnd.random() * w, rnd.random() * h
        r = rnd.choice([0.6, 0.8, 1.0, 1.2, 1.8])
        a = rnd.randint(90, 255)
        col = rnd.choice([CREAM, CREAM, SKY, GOLD])
        d.ellipse([x - r, y - r, x + r, y + r], fill=rgba(col, a))
    return img


# ---------------------------------------------------------------- shared widgets (jiemian/)

def widgets():
    # Panels and frames: nine-slice with 20 px corners.
    out("jiemian/panel.png", rounded(120, 120, 22, mix(SLATE, DUSK, 0.35), mix(SLATE, DUSK, 0.7), CREAM, 4,
                                     inner=CREAM_DARK))
    out("jiemian/panel_dark.png", rounded(96, 96, 18, DUSK, NIGHT, SLATE_LIGHT, 3, alpha=235))
    out("jiemian/frame.png", rounded(80, 80, 16, SLATE, SLATE_DARK, CREAM_DARK, 3))
    out("jiemian/row.png", rounded(80, 80, 14, mix(SLATE, CREAM, 0.12), SLATE, SLATE_DARK, 3))
    out("jiemian/row_wide.png", rounded(80, 80, 14, mix(SLATE, GOLD, 0.18), mix(SLATE, GOLD_DARK, 0.2), GOLD_DARK, 3))
    out("jiemian/title_plate.png", rounded(320, 72, 30, mix(GOLD, CREAM, 0.3), GOLD_DARK, CREAM, 3))
    out("jiemian/nameback.png", rounded(200, 56, 26, mix(SLATE_DARK, NIGHT, 0.3), SLATE_DARK, CREAM_DARK, 2,
                                        alpha=230))
    out("jiemian/xinxilanbeijing.png", rounded(64, 64, 20, DUSK, mix(DUSK, NIGHT, 0.5), CREAM, 3, alpha=225))
    out("jiemian/textfield.png", rounded(80, 64, 12, CREAM, CREAM_DARK, SLATE, 3))
    out("jiemian/mask.png", Image.new("RGBA", (8, 8), (0, 0, 0, 255)))
    out("jiemian/white.png", Image.new("RGBA", (8, 8), (255, 255, 255, 255)))

    # Buttons, three states each: normal, pressed (darker, sunk), disabled (grey).
    def button_set(name, w, h, top, bottom, border):
        out("jiemian/%s_normal.png" % name, rounded(w, h, h // 2 - 4, top, bottom, border, 4, inner=CREAM))
        out("jiemian/%s_pressed.png" % name, rounded(w, h, h // 2 - 4, mix(bottom, NIGHT, 0.2), top, border, 4))
        out("jiemian/%s_disabled.png" % name, rounded(w, h, h // 2 - 4, SLATE_LIGHT, SLATE, SLATE_DARK, 4))

    button_set("btn", 240, 88, mix(TEAL, CREAM, 0.2), TEAL_DARK, CREAM)
    button_set("btn_gold", 240, 88, mix(GOLD, CREAM, 0.3), GOLD_DARK, CREAM)
    button_set("btn_red", 240, 88, mix(RED, CREAM, 0.2), RED_DARK, CREAM)
    button_set("btn_round", 120, 120, mix(SLATE_LIGHT, CREAM, 0.3), SLATE_DARK, CREAM)
    button_set("btn_pill", 160, 80, mix(SLATE_LIGHT, CREAM, 0.25), SLATE_DARK, CREAM)

    def glyph_button(name, draw_glyph, top, bottom):
        for state, t, b, bd in (("normal", top, bottom, CREAM), ("pressed", mix(bottom, NIGHT, 0.2), top, CREAM),
                                ("disabled", SLATE_LIGHT, SLATE, SLATE_DARK)):
            img = rounded(88, 88, 40, t, b, bd, 4).resize((88 * SS, 88 * SS), Image.LANCZOS)
            d = ImageDraw.Draw(img)
            draw_glyph(d, 88 * SS, rgba(CREAM if state != "disabled" else SLATE_DARK))
            out("jiemian/%s_%s.png" % (name, state), done(img))

    def plus(d, s, c):
        d.rectangle([s * 0.25, s * 0.44, s * 0.75, s * 0.56], fill=c)
        d.rectangle([s * 0.44, s * 0.25, s * 0.56, s * 0.75], fill=c)

    def minus(d, s, c):
        d.rectangle([s * 0.25, s * 0.44, s * 0.75, s * 0.56], fill=c)

    def back(d, s, c):
        d.polygon([(s * 0.26, s * 0.5), (s * 0.56, s * 0.24), (s * 0.56, s * 0.4), (s * 0.76, s * 0.4),
                   (s * 0.76, s * 0.6), (s * 0.56, s * 0.6), (s * 0.56, s * 0.76)], fill=c)

    def close(d, s, c):
        w = s * 0.1
        d.line([(s * 0.3, s * 0.3), (s * 0.7, s * 0.7)], fill=c, width=int(w))
        d.line([(s * 0.7, s * 0.3), (s * 0.3, s * 0.7)], fill=c, width=int(w))

    def info(d, s, c):
        d.ellipse([s * 0.44, s * 0.2, s * 0.56, s * 0.32], fill=c)
        d.rectangle([s * 0.44, s * 0.38, s * 0.56, s * 0.78], fill=c)

    def fold(d, s, c):
        d.polygon([(s * 0.28, s * 0.38), (s * 0.72, s * 0.38), (s * 0.5, s * 0.66)], fill=c)

    glyph_button("btn_plus", plus, mix(GREEN, CREAM, 0.2), GREEN_DARK)
    glyph_button("btn_minus", minus, mix(RED, CREAM, 0.2), RED_DARK)
    glyph_button("btn_back", back, mix(SLATE_LIGHT, CREAM, 0.2), SLATE_DARK)
    glyph_button("btn_close", close, mix(RED, CREAM, 0.2), RED_DARK)
    glyph_button("btn_info", info, mix(SKY, CREAM, 0.2), mix(SKY, NIGHT, 0.4))
    glyph_button("btn_fold", fold, mix(SLATE_LIGHT, CREAM, 0.2), SLATE_DARK)

    # Bars: a track and fills (nine-slice, 12 px caps).
    out("jiemian/bar_back.png", rounded(64, 28, 13, NIGHT, DUSK, SLATE_LIGHT, 2))
    out("jiemian/bar_gold.png", rounded(64, 28, 13, mix(GOLD, CREAM, 0.4), GOLD_DARK))
    out("jiemian/bar_green.png", rounded(64, 28, 13, mix(GREEN, CREAM, 0.35), GREEN_DARK))
    out("jiemian/bar_red.png", rounded(64, 28, 13, mix(RED, CREAM, 0.3), RED_DARK))
    out("jiemian/bar_teal.png", rounded(64, 28, 13, mix(TEAL, CREAM, 0.3), TEAL_DARK))
    out("jiemian/bar_row.png", rounded(64, 64, 14, mix(TEAL, SLATE, 0.5), mix(TEAL_DARK, SLATE_DARK, 0.5), alpha=170))
    out("jiemian/slider_track.png", rounded(64, 20, 9, NIGHT, DUSK, SLATE_LIGHT, 2))
    out("jiemian/slider_fill.png", rounded(64, 20, 9, mix(GOLD, CREAM, 0.4), GOLD_DARK))
    out("jiemian/slider_thumb.png", ellipse_img(48, 48, rgba(CREAM), rgba(GOLD_DARK), 4))

    # Check box (the battle's automatic-fight switch).
    out("jiemian/check_off.png", rounded(72, 72, 16, SLATE, SLATE_DARK, CREAM, 4))
    on = rounded(72, 72, 16, mix(GREEN, CREAM, 0.2), GREEN_DARK, CREAM, 4).resize((72 * SS, 72 * SS), Image.LANCZOS)
    ImageDraw.Draw(on).line([(18 * SS, 38 * SS), (31 * SS, 51 * SS), (55 * SS, 22 * SS)], fill=rgba(CREAM),
                            width=8 * SS, joint="curve")
    out("jiemian/check_on.png", done(on))

    # Small marks.
    out("jiemian/newdot.png", ellipse_img(28, 28, rgba(RED), rgba(CREAM), 3))
    out("jiemian/star_on.png", star_shape(36, rgba(GOLD), rgba(GOLD_DARK)))
    out("jiemian/star_off.png", star_shape(36, rgba(SLATE_DARK), rgba(SLATE)))
    out("jiemian/light.png", glow(128, CREAM, 1.6, 200))
    out("jiemian/infolight.png", glow(96, GOLD, 1.8, 220))
    out("jiemian/complete.png", polygon(64, 64, [(8, 34), (24, 50), (56, 14), (60, 20), (24, 60), (4, 40)],
                                        rgba(GREEN), rgba(CREAM), 3))
    out("jiemian/tiparrow.png", polygon(48, 40, [(4, 4), (44, 4), (24, 36)], rgba(CREAM), rgba(SLATE_DARK), 2))
    out("jiemian/arrow.png", polygon(40, 28, [(2, 2), (38, 2), (20, 26)], rgba(DUSK), rgba(CREAM), 2))
    out("jiemian/divider.png", vgrad(8, 4, CREAM_DARK, SLATE))

    # Rings of the battle: the cool-down progress timers are drawn over the round skill buttons.
    out("jiemian/zidongzhandou.png", ring(113, 10, rgba(GOLD, 220)))
    out("jiemian/difangcd.png", ring(113, 10, rgba(RED, 220)))
    out("jiemian/skill_btn.png", ellipse_img(113, 113, rgba(DUSK, 235), rgba(CREAM), 4))
    out("jiemian/skill_btn_monster.png", ellipse_img(113, 113, rgba(RED_DARK, 235), rgba(CREAM), 4))

    # Backgrounds, tall enough for any visible height.
    out_backdrop("jiemian/bg_space.png", starfield(960, 1440, NIGHT, DUSK, 11, 520, VIOLET).convert("RGB"))
    out_backdrop("jiemian/bg_battle.png",
                 starfield(960, 1440, mix(NIGHT, RED_DARK, 0.25), NIGHT, 12, 380, RED).convert("RGB"))
    out_backdrop("jiemian/bg_panel.png",
                 starfield(960, 1440, mix(DUSK, SLATE_DARK, 0.4), NIGHT, 13, 260, TEAL).convert("RGB"))


# ---------------------------------------------------------------- boot (loading/)

def loading():
    out("loading/loading-wai.png", ring(200, 12, rgba(CREAM, 230), ticks=12))
    inner = canvas(120, 120)
    d = ImageDraw.Draw(inner)
    for i in range(8):
        a = 2 * math.pi * i / 8
        c, r = 60 * SS, 40 * SS
        x, y = c + r * math.cos(a), c + r * math.sin(a)
        rr = (6 + i) * SS
        d.ellipse([x - rr, y - rr, x + rr, y + rr], fill=rgba(mix(SLATE_LIGHT, GOLD, i / 7), 255))
    out("loading/loading-nei.png", done(inner))
    out_backdrop("loading/loading_bg.png",
                 starfield(960, 1440, NIGHT, mix(DUSK, VIOLET, 0.3), 21, 700, VIOLET).convert("RGB"))
    out("loading/loading_back.png", rounded(64, 36, 17, NIGHT, DUSK, CREAM, 3))
    out("loading/loading_fill.png", rounded(64, 36, 17, mix(GOLD, CREAM, 0.45), GOLD_DARK))
    # The manor planet that rises over the boot screen.
    planet = canvas(420, 420)
    d = ImageDraw.Draw(planet)
    d.ellipse([0, 0, 420 * SS - 1, 420 * SS - 1], fill=rgba(TEAL_DARK))
    d.ellipse([40 * SS, 30 * SS, 380 * SS, 340 * SS], fill=rgba(TEAL))
    rnd = random.Random(5)
    for _ in range(14):
        x, y, r = rnd.randint(60, 360), rnd.randint(60, 360), rnd.randint(14, 40)
        d.ellipse([(x - r) * SS, (y - r) * SS, (x + r) * SS, (y + r) * SS], fill=rgba(GREEN_DARK, 200))
    mask = Image.new("L", planet.size, 0)
    ImageDraw.Draw(mask).ellipse([0, 0, 420 * SS - 1, 420 * SS - 1], fill=255)
    clipped = Image.new("RGBA", planet.size, (0, 0, 0, 0))
    clipped.paste(planet, (0, 0), mask)
    out("loading/planet.png", done(clipped))


# ---------------------------------------------------------------- the expedition map (map/)

TILE = 116  # one cell of the stage map
FOG = 232  # fog pictures overhang their cell by 58 on each side

STAGE_GROUNDS = [  # two shades per pair of background tiles (even cell, odd cell)
    (GREEN_DARK, mix(GREEN_DARK, NIGHT, 0.15)), (mix(GOLD_DARK, SLATE, 0.4), mix(GOLD_DARK, NIGHT, 0.4)),
    (mix(TEAL_DARK, SLATE, 0.3), mix(TEAL_DARK, NIGHT, 0.3)), (mix(RED_DARK, SLATE, 0.45), mix(RED_DARK, NIGHT, 0.4)),
    (mix(SLATE, CREAM, 0.15), SLATE), (mix(VIOLET, NIGHT, 0.35), mix(VIOLET, NIGHT, 0.5)),
    (mix(SKY, SLATE, 0.5), mix(SKY, NIGHT, 0.5)), (mix(GREEN, SLATE, 0.5), mix(GREEN_DARK, NIGHT, 0.3)),
    (mix(CREAM_DARK, GOLD_DARK, 0.4), mix(CREAM_DARK, GOLD_DARK, 0.6)), (SLATE_DARK, mix(SLATE_DARK, NIGHT, 0.4)),
    (mix(RED, GOLD, 0.5), mix(RED_DARK, GOLD_DARK, 0.5)), (mix(NIGHT, VIOLET, 0.3), NIGHT),
]


def ground_tile(base, seed):
    rnd = random.Random(seed)
    img = Image.new("RGBA", (TILE, TILE), rgba(base))
    d = ImageDraw.Draw(img)
    for _ in range(60):
        x, y, r = rnd.randint(0, TILE), rnd.randint(0, TILE), rnd.randint(1, 5)
        d.ellipse([x - r, y - r, x + r, y + r], fill=rgba(mix(base, CREAM if rnd.random() < .5 else NIGHT, .18)))
    d.rectangle([0, 0, TILE - 1, TILE - 1], outline=rgba(mix(base, NIGHT, 0.25)), width=1)
    return img


def map_tiles():
    back = Image.new("RGBA", (TILE * 6, TILE * 4))
    for i in range(24):
        base = STAGE_GROUNDS[i // 2][i % 2]
        back.paste(ground_tile(base, 100 + i), ((i % 6) * TILE, (i // 6) * TILE))
    out("map/tiles_back.png", back)

    # Flag tile: a small pennant marking a field that is not done yet.
    flag = canvas(TILE, TILE)
    d = ImageDraw.Draw(flag)
    d.rectangle([70 * SS, 14 * SS, 74 * SS, 60 * SS], fill=rgba(CREAM))
    d.polygon([(74 * SS, 14 * SS), (104 * SS, 24 * SS), (74 * SS, 36 * SS)], fill=rgba(RED))
    out("map/tiles_flag.png", done(flag))

    # Fog: 51 tiles, offset 0 thick fog, thinning to offset 50 fully cleared.
    fog = Image.new("RGBA", (FOG * 10, FOG * 6))
    rnd = random.Random(77)
    puff = Image.new("RGBA", (FOG, FOG), (0, 0, 0, 0))
    pd = ImageDraw.Draw(puff)
    pd.ellipse([30, 30, FOG - 30, FOG - 30], fill=rgba(mix(NIGHT, SLATE, 0.35), 255))
    for _ in range(16):
        x, y, r = rnd.randint(50, FOG - 50), rnd.randint(50, FOG - 50), rnd.randint(30, 55)
        pd.ellipse([x - r, y - r, x + r, y + r], fill=rgba(mix(NIGHT, SLATE_LIGHT, 0.3), 255))
    puff = puff.filter(ImageFilter.GaussianBlur(14))
    for i in range(51):
        k = 1 - i / 50
        a = puff.getchannel("A").point(lambda v, k=k: int(v * k))
        tile = puff.copy()
        tile.putalpha(a)
        fog.paste(tile, ((i % 10) * FOG, (i // 10) * FOG))
    out("map/tiles_fog.png", fog)

    # Party marker and its children.
    p = canvas(96, 96)
    d = ImageDraw.Draw(p)
    d.ellipse([8 * SS, 8 * SS, 88 * SS, 88 * SS], fill=rgba(GOLD), outline=rgba(CREAM), width=5 * SS)
    d.polygon([(48 * SS, 20 * SS), (70 * SS, 68 * SS), (48 * SS, 58 * SS), (26 * SS, 68 * SS)], fill=rgba(NIGHT))
    out("map/player.png", done(p))
    out("map/shanguang.png", glow(160, CREAM, 1.4, 230))
    wow = canvas(140, 90)
    d = ImageDraw.Draw(wow)
    d.rounded_rectangle([4 * SS, 10 * SS, 136 * SS, 80 * SS], 30 * SS, fill=rgba(GOLD), outline=rgba(CREAM),
                        width=4 * SS)
    for i, x in enumerate((34, 70, 106)):
        d.ellipse([(x - 10) * SS, 35 * SS, (x + 10) * SS, 55 * SS], fill=rgba(RED if i == 1 else NIGHT))
    out("map/WOW.png", done(wow))
    out("map/dituyuandian.png", ring(150, 8, rgba(CREAM, 220)))
    out("map/ditujiantou.png", polygon(64, 72, [(32, 2), (62, 44), (40, 38), (40, 70), (24, 70), (24, 38), (2, 44)],
                                       rgba(GOLD), rgba(CREAM), 3))


# ---------------------------------------------------------------- tutorial (guid/) and particle sprites

def guide():
    out("guid/04.png", ring(120, 8, rgba(GOLD, 230)))
    out("guid/story_1.png", starfield(960, 1440, NIGHT, mix(VIOLET, NIGHT, 0.5), 31, 600, VIOLET).convert("RGB"))
    out("guid/story_2.png", starfield(960, 1440, mix(TEAL_DARK, NIGHT, 0.6), NIGHT, 32, 600, TEAL).convert("RGB"))


def particles():
    out("paticles/dot.png", glow(32, (255, 255, 255), 1.5))
    out("paticles/spark.png", glow(64, (255, 255, 255), 3.0))
    out("paticles/star.png", star_shape(32, (255, 255, 255, 255), (255, 255, 255, 160)))
    out("paticles/blood.png", ellipse_img(24, 24, (255, 255, 255, 255)))


def main():
    widgets()
    loading()
    map_tiles()
    guide()
    particles()

if __name__ == "__main__":
    main()
