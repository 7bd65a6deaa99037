#!/usr/bin/python3
"""Writes every screen layout of the game (our JSON layout format, docs/formats.md) from the small
descriptions below.

    /usr/bin/python3 tools/art/layouts.py

Conventions that keep the screens consistent and fit any visible height (960 wide, 1280 to 1400+ high):
- Coordinates are written for the 960 x 1280 design, y up from the bottom. Each node is pinned to the top,
  the bottom or the middle of its parent (`pin`), so the loader moves it when the window is taller; lists
  pinned to both edges stretch.
- A screen whose code takes out its "Panel"/"panel" holds everything inside that panel.
- Touch areas are transparent layouts named "...Area" (touch on); the visuals beside them are images or
  buttons as the code expects. List row templates sit inside their list, where the code finds and clones them.
- Timelines animate only opacity, scale, rotation and visibility, so they never fight the pinning.
"""

import json
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from palette import CREAM, CREAM_DARK, GOLD, GREEN, NIGHT, RED, SKY, SLATE, hex_of  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RES = os.path.join(ROOT, "Resources")
W, H = 960, 1280
FOLDERS = ["jiemian", "map", "monster", "loading", "manor", "guid", "paticles", "sound", "piecemeal"]

C_CREAM, C_SLATE, C_GOLD, C_RED, C_GREEN, C_SKY = (hex_of(c) for c in (CREAM, SLATE, GOLD, RED, GREEN, SKY))
C_DIM = hex_of(CREAM_DARK)
C_NIGHT = hex_of(NIGHT)


def image_size(name):
    for base in FOLDERS + [""]:
        path = os.path.join(RES, base, name)
        if os.path.exists(path):
            with Image.open(path) as im:
                return list(im.size)
    raise SystemExit("layouts: no picture %s" % name)


# ---------------------------------------------------------------- node makers

def pin(node, x, y, w, h, where, ph=H):
    """Places the node at (x, y) of a parent ph high and keeps it there against the edge `where`."""
    ax, ay = node.get("anchor", [0.5, 0.5])
    node["pos"] = [x, y]
    if where == "t":
        node["margin"] = {"top": round(ph - y - (1 - ay) * h, 1)}
    elif where == "b":
        node["margin"] = {"bottom": round(y - ay * h, 1)}
    elif where == "c":
        node["percentPos"] = [None, round(y / ph, 4)]
    return node


def N(kind, name, **kw):
    d = {"kind": kind}
    if name:
        d["name"] = name
    for k, v in kw.items():
        if v is not None:
            d[k] = v
    return d


def area(name, x, y, w, h, children=(), where=None, ph=H, anchor=(0.5, 0.5), **kw):
    d = N("layout", name, size=[w, h], anchor=list(anchor), touch=True, children=list(children), **kw)
    return pin(d, x, y, w, h, where, ph)


def group(name, x, y, w, h, children=(), where=None, ph=H, anchor=(0.5, 0.5), **kw):
    d = N("layout", name, size=[w, h], anchor=list(anchor), children=list(children), **kw)
    return pin(d, x, y, w, h, where, ph)


def image(name, file, x, y, size=None, where=None, ph=H, nine=None, anchor=(0.5, 0.5), children=(), **kw):
    w, h = size or image_size(file)
    d = N("image", name, image=file, anchor=list(anchor), **kw)
    if size or nine:
        d["size"] = [w, h]
    if nine:
        d["scale9"] = True
        d["capInsets"] = [nine] * 4
    if children:
        d["children"] = list(children)
    return pin(d, x, y, w, h, where, ph)


def panel_bg(x, y, w, h, where=None, ph=H, file="panel.png", name=None):
    return image(name, file, x, y, (w, h), where, ph, nine=24 if file == "panel.png" else 20)


def text(name, s, x, y, size=26, color=C_CREAM, where=None, ph=H, align="center", box=None, anchor=None, **kw):
    if anchor is None:
        anchor = {"center": [0.5, 0.5], "left": [0, 0.5], "right": [1, 0.5]}[align]
    d = N("text", name, text=s, fontSize=size, color=color, anchor=anchor, hAlign=align, **kw)
    if box:
        d["areaSize"] = list(box)
        d["vAlign"] = "center"
    return pin(d, x, y, 0, (box[1] if box else size * 1.3), where, ph)


def bm(name, s, x, y, fnt="text.fnt", where=None, ph=H, anchor=(0.5, 0.5), **kw):
    d = N("bmfont", name, text=s, fnt=fnt, anchor=list(anchor), **kw)
    return pin(d, x, y, 0, 40, where, ph)


def button(name, x, y, style="btn", title="", size=None, where=None, ph=H, children=(), title_size=30, **kw):
    w, h = size or image_size(style + "_normal.png")
    d = N("button", name, normal=style + "_normal.png", pressed=style + "_pressed.png",
          disabled=style + "_disabled.png", title=title or None, titleSize=title_size if title else None,
          titleColor=C_CREAM if title else None, anchor=[0.5, 0.5], **kw)
    if size:
        d["size"] = [w, h]
        d["scale9"] = True
        d["capInsets"] = [min(40, h // 2 - 2)] * 4
    if children:
        d["children"] = list(children)
    return pin(d, x, y, w, h, where, ph)


def glyph(name, style, x, y, where=None, ph=H, children=(), **kw):
    """An image that looks like a button (its touch is the area beside it)."""
    return image(name, style + "_normal.png", x, y, where=where, ph=ph, children=children, **kw)


def loadbar(name, x, y, w, h, fill="bar_gold.png", where=None, ph=H, percent=0, back=True, **kw):
    bar = N("loadingbar", name, image=fill, size=[w, h], anchor=[0.5, 0.5], percent=percent, scale9=True,
            capInsets=[12, 12, 12, 12], **kw)
    pin(bar, x, y, w, h, where, ph)
    if not back:
        return [bar]
    return [image(None, "bar_back.png", x, y, (w + 8, h + 8), where, ph, nine=12), bar]


def particle(name, file, x, y, where=None, ph=H):
    return pin(N("particle", name, file=file), x, y, 0, 0, where, ph)


def stars(y, x0=0, step=34, ph=120):
    return [image("star%d" % i, "star_on.png", x0 + (i - 1) * step, y, ph=ph) for i in range(1, 6)]


def listview(name, x, y, w, h, items, where="tb", ph=H, kind="listview", margin=8, anchor=(0.5, 0.5), **kw):
    d = N(kind, name, size=[w, h], anchor=list(anchor), children=list(items), **kw)
    if kind == "listview":
        d["itemMargin"] = margin
    else:
        d["innerSize"] = [w, h]
    ax, ay = anchor
    d["pos"] = [x, y]
    if where == "tb":
        d["margin"] = {"top": ph - y - (1 - ay) * h, "bottom": y - ay * h}
    else:
        pin(d, x, y, w, h, where, ph)
    return d


BOARD = 414  # the message board's height at the bottom of the window when unfolded
# The lowest y a sub screen's list may reach: the board with its fold button (up to 504) and a gap.
ROOM = 512


def board_list(name, top, items, kind="listview", w=900):
    """A list hanging from `top` down to the message board; the screen sets its height again as the board
    folds (its world y minus the board's height), so its y is its top edge."""
    return listview(name, 480, top, w, top - BOARD, items, where="t", kind=kind, anchor=(0.5, 1))


def row(name, w, h, children, bg="row.png", **kw):
    kids = [image(None, bg, w / 2, h / 2, (w, h), ph=h, nine=16)] if bg else []
    return N("layout", name, size=[w, h], anchor=[0.5, 0.5], children=kids + list(children), **kw)


def root(children, bg="bg_panel.png", name=None, **kw):
    kids = [image(None, bg, W / 2, H / 2, where="c")] if bg else []
    return N("layout", name, size=[W, H], percentSize=[1, 1], anchor=[0, 0], children=kids + list(children), **kw)


def fullpanel(name, children, bg="bg_panel.png", **kw):
    """The screen's content layout that the code takes out and adds to its layer."""
    kids = [image(None, bg, W / 2, H / 2, where="c")] if bg else []
    return N("layout", name, size=[W, H], percentSize=[1, 1], anchor=[0, 0], touch=True,
             children=kids + list(children), **kw)


def header(title, back_area="gobackBtnArea", back_visual=None, extra=()):
    """The title plate and the back button at the top of a full-screen panel."""
    kids = [image(None, "title_plate.png", 480, 1210, where="t"),
            text(None, title, 480, 1210, 36, C_NIGHT, where="t")]
    if back_visual:  # the code moves this visual itself while the area is pressed
        kids += [glyph(back_visual, "btn_back", 70, 1210, where="t"), area(back_area, 70, 1210, 120, 110, where="t")]
    else:  # the area moves while pressed, so the picture rides inside it
        kids.append(area(back_area, 70, 1210, 120, 110, [glyph(None, "btn_back", 60, 55, ph=110)], where="t"))
    return kids + list(extra)


def popup(panel_name, w, h, children, title=None, mask=True, panel_kind_touch=True):
    """A centred dialog: a dim full-screen root and the framed panel in its middle."""
    kids = []
    if title:
        kids += [image(None, "title_plate.png", w / 2, h - 10, ph=h), text(None, title, w / 2, h - 10, 32, C_NIGHT,
                                                                          ph=h)]
    pnl = N("layout", panel_name, size=[w, h], anchor=[0.5, 0.5], percentPos=[0.5, 0.5], touch=panel_kind_touch,
            children=[panel_bg(w / 2, h / 2, w, h, ph=h)] + kids + list(children))
    pnl["pos"] = [W / 2, H / 2]
    r = N("layout", None, size=[W, H], percentSize=[1, 1], anchor=[0, 0], children=[pnl])
    if mask:
        r["bgColor"] = "#000000"
        r["bgOpacity"] = 150
    return r


def btn_pair(y, ph, sure=("sureBtn", "sureBtnArea"), quit=("quitBtn", "quitBtnArea"), sure_title="确定",
             quit_title="取消", w=560, sure_kind="image"):
    out = []
    for (vis, ar), x, title, style in ((sure, w / 2 - 130, sure_title, "btn_gold"), (quit, w / 2 + 130, quit_title,
                                                                                     "btn")):
        if vis:
            if sure_kind == "button":
                out.append(button(vis, x, y, style, title, ph=ph))
            else:
                out.append(glyph(vis, style, x, y, ph=ph, children=[
                    text(None, title, 120, 44, 30, C_CREAM, ph=88)]))
        if ar:
            out.append(area(ar, x, y, 240, 88, ph=ph))
    return out


def timeline(duration, tracks, animations=None):
    t = {"fps": 60, "duration": duration, "tracks": tracks}
    if animations:
        t["animations"] = animations
    return t


# ---------------------------------------------------------------- the shell

def start():
    return N("layout", None, size=[W, H], percentSize=[1, 1], anchor=[0, 0], bgColor=C_NIGHT, children=[
        image(None, "loading_bg.png", W / 2, H / 2, where="c"),
        N("project", "ProjectNode_1", file="loading.csb", size=[W, H], percentSize=[1, 1], anchor=[0, 0]),
        # The story of the first start is loaded into this node only when it plays (Loading::guideCheck).
        N("layout", "ProjectNode_2", size=[W, H], percentSize=[1, 1], anchor=[0, 0]),
    ])


def loading_layout():
    r = N("layout", None, size=[W, H], percentSize=[1, 1], anchor=[0, 0], children=[
        image("planet", "planet.png", 480, 760, where="c"),
        text("gameTitle", "星际庄园", 480, 1080, 64, C_CREAM, where="t"),
        text("gameSubtitle", "庄园经营 · 星域远征", 480, 1000, 30, C_DIM, where="t"),
        *loadbar("LoadingBar_1", 480, 300, 640, 36, "loading_fill.png", where="b"),
        image("loadingRing", "loading-wai.png", 480, 170, where="b", scale=0.5),
        image("loadingDots", "loading-nei.png", 480, 170, where="b", scale=0.5),
        text("loadingText", "正在加载…", 480, 360, 28, C_DIM, where="b"),
    ])
    # Looped on the boot layer while the game loads.
    r["timeline"] = timeline(120, [
        {"node": "loadingRing", "rotation": [[0, 0], [120, 360]]},
        {"node": "loadingDots", "rotation": [[0, 0], [120, -360]]},
        {"node": "loadingText", "opacity": [[0, 255], [60, 110], [120, 255]]},
        {"node": "planet", "scale": [[0, 1], [60, 1.03], [120, 1]]},
    ])
    return r


def guid_layout():
    pages = [("storyPage1", "story_1.png", ["远方的星域传来求救信号，", "古老的庄园在群星间沉睡。"]),
             ("storyPage2", "story_2.png", ["重建庄园，招募英雄，", "向未知的星海出发吧！"])]
    kids = []
    for name, pic, lines in pages:
        kids.append(N("layout", name, size=[W, H], percentSize=[1, 1], anchor=[0, 0], opacity=0, children=[
            image(None, pic, W / 2, H / 2, where="c"),
            *[text(None, s, 480, 700 - i * 70, 40, C_CREAM, where="c") for i, s in enumerate(lines)]]))
    story = N("layout", "story", size=[W, H], percentSize=[1, 1], anchor=[0, 0], visible=False, bgColor=C_NIGHT,
              children=kids)
    r = N("layout", None, size=[W, H], percentSize=[1, 1], anchor=[0, 0], children=[story])
    # Played once on the first start, on the boot's "ProjectNode_2"; its last frame ends the boot.
    r["timeline"] = timeline(480, [
        {"node": "story", "visible": [[0, True]]},
        {"node": "storyPage1", "opacity": [[0, 0], [40, 255], [200, 255], [240, 0]]},
        {"node": "storyPage2", "opacity": [[0, 0], [240, 0], [280, 255], [440, 255], [480, 0]]},
    ])
    return r


def board():
    """The message board: 414 high at the bottom of the window; folding moves it down by 414, so the fold
    button sits above it and stays in view."""
    item = N("layout", "itemNode", size=[900, 50], anchor=[0.5, 0.5], children=[
        image("itemImage", "newdot.png", 14, 25, (18, 18), ph=50),
        text("item", "", 34, 25, 24, C_CREAM, ph=50, align="left")])
    return N("layout", None, size=[W, 414], anchor=[0, 0], children=[
        panel_bg(480, 207, 950, 410, file="panel_dark.png", ph=414),
        listview("list", 480, 200, 920, 380, [item], where=None, ph=414, margin=4),
        button("foldBtn", 900, 460, "btn_fold", ph=414, children=[image("light", "light.png", 44, 44, ph=88,
                                                                          opacity=0)]),
    ])


def summary():
    """The description bubble: "posPanle" is the point it hangs from (x = its centre); the arrow points up at
    the anchor, the frame hangs below it and grows down with the text."""
    bubble = N("node", "posPanle", pos=[480, 900], children=[
        image("arrow", "arrow.png", 0, -2, ph=0, anchor=(0.5, 0), flipY=True),
        image("outLine", "xinxilanbeijing.png", 0, -24, (660, 120), ph=0, nine=20, anchor=(0.5, 1)),
        text("text", "", 0, -56, 26, C_CREAM, ph=0, anchor=[0.5, 1], box=(600, 0)),
    ])
    return N("layout", None, size=[W, H], percentSize=[1, 1], anchor=[0.5, 0.5], pos=[480, 640], children=[
        N("layout", "Panel", size=[W, H], percentSize=[1, 1], anchor=[0, 0], touch=False, children=[bubble])])


def summary_width():
    """The wide description: the frame grows around its centre with the text; the close button sits 31 below
    the frame's top edge, inside it."""
    frame = image("outLine", "xinxilanbeijing.png", 480, 640, (860, 300), where="c", nine=20, children=[
        button("closeBtn", 820, 269, "btn_close", ph=300)])
    return N("layout", None, size=[W, H], percentSize=[1, 1], anchor=[0.5, 0], pos=[480, 0], children=[
        N("layout", "Panel", size=[W, H], percentSize=[1, 1], anchor=[0, 0], touch=False, children=[
            frame, text("text", "", 480, 640, 26, C_CREAM, where="c", box=(800, 0))])])


# ---------------------------------------------------------------- manor

MANOR_BUTTONS = [("alchemy", "炼金"), ("build", "建造"), ("warehouse", "仓库"), ("store", "商店"),
                 ("produce", "生产"), ("hero", "英雄"), ("settings", "设置")]
MANOR_SPOTS = [(188, 840), (360, 840), (532, 840), (188, 750), (360, 750), (532, 750), (360, 662)]


def manor():
    btns = []
    for (key, title), (x, y) in zip(MANOR_BUTTONS, MANOR_SPOTS):
        # A pill 160 x 80: the spots are 172 apart across and 88 apart down.
        kids = [image("btnback", "light.png", 80, 40, (190, 110), ph=80, opacity=0),
                image(None, "btn_pill_normal.png", 80, 40, ph=80),
                image(None, "icon_%s.png" % key, 40, 40, (60, 60), ph=80),
                text(None, title, 108, 40, 28, C_CREAM, ph=80),
                image("newdot", "newdot.png", 150, 70, ph=80, visible=False),
                area(key + "BtnArea", 80, 40, 160, 80, ph=80)]
        if key == "alchemy":
            kids += loadbar("alchemyLoading", 80, -8, 140, 14, "bar_gold.png", ph=80, visible=False, back=False)
        btns.append(group(key + "Btn", x, y, 160, 80, kids, ph=H))
    btn_root = N("node", "btnRoot", size=[720, H], anchor=[0.5, 0.5], percentPos=[0.5, 0.5], children=btns)
    btn_root["pos"] = [480, 640]

    def purse(name, icon, x):
        return [image(None, "nameback.png", x, 60, (230, 56), ph=120, nine=20),
                image(None, icon, x - 90, 60, ph=120),
                text(name, "0", x - 55, 60, 28, C_CREAM, ph=120, align="left")]

    user = group("userData", 480, 1220, 960, 120, [
        *purse("goldTxt", "icon_gold.png", 170), *purse("foodTxt", "icon_food.png", 460),
        # No "+" beside the crystals: there is nothing to buy them with, and a plus that does nothing misleads.
        *purse("rmbTxt", "icon_rmb.png", 750),
    ], where="t")
    collection = area("collectionTextArea", 810, 520, 260, 110, [
        image(None, "nameback.png", 130, 55, (250, 80), ph=110, nine=20),
        image("Image_2", "icon_collection.png", 155, 55, (80, 80), ph=110, anchor=(0, 0.5)),
        text("Text_14", "采集", 98, 55, 30, C_CREAM, ph=110),
    ], where="c")
    venture = area("ventureTextArea", 150, 520, 260, 110, [
        image(None, "nameback.png", 130, 55, (250, 80), ph=110, nine=20),
        image("Image_1", "icon_venture.png", 45, 55, (80, 80), ph=110, anchor=(0, 0.5)),
        text("Text_13", "远征", 182, 55, 30, C_CREAM, ph=110),
    ], where="c")
    pnl = fullpanel("Panel", [
        # A faint planet behind the buttons; the bottom 414 belong to the message board.
        image("manorPlanet", "planet.png", 480, 760, (620, 620), where="c", opacity=110),
        N("node", "particlesRoot", children=[particle("quilbackparticle", "quilbackparticle.plist", 480, 640,
                                                      where="c")]),
        user, btn_root, collection, venture,
        text("manorTitle", "我的庄园", 480, 1110, 44, C_CREAM, where="t"),
    ], bg="bg_space.png")
    r = N("layout", None, size=[W, H], percentSize=[1, 1], anchor=[0, 0], children=[pnl])
    # "startanimation": the manor comes into view; the buttons appear at frame 150.
    r["timeline"] = timeline(150, [
        {"node": "userData", "opacity": [[0, 0], [40, 255]]},
        {"node": "manorTitle", "opacity": [[0, 0], [30, 0], [80, 255]], "scale": [[30, 1.4], [80, 1]]},
        {"node": "manorPlanet", "scale": [[0, 0.6], [90, 1]], "opacity": [[0, 0], [90, 110]]},
        {"node": "collectionTextArea", "opacity": [[0, 0], [100, 0], [150, 255]]},
        {"node": "ventureTextArea", "opacity": [[0, 0], [100, 0], [150, 255]]},
    ], {"startanimation": [0, 150]})
    return r


def counter_row(name, w=880, h=120, extra=()):
    """A row with a name, a count and the plus/minus buttons (collection workers, expedition supplies)."""
    return row(name, w, h, [
        text("name", "", 30, 80, 28, C_CREAM, ph=h, align="left"),
        text("number", "0", 470, 60, 30, C_GOLD, ph=h),
        *extra,
        image("delight", "infolight.png", 620, 60, (110, 110), ph=h, opacity=0),
        glyph(None, "btn_minus", 620, 60, ph=h), area("decreaseBtnArea", 620, 60, 110, 110, ph=h),
        image("inlight", "infolight.png", 800, 60, (110, 110), ph=h, opacity=0),
        glyph(None, "btn_plus", 800, 60, ph=h), area("increaseBtnArea", 800, 60, 110, 110, ph=h),
    ])


def base():
    worker = counter_row("item", extra=[text("product", "", 30, 35, 22, C_DIM, ph=120, align="left"),
                                        area("nameBtnArea", 150, 80, 260, 60, ph=120)])
    head = row("item_0", 880, 60, [text(None, "工人", 30, 30, 24, C_DIM, ph=60, align="left"),
                                   text(None, "数量", 470, 30, 24, C_DIM, ph=60)], bg=None)
    return root([fullpanel("Panel", [
        *header("采集", "gobackArea", "backBtn"),
        image("workImage", "icon_worker.png", 120, 1080, where="t"),
        text(None, "工人", 170, 1080, 28, C_CREAM, where="t", align="left"),
        text("workCurNum", "0", 260, 1080, 30, C_GOLD, where="t", align="left"),
        text("workTolNum", "/0", 281, 1080, 30, C_CREAM, where="t", align="left"),
        text("producetime", "", 900, 1080, 26, C_DIM, where="t", align="right"),
        # The list takes the height between the header and the gather button, whatever the window's shape.
        listview("list", 480, 1040, 900, 1040 - 560, [head, worker], kind="scrollview", anchor=(0.5, 1)),
        # Above the message board, which covers the bottom 414 of the window (its fold button is at the right).
        image(None, "light.png", 480, 505, (260, 260), where="b"),
        glyph("collectionBtn", "btn_gold", 480, 505, where="b", children=[
            text(None, "采集", 120, 44, 32, C_CREAM, ph=88),
            image("newdot", "newdot.png", 225, 78, ph=88, visible=False)]),
        area("collectionBtnArea", 480, 505, 240, 88, where="b"),
        *loadbar("collectionLoading", 480, 438, 300, 20, "bar_green.png", where="b"),
        particle("Particle_1", "background.plist", 480, 640, where="c"),
    ])], bg=None)


def item_row(name, w, h, fields, wide=False):
    return row(name, w, h, fields, bg="row_wide.png" if wide else "row.png")


def info_button(h, x, name="infoBtn", area_name="infoBtnArea", light="infolight"):
    return [image(light, "infolight.png", x, h / 2, (110, 110), ph=h, opacity=0),
            glyph(name, "btn_info", x, h / 2, ph=h, children=[area(area_name, 44, 44, 100, 100, ph=88)])]


def build():
    def pattern(name, w):
        h = 150
        return item_row(name, w, h, [
            image("nameBack", "nameback.png", 170, 110, (300, 56), ph=h, nine=20),
            area("nameBackArea", 170, 110, 300, 56, ph=h),
            text("name", "", 170, 110, 28, C_CREAM, ph=h),
            image("newdot", "newdot.png", 320, 135, ph=h, visible=False),
            group("supportback", 560, 110, 200, 50, [text(None, "等级", 60, 25, 24, C_CREAM, ph=50),
                                                     text("supportnum", "", 130, 25, 26, C_GOLD, ph=50)], ph=h),
            # A dark strip behind the costs, so a short material's grey stays legible.
            image(None, "nameback.png", 360, 45, (660, 50), ph=h, nine=20),
            group("materialPanel", 360, 45, 640, 60, [text("material", "", 0, 30, 22, C_DIM, ph=60, align="left")],
                  ph=h),
            image("completeMark", "complete.png", w - 200, 75, ph=h, visible=False),
            glyph("InfoBtn", "btn_info", w - 70, 75, ph=h, children=[area("InfoBtnArea", 44, 44, 100, 100, ph=88)]),
            image("infolight", "infolight.png", w - 70, 75, (110, 110), ph=h, opacity=0),
        ], wide=name == "itemHuge")
    return root([fullpanel("Panel", [
        *header("建造"),
        board_list("scrollView", 1100, [pattern("item", 880), pattern("itemHuge", 880)], kind="scrollview"),
        image("topmask", "mask.png", 480, 1108, (960, 16), where="t", opacity=90),
        image("bottomMask", "mask.png", 480, BOARD + 8, (960, 16), opacity=90),
        text("tips", "更多建筑会随着任务陆续解锁", 480, 1130, 24, C_DIM, where="t"),
        particle("Particle_1", "background.plist", 480, 640, where="c"),
    ])], bg=None)


def goods_row(name, w, h, wide, extra=()):
    return item_row(name, w, h, [
        image("nameback", "nameback.png", 170, h / 2, (300, 56), ph=h, nine=20),
        area("namebackArea", 170, h / 2, 300, 56, ph=h),
        text("name", "", 170, h / 2, 28, C_CREAM, ph=h),
        image("newdot", "newdot.png", 320, h - 18, ph=h, visible=False),
        *stars(h - 22, 360, 34, h),
        *extra,
        *info_button(h, w - 70),
    ], wide)


def produce():
    def consume():
        # A dark strip behind the materials, so a short material's grey stays legible.
        return [image(None, "nameback.png", 565, 42, (350, 80), ph=130, nine=20),
                group("consumePanel", 400, 57, 330, 50, [
                    text("consume", "", 0, 25, 22, C_DIM, ph=50, align="left")], ph=130, anchor=(0, 0.5))]
    head = row("listitem_0", 880, 60, [text(None, "选择要生产的物品", 440, 30, 24, C_DIM, ph=60)], bg=None)
    return root([fullpanel("Panel_1", [
        *header("生产"),
        board_list("list", 1060, [head, goods_row("listitem", 880, 130, False, consume()),
                                  goods_row("widthlistitem", 880, 130, True, consume())]),
        # Laid at the list's bottom edge by the screen.
        image("Image_1_0", "divider.png", 480, BOARD, (880, 6)),
        text("tip", "按住物品名称一秒，可以批量生产", 480, 1130, 24, C_DIM, where="t"),
        particle("Particle_1", "background.plist", 480, 640, where="c"),
    ])], bg=None)


def purchase_batch():
    w, h = 700, 560
    kids = [text("title", "", w / 2, 470, 32, C_CREAM, ph=h),
            text("perPrice", "", w / 2, 400, 26, C_GOLD, ph=h),
            text("tentxt", "", w / 2, 340, 24, C_DIM, ph=h)]
    for i, (name, label) in enumerate((("tenBtnArea", "x10"), ("hundredBtnArea", "x100"),
                                       ("thousandBtnArea", "x1000"), ("tenTousandBtnArea", "x10000"))):
        x, y = (190 if i % 2 == 0 else 510), (250 if i < 2 else 150)
        kids += [glyph(None, "btn", x, y, ph=h, children=[text(None, label, 120, 44, 30, C_CREAM, ph=88)]),
                 area(name, x, y, 240, 88, ph=h)]
    kids += [glyph(None, "btn_close", w - 40, h - 40, ph=h), area("quitBtnArea", w - 40, h - 40, 100, 100, ph=h)]
    return popup("Panel", w, h, kids, title="批量")


def cangku():
    """The warehouse drops down under the manor's warehouse button; the code sizes "back" and "scroll" from the
    window height, so they are fixed here and hang from their top edge. Goods fill two columns."""
    def pattern(name, barname, wide):
        h = 70
        return item_row(name, 260, h, [
            *loadbar(barname, 130, h / 2, 250, h - 12, "bar_row.png", ph=h, back=False),
            text("name", "", 16, h / 2, 22 if wide else 26, C_CREAM, ph=h, align="left"),
            text("price", "", 246, h / 2, 24, C_GOLD, ph=h, align="right"),
        ], wide)
    # A hint, not a control: plain dim text as the other screens' hint lines, no row frame.
    text_item = row("textItem", 530, 110, [
        text(None, "长按物品可以批量出售", 250, 55, 24, C_DIM, ph=110),
        glyph("closeBtn", "btn_close", 480, 60, ph=110, scale=0.7),
        area("closeBtnArea", 480, 60, 90, 90, ph=110)], bg=None)
    body = N("node", None, size=[W, H], anchor=[0.5, 0.5], percentPos=[0.5, 0.5], pos=[480, 640], children=[
        image("back", "panel.png", 480, 790, (600, 442), nine=24, anchor=(0.5, 1)),
        N("sprite", "tiparrow", image="tiparrow.png", anchor=[0.5, 1], pos=[480, 812], flipY=True),
        listview("scroll", 480, 770, 545, 402, [text_item, pattern("item", "Bar", False),
                                                pattern("widthitem", "widthBar", True)], where=None,
                 kind="scrollview", anchor=(0.5, 1)),
    ])
    r = N("layout", None, size=[W, H], percentSize=[1, 1], anchor=[0.5, 0], pos=[480, 0], children=[body])
    r["timeline"] = timeline(40, [
        {"node": "back", "scale": [[0, 0.2], [20, 1], [21, 1], [40, 0.2]],
         "opacity": [[0, 0], [20, 255], [21, 255], [40, 0]]},
        {"node": "tiparrow", "opacity": [[0, 0], [20, 255], [21, 255], [40, 0]]},
    ], {"openanimation": [0, 20], "shutanimation": [21, 40]})
    return r


def selldeny():
    w, h = 620, 380
    return popup("Panel", w, h, [
        text(None, "该物品不能出售", w / 2, 280, 30, C_CREAM, ph=h),
        text("name", "", w / 2, 210, 28, C_GOLD, ph=h),
        glyph(None, "btn_gold", w / 2, 90, ph=h, children=[text(None, "确定", 120, 44, 30, C_CREAM, ph=88)]),
        area("sureBtnArea", w / 2, 90, 240, 88, ph=h)])


def shop():
    def pattern(name, barname, wide):
        h = 130
        return item_row(name, 880, h, [
            *loadbar(barname, 440, h / 2, 860, h - 20, "bar_row.png", ph=h, back=False),
            # A dark strip behind the price, as behind the build and production materials, so the colour of
            # a price the purse cannot pay stays legible.
            image(None, "nameback.png", 628, h / 2, (190, 50), ph=h, nine=20),
            text("price", "", 712, h / 2, 26, C_GOLD, ph=h, align="right"),
        ], wide)
    item, huge = pattern("item", "itemBar", False), pattern("itemHuge", "hugeItemBar", True)
    for r_ in (item, huge):
        r_["children"] += goods_row("x", 880, 130, False)["children"][1:]
    space = N("layout", "space", size=[880, 20], anchor=[0, 0])
    return root([fullpanel("panel", [
        *header("商店"),
        text("tips", "按住物品名称，可以批量购买", 480, 1090, 24, C_DIM, where="t"),
        board_list("list", 1060, [space, item, huge]),
        image("bottomMask", "mask.png", 480, BOARD + 8, (960, 16), opacity=90),
        particle("Particle_1", "background.plist", 480, 640, where="c"),
    ])], bg=None)


def settings():
    def slider(name, txt, pct, y):
        s = N("slider", name, bar="slider_track.png", progressBar="slider_fill.png", ball="slider_thumb.png",
              size=[520, 20], anchor=[0.5, 0.5], percent=50, scale9=True, capInsets=[9, 9, 9, 9],
              children=[N("node", txt, pos=[260, 0], children=[
                  text(pct, "50%", 0, 50, 26, C_GOLD, ph=20)])])
        return pin(s, 540, y, 520, 20, "c")
    return root([fullpanel("panel", [
        *header("设置", "backBtnArea"),
        text(None, "音乐", 140, 820, 30, C_CREAM, where="c"),
        image("musicImage", "shenyinyou.png", 220, 820, where="c"),
        slider("musicSlider", "musicTxt", "musicPercent", 820),
        text(None, "音效", 140, 660, 30, C_CREAM, where="c"),
        image("effectimage", "shenyinyou.png", 220, 660, where="c"),
        slider("effectSlider", "effectTxt", "effectpercent", 660),
        # Both above the message board at the bottom.
        glyph(None, "btn_red", 480, 540, where="b", children=[text(None, "重置存档", 120, 44, 30, C_CREAM, ph=88)]),
        area("recoverBtnArea", 480, 540, 240, 88, where="b"),
        text("version", "1.1.0", 480, 450, 24, C_DIM, where="b"),
        particle("Particle_1", "background.plist", 480, 640, where="c"),
    ])], bg=None)


def recover_ask():
    """Low enough to leave the settings' 重置存档 button (at y 420 of the centre) in view under it."""
    w, h = 660, 300
    return popup("Panel", w, h, [
        text(None, "重置后所有进度将被清除，确定吗？", w / 2, 195, 28, C_CREAM, ph=h, box=(560, 110)),
        *btn_pair(75, h, w=w, sure=("sureBtn", None), quit=("quitBtn", None), sure_kind="button")])


def hero():
    h = 170
    item = item_row("listitem", 880, h, [
        image("nameback", "nameback.png", 170, 130, (300, 56), ph=h, nine=20),
        text("name", "", 170, 130, 28, C_CREAM, ph=h),
        text("skillinfo", "", 30, 80, 22, C_DIM, ph=h, align="left"),
        text("lifeinfo", "", 30, 35, 22, C_CREAM, ph=h, align="left"),
        text("powerInfo", "", 250, 35, 22, C_CREAM, ph=h, align="left"),
        text("speedInfo", "", 470, 35, 22, C_CREAM, ph=h, align="left"),
        *stars(130, 360, 34, h),
        image("numtip", "nameback.png", 660, 130, (120, 44), ph=h, nine=20),
        text("num", "", 660, 130, 24, C_GOLD, ph=h),
        image("infolight", "infolight.png", 810, 85, (110, 110), ph=h, opacity=0),
        glyph(None, "btn_info", 810, 85, ph=h), area("infoBtnArea", 810, 85, 100, 100, ph=h),
    ])
    head = row("listitem_0", 880, 60, [text(None, "我的英雄", 440, 30, 24, C_DIM, ph=60)], bg=None)
    return root([fullpanel("Panel", [
        *header("英雄", "gobackBtnAra"),
        glyph("recruitBtn", "btn_gold", 820, 1090, where="t",
              children=[text(None, "招募", 120, 44, 30, C_CREAM, ph=88)]),
        area("recruitBtnArea", 820, 1090, 240, 88, where="t",
             children=[image("newdot", "newdot.png", 225, 78, ph=88, visible=False)]),
        board_list("list", 1040, [head, item]),
        particle("Particle_1", "background.plist", 480, 640, where="c"),
    ])], bg=None)


def hero_update():
    """Training targets. The code sets the list's height to its y + (window height - 1280), so the list is
    centred at y 640 and 640 high at the design size."""
    model = row("itemmodel", 720, 120, [
        text("heroname", "", 30, 80, 28, C_CREAM, ph=120, align="left"),
        text("condition", "", 30, 35, 22, C_DIM, ph=120, align="left"),
        button("targetHeroBtn", 600, 60, "btn", "进阶", size=(200, 80), ph=120)])
    head = row("itemmodel_0", 720, 60, [text(None, "选择进阶目标", 360, 30, 26, C_CREAM, ph=60)], bg=None)
    quitm = row("quitmodel", 720, 110, [button("quit", 360, 55, "btn_red", "返回", ph=110)], bg=None)
    lst = N("listview", "list", size=[720, 640], anchor=[0.5, 0.5], pos=[480, 640], itemMargin=8,
            children=[head, model, quitm])
    return N("layout", None, size=[W, H], percentSize=[1, 1], anchor=[0, 0], children=[
        N("layout", "Panel", size=[W, H], percentSize=[1, 1], anchor=[0, 0], touch=True, children=[
            image(None, "panel.png", 480, 640, (800, 900), where="c", nine=24),
            image(None, "title_plate.png", 480, 1080, where="c"),
            text(None, "进阶", 480, 1080, 32, C_NIGHT, where="c"),
            lst])])


def recruit_ask():
    w, h = 700, 640
    return popup("Panel", w, h, [
        text("askTitle", "", w / 2, 540, 32, C_CREAM, ph=h),
        text("skillText", "", w / 2, 470, 26, C_GOLD, ph=h),
        text("efficte", "", w / 2, 400, 24, C_CREAM, ph=h, box=(620, 70)),
        text("attribute", "", w / 2, 320, 24, C_CREAM, ph=h, box=(620, 70)),
        text("price", "", w / 2, 230, 28, C_GOLD, ph=h),
        glyph(None, "btn_gold", w / 2 - 130, 100, ph=h, children=[text(None, "招募", 120, 44, 30, C_CREAM, ph=88)]),
        area("sureBtnArea", w / 2 - 130, 100, 240, 88, ph=h),
        glyph(None, "btn", w / 2 + 130, 100, ph=h, children=[text(None, "取消", 120, 44, 30, C_CREAM, ph=88)]),
        area("quitBtnArea", w / 2 + 130, 100, 240, 88, ph=h)])


def talent():
    def pattern(name, wide):
        h = 130
        return item_row(name, 880, h, [
            image("nameBack", "nameback.png", 170, 90, (300, 56), ph=h, nine=20),
            text("name", "", 170, 90, 28, C_CREAM, ph=h),
            text("summary", "", 30, 35, 22, C_DIM, ph=h, align="left"),
            *info_button(h, 810, name=None, light=None)[1:],
        ], wide)
    first = row("panel_0", 880, 60, [text(None, "天赋", 440, 30, 26, C_DIM, ph=60)], bg=None)
    return root([*header("天赋", "goBackBtnArea"),
                 board_list("list", 1120, [first, pattern("panel", False), pattern("widthpanel", True)]),
                 # Laid at the list's bottom edge by the screen.
                 image("Image_1_0", "divider.png", 480, BOARD, (880, 6)),
                 particle("Particle_1", "background.plist", 480, 640, where="c")])


def achievement():
    """Achievements three to a line, 100 apart; the code scales the scroll view's height with the window."""
    h = 96
    item = row("item", 270, h, [
        # Dark, so the quality colours of the names (grey, green, blue, purple, gold) all read on it.
        image("btnback", "panel_dark.png", 135, h / 2, (270, h), ph=h, nine=18),
        bm("name", "", 135, 66, "text.fnt", ph=h),
        *stars(24, 67, 34, h),
        image("compeleticon", "complete.png", 240, 66, (44, 44), ph=h, visible=False),
    ], bg=None)
    return root([fullpanel("panel", [
        *header("成就"),
        group("tip", 480, 1090, 600, 60, [image(None, "icon_trophy.png", 60, 30, (56, 56), ph=60),
                                          bm("pointText", "0", 120, 30, "number.fnt", ph=60, anchor=(0, 0.5))],
              where="t"),
        listview("scroll", 480, 1040, 900, 960, [item], where="t", kind="scrollview", anchor=(0.5, 1)),
    ])], bg=None)


def rank():
    """The ranking: the list reaches from under its title down to the message board (the code fits it again
    as the board folds) and "Image_10_0" (the frame's foot) follows its bottom; the spinner is laid at the
    list's top-left corner."""
    r2 = row("Panel_2", 860, 80, [text("r1", "", 80, 40, 28, C_GOLD, ph=80),
                                   text("n1", "", 380, 40, 28, C_CREAM, ph=80),
                                   text("s1", "", 740, 40, 28, C_CREAM, ph=80)])
    head = row("Panel_7", 860, 60, [text(None, "排名", 80, 30, 24, C_DIM, ph=60),
                                     text(None, "名字", 380, 30, 24, C_DIM, ph=60)], bg=None)
    lst = listview("ListView_1", 50, 1010, 860, 1010 - ROOM, [head, r2], anchor=(0, 1))
    return root([
        *header("排行榜", "backArea"),
        button("comrankBtn", 800, 1090, "btn", where="t"),
        text("comrankText", "综合排行", 800, 1090, 28, C_CREAM, where="t"),
        N("layout", "Panel_1", size=[W, H], percentSize=[1, 1], anchor=[0, 0], children=[
            image(None, "panel_dark.png", 480, 1030, (920, 40), where="t", nine=18),
            text("scanDegreeTitle", "探索度", 790, 1030, 24, C_CREAM, where="t"),
            lst,
            image("Image_10_0", "divider.png", 480, ROOM - 3, (880, 6), where="b")]),
    ])


def rank_name():
    w, h = 700, 420
    pnl_kids = [text(None, "请输入你的名字", w / 2, 320, 30, C_CREAM, ph=h),
                image(None, "textfield.png", w / 2, 220, (560, 70), ph=h, nine=14),
                N("textfield", "TextField_1", placeholder="名字", maxLength=12, fontSize=30, color=C_NIGHT,
                  size=[540, 60], anchor=[0.5, 0.5], pos=[w / 2, 220]),
                button("Button_1", w / 2 - 130, 90, "btn_gold", "确定", ph=h),
                button("Button_1_0", w / 2 + 130, 90, "btn", "取消", ph=h)]
    return popup("Panel_1", w, h, pnl_kids)


def sudden():
    """The code hides "rmb" and moves "confirm" to the x of "cancel": accept then stands above refuse, both
    centred."""
    w, h = 760, 700
    return popup("panel", w, h, [
        image(None, "icon_sudden.png", w / 2, 600, ph=h),
        text("cueText", "", w / 2, 510, 32, C_GOLD, ph=h),
        text("messageText", "", w / 2, 390, 26, C_CREAM, ph=h, box=(680, 150)),
        text("tipText", "", w / 2, 290, 24, C_DIM, ph=h),
        group("rmb", w / 2 + 180, 200, 300, 50, [image(None, "icon_rmb.png", 40, 25, (44, 44), ph=50),
                                                 text(None, "", 80, 25, 26, C_GOLD, ph=50, align="left")], ph=h),
        group("confirm", w / 2 - 150, 200, 320, 88, [button("btn", 160, 44, "btn_gold", size=(320, 88), ph=88),
                                                     text("text", "确定", 160, 44, 30, C_CREAM, ph=88)], ph=h),
        group("cancel", w / 2, 84, 320, 88, [button("btn", 160, 44, "btn", size=(320, 88), ph=88),
                                             text(None, "取消", 160, 44, 30, C_CREAM, ph=88)], ph=h),
    ])


# ---------------------------------------------------------------- expedition

def crusade_tavern():
    sup = counter_row("item")
    head = row("item_0", 880, 60, [text(None, "携带物资", 30, 30, 24, C_DIM, ph=60, align="left")], bg=None)
    corner = []
    for i, (name, icon, title) in enumerate((("achievementBtnArea", "icon_achievement.png", "成就"),
                                             ("talentBtnArea", "icon_talent.png", "天赋"),
                                             ("rankBtnArea", "icon_rank.png", "排行"))):
        x = 120 + i * 180
        corner += [image(None, icon, x, 520, (110, 110), where="b"), text(None, title, x, 450, 26, where="b"),
                   area(name, x, 500, 160, 150, where="b")]
    return root([fullpanel("panel", [
        *header("远征准备", "gobacktBtnArea"),
        image(None, "icon_carriage.png", 110, 1090, (64, 64), where="t"),
        text("carriageNum", "0", 160, 1090, 28, C_GOLD, where="t", align="left"),
        image(None, "icon_package.png", 560, 1090, (64, 64), where="t"),
        text("packageNum", "0/0", 610, 1090, 28, C_GOLD, where="t", align="left"),
        # The list takes the height between the header and the buttons, whatever the window's shape.
        listview("list", 480, 1040, 900, 1040 - 590, [head, sup], kind="scrollview", anchor=(0.5, 1)),
        *corner,
        # Left of the message board's fold button, which stands above the board's right end.
        group("crusadenode", 690, 500, 240, 120, [
            image(None, "icon_crusade.png", 60, 60, (100, 100), ph=120),
            text(None, "出征", 160, 60, 34, C_CREAM, ph=120),
            image("newdot", "newdot.png", 225, 105, ph=120, visible=False)], where="b"),
        area("crusadeBtnArea", 690, 500, 240, 120, where="b"),
        particle("Particle_1", "background.plist", 480, 640, where="c"),
    ])], bg=None)


def map_title():
    def stat(icon, name, x, s):
        return [image(None, icon, x, 1225, (48, 48), where="t"),
                text(name, s, x + 34, 1225, 26, C_CREAM, where="t", align="left")]
    return N("layout", None, size=[W, H], percentSize=[1, 1], anchor=[0, 0], children=[
        N("layout", "Panel_1", size=[W, H], percentSize=[1, 1], anchor=[0, 0], touch=True, swallow=False, children=[
            image(None, "panel_dark.png", 480, 1215, (960, 130), where="t", nine=20),
            text("mapname", "", 480, 1170, 30, C_GOLD, where="t"),
            *stat("icon_bread.png", "breadnum", 40, "0"),
            text("scandegree", "探索度:0", 300, 1225, 26, C_CREAM, where="t", align="left"),
            *stat("icon_package.png", "packageCapacity", 560, "0/0"),
            image(None, "icon_package.png", 820, 100, where="b"),
            area("packageBtnArea", 820, 100, 130, 130, where="b"),
            image(None, "icon_gohome.png", 140, 100, where="b"),
            text("gohomenum", "0", 200, 60, 28, C_GOLD, where="b"),
            area("gohomeBtnArea", 140, 100, 130, 130, where="b"),
        ])])


def stage_title(name):
    r = N("layout", None, size=[W, H], percentSize=[1, 1], anchor=[0, 0], children=[
        text("stageName", name, 480, 760, 56, C_CREAM, where="c")])
    r["timeline"] = timeline(120, [{"node": "stageName", "opacity": [[0, 0], [30, 255], [90, 255], [120, 0]]}])
    return r


def question(title_name="title", summary_name="summary"):
    """The field and fight question; the code lays its root at the middle of the window."""
    w, h = 700, 520
    r = popup("Panel", w, h, [
        text(title_name, "", w / 2, 440, 32, C_GOLD, ph=h),
        text(summary_name, "", w / 2, 300, 26, C_CREAM, ph=h, box=(620, 180)),
        glyph("enterBtn", "btn_gold", w / 2 - 130, 100, ph=h, children=[
            text("Text_1", "进入", 120, 44, 30, C_CREAM, ph=88)]),
        area("enterBtnArea", w / 2 - 130, 100, 240, 88, ph=h),
        glyph("quitBtn", "btn", w / 2 + 130, 100, ph=h, children=[text(None, "离开", 120, 44, 30, C_CREAM, ph=88)]),
        area("quitBtnArea", w / 2 + 130, 100, 240, 88, ph=h),
        # A field whose keys are missing names them here, between its text and the buttons.
        text("keyNote", "", w / 2, 175, 26, C_RED, ph=h, box=(620, 44), visible=False)])
    r["anchor"], r["pos"] = [0.5, 0.5], [480, 640]
    return r


def build_clear():
    w, h = 680, 460
    return popup("Panel", w, h, [
        text("title", "", w / 2, 380, 32, C_GOLD, ph=h),
        text("content", "", w / 2, 250, 26, C_CREAM, ph=h, box=(600, 150)),
        glyph(None, "btn_gold", w / 2, 90, ph=h, children=[text(None, "确定", 120, 44, 30, C_CREAM, ph=88)]),
        area("quitBtnArea", w / 2, 90, 240, 88, ph=h)])


def go_manor():
    w, h = 680, 460

    def sub(name, sure, quit, message):
        return N("layout", name, size=[w, h], anchor=[0, 0], children=[
            text("message", message, w / 2, 270, 28, C_CREAM, ph=h, box=(600, 170)),
            glyph(None, "btn_gold", w / 2 - 130, 90, ph=h, children=[text(None, "确定", 120, 44, 30, C_CREAM,
                                                                          ph=88)]),
            area(sure, w / 2 - 130, 90, 240, 88, ph=h),
            glyph(None, "btn", w / 2 + 130, 90, ph=h, children=[text(None, "取消", 120, 44, 30, C_CREAM, ph=88)]),
            area(quit, w / 2 + 130, 90, 240, 88, ph=h)])
    # The code writes each panel's "message": what going home costs now.
    return popup("Panel", w, h, [sub("commenPanel", "csureBtnArea", "cquitBtnArea", ""),
                                 sub("purchasePanel", "sureBtnArea", "quitBtnArea", "")],
                 title="回城")


def info_page():
    """The stage's first-arrival page: a frame at the window's centre holding the name and the summary's lines,
    one under another; the code sizes the frame to them and places them."""
    lines = [text("Text_%d" % i, "", 410, 200 - i * 50, 26, C_CREAM, ph=None) for i in range(1, 9)]
    frame = image("Image_1", "xinxilanbeijing.png", 480, 640, (820, 300), where="c", nine=20, children=[
        text("mapName", "", 410, 250, 36, C_GOLD, ph=None), *lines])
    return N("layout", None, size=[W, H], percentPos=None, percentSize=[1, 1], anchor=[0, 0], children=[frame])


def package():
    h = 110
    item = item_row("item", 880, h, [
        image("nameback", "nameback.png", 170, h / 2, (300, 56), ph=h, nine=20),
        text("itemname", "", 170, h / 2, 28, C_CREAM, ph=h),
        *stars(h / 2, 360, 34, h),
        text("itemNum", "", 640, h / 2, 28, C_GOLD, ph=h),
        image(None, "btn_info_normal.png", 810, h / 2, ph=h), area("infoBtnArea", 810, h / 2, 100, 100, ph=h)])
    # The head row also says how much of the pack's room is taken ("packageLoad", set by the code).
    head = row("item_0", 880, 60, [text(None, "背包已用", 30, 30, 26, C_DIM, ph=60, align="left"),
                                   text("packageLoad", "0/0", 150, 30, 26, C_GOLD, ph=60, align="left")], bg=None)
    return root([*header("背包", "backBtnArea"), listview("list", 480, 560, 900, 1000, [head, item])])


def changjing():
    m = row("map1", 880, 120, [image("btnback", "row_wide.png", 440, 60, (880, 120), ph=120, nine=16),
                               text("name", "", 440, 60, 32, C_CREAM, ph=120)], bg=None)
    head = row("map1_0", 880, 80, [text(None, "选择目的地", 440, 40, 30, C_GOLD, ph=80)], bg=None)
    # The list hangs from the top (pinned there) down to the bottom of the design; the code lengthens it by a
    # taller window's extra height and moves "bottomMask" (pinned to the top as well) down by as much.
    return root([listview("list", 480, 1200, 900, 1200, [head, m], where="t", anchor=(0.5, 1)),
                 image("bottomMask", "mask.png", 480, 8, (960, 16), where="t", opacity=90)])


def cemetery():
    h = 170
    item = item_row("item", 880, h, [
        image("nameBack", "nameback.png", 170, 130, (300, 56), ph=h, nine=20),
        text("nameTxt", "", 170, 130, 28, C_CREAM, ph=h),
        text("number", "", 660, 130, 24, C_GOLD, ph=h),
        text("skill", "", 30, 80, 22, C_DIM, ph=h, align="left"),
        text("life", "", 30, 35, 22, C_CREAM, ph=h, align="left"),
        text("power", "", 250, 35, 22, C_CREAM, ph=h, align="left"),
        text("speed", "", 470, 35, 22, C_CREAM, ph=h, align="left"),
        *stars(130, 360, 34, h),
        image("infolight", "infolight.png", 810, 85, (110, 110), ph=h, opacity=0),
        glyph(None, "btn_info", 810, 85, ph=h), area("infoButtonArea", 810, 85, 100, 100, ph=h)])
    head = row("item_0", 880, 60, [text(None, "安息的英雄", 440, 30, 26, C_DIM, ph=60)], bg=None)
    return root([*header("墓地"), listview("list", 480, 560, 900, 1000, [head, item]),
                 N("layout", "Panel_1", size=[W, H], percentSize=[1, 1], anchor=[0, 0],
                   children=[particle("Particle_1", "background.plist", 480, 640, where="c")])])


def revival():
    w, h = 720, 640
    return popup("Panel", w, h, [
        text("heroname", "", w / 2, 560, 32, C_GOLD, ph=h),
        # What the popup offers for this hero: the code puts the text that fits the hero's case.
        text("revivalSummary", "", w / 2, 460, 24, C_CREAM, ph=h, box=(620, 80)),
        # Under each button its price or reward: a label and the figure the code fills in.
        button("revivalBtn", w / 2 - 150, 300, "btn_gold", ph=h),
        text("Text_3", "复活", w / 2 - 150, 300, 30, C_CREAM, ph=h),
        text("Text_1_0", "消耗", w / 2 - 150, 225, 22, C_DIM, ph=h),
        text("revivalconsume", "", w / 2 - 150, 185, 26, C_GOLD, ph=h),
        area("revivalBtnArea", w / 2 - 150, 300, 240, 88, ph=h),
        button("buryBtn", w / 2 + 150, 300, "btn", ph=h),
        text("Text_3_0", "安葬", w / 2 + 150, 300, 30, C_CREAM, ph=h),
        text("Text_1_0_0", "获得", w / 2 + 150, 225, 22, C_DIM, ph=h),
        text("buryget", "", w / 2 + 150, 185, 26, C_GOLD, ph=h),
        area("buryBtnArea", w / 2 + 150, 300, 240, 88, ph=h),
        # Shown instead of the burial for the heroes that cannot be buried, where the revival button stood.
        text("buryNote", "", w / 2 - 150, 250, 22, C_DIM, ph=h, box=(280, 160), visible=False),
        glyph(None, "btn_close", w - 40, h - 40, ph=h), area("quitBtnArea", w - 40, h - 40, 100, 100, ph=h)])


def spoils():
    drop = row("dropItem", 400, 90, [image("backimage", "row.png", 200, 45, (400, 90), ph=90, nine=16),
                                    text("name", "", 20, 45, 26, C_CREAM, ph=90, align="left"),
                                    text("number", "", 380, 45, 26, C_GOLD, ph=90, align="right")], bg=None)
    return root([N("layout", "Panel_1", size=[W, H], percentSize=[1, 1], anchor=[0, 0], touch=True, children=[
        image(None, "title_plate.png", 480, 1210, where="t"),
        text(None, "战利品", 480, 1210, 36, C_NIGHT, where="t"),
        text(None, "掉落", 250, 1110, 28, C_DIM, where="t"),
        text(None, "背包", 710, 1110, 28, C_DIM, where="t"),
        # The code stretches both lists by the window's extra height and sizes "listBack" to the list + 18.
        image("listBack", "panel_dark.png", 250, 1080, (440, 938), where="t", nine=20, anchor=(0.5, 1)),
        listview("droplist", 250, 1071, 420, 920, [drop], where="t", anchor=(0.5, 1)),
        image(None, "panel_dark.png", 710, 1080, (440, 938), where="t", nine=20, anchor=(0.5, 1)),
        listview("packagelist", 710, 1071, 420, 920, [], where="t", anchor=(0.5, 1)),
        text("capacity", "0/0", 820, 80, 26, C_GOLD, where="b"),
        glyph(None, "btn", 250, 80, where="b", children=[text(None, "关闭", 120, 44, 30, C_CREAM, ph=88)]),
        area("shutdownArea", 250, 80, 240, 88, where="b"),
        glyph(None, "btn_gold", 530, 80, where="b", children=[text(None, "全部拾取", 120, 44, 28, C_CREAM, ph=88)]),
        area("getallArea", 530, 80, 240, 88, where="b"),
    ])], bg="bg_panel.png")


def wild_tavern():
    h = 110
    item = item_row("listitem", 880, h, [
        image("nameback", "nameback.png", 170, h / 2, (300, 56), ph=h, nine=20),
        area("namebackArea", 170, h / 2, 300, 56, ph=h),
        text("name", "", 170, h / 2, 28, C_CREAM, ph=h),
        text("price", "", 600, h / 2, 26, C_GOLD, ph=h),
        image(None, "btn_info_normal.png", 810, h / 2, ph=h), area("infoBtnArea", 810, h / 2, 100, 100, ph=h)])
    head = row("listitem_0", 880, 60, [text(None, "愿意加入的英雄", 440, 30, 26, C_DIM, ph=60)], bg=None)
    return root([*header("荒野酒馆", "backBtnArea"), board_list("list", 1120, [head, item])])


def wild_tavern_pur():
    w, h = 680, 480
    return popup("Panel", w, h, [
        text("title", "", w / 2, 400, 32, C_GOLD, ph=h),
        text("text1", "", w / 2, 310, 26, C_CREAM, ph=h),
        text("text2", "", w / 2, 250, 26, C_CREAM, ph=h),
        button("sureBtn", w / 2 - 130, 100, "btn_gold", "购买", ph=h),
        button("quitBtn", w / 2 + 130, 100, "btn", "取消", ph=h)])


# ---------------------------------------------------------------- battle

def encounter():
    # The hero buttons take six places in two rows: the code puts hero 1, 3, 5 on the upper row at the x of
    # skillBtn2, skillBtn1 and the template, and hero 2, 4, 6 152 lower at the x of skillBtn5, skillBtn4 and
    # skillBtn3, so the markers below read left to right, top row first.
    # Each button shows its skill's short name inside the circle and its hero's name under it (in the 38 px
    # between the rows); a long press shows the whole skill in "skillTip".
    skill = N("button", "skillBtn", normal="skill_btn.png", size=[113, 114], anchor=[0, 0], pos=[603.5, 300], children=[
        N("layout", "skillBtnArea", size=[113, 114], anchor=[0, 0], touch=True, opacity=0),
        text("SkillText", "", 56.5, 57, 32, C_GOLD, ph=114),
        text("heroName", "", 56.5, -18, 24, C_CREAM, ph=114)])
    tip = image("skillTip", "panel_dark.png", 480, 600, (700, 130), where="b", nine=20, visible=False, children=[
        text("skillTipText", "", 350, 65, 28, C_CREAM, ph=130, box=(660, 110))])
    marker_x = {1: 423.5, 2: 243.5, 3: 603.5, 4: 423.5, 5: 243.5}
    slots = [pin(N("node", "skillBtn%d" % i, size=[113, 114], anchor=[0, 0]), marker_x[i], 300, 113, 114, "b")
             for i in range(1, 6)]
    floats = [bm("lifeDecreaseFlag", "-0", 760, 520, "damage.fnt", where="b", visible=False),
              bm("playermiss", "MISS", 760, 560, "miss.fnt", where="b", visible=False),
              bm("lifeRecoverFlag", "+0", 760, 600, "heal.fnt", where="b", visible=False),
              bm("monsterDecrease", "-0", 480, 980, "damage.fnt", where="c", visible=False),
              bm("monstermiss", "MISS", 480, 1020, "miss.fnt", where="c", visible=False)]
    return root([N("layout", "Panel_1", size=[W, H], percentSize=[1, 1], anchor=[0, 0], children=[
        # Pinned to the top; the code moves both down by half the extra height, centring them on taller screens.
        image("mask", "light.png", 480, 820, (560, 560), where="t", opacity=120),
        image("monster", "m110101.png", 480, 820, (360, 360), where="t"),
        text("monstername", "", 480, 1200, 36, C_GOLD, where="t"),
        text("monsterDes", "", 480, 1150, 24, C_DIM, where="t", box=(860, 40)),
        *loadbar("monsterLifeBar", 420, 1090, 640, 30, "bar_red.png", where="t", percent=100),
        text("monsterlife", "", 420, 1090, 24, C_CREAM, where="t"),
        N("button", "mskillBtn", normal="skill_btn_monster.png", size=[113, 114], anchor=[0.5, 0.5], pos=[840, 1090],
          margin={"top": 1280 - 1090 - 57}),
        *slots, skill,
        *loadbar("ourLifeBar", 480, 470, 760, 34, "bar_green.png", where="b", percent=100),
        text("ourLife", "", 480, 470, 26, C_CREAM, where="b"),
        N("checkbox", "autoBtn", box="check_off.png", check="check_on.png", anchor=[0.5, 0.5], pos=[110, 120],
          margin={"bottom": 84}, children=[text(None, "自动", 36, -24, 24, C_CREAM, ph=72)]),
        N("button", "breadBtn", normal="skill_btn.png", size=[113, 114], anchor=[0.5, 0.5], pos=[850, 130],
          margin={"bottom": 73},
          children=[image(None, "icon_food.png", 56.5, 57, (64, 64), ph=114),
                    text("breadText", "补给", 56.5, -24, 24, C_CREAM, ph=114)]),
        text("breadNum", "0", 900, 190, 26, C_GOLD, where="b"),
        text("Text_6", "探险队伍", 92, 510, 24, C_DIM, where="b", align="left"),
        *floats,
        # The result sits on a dark plate: the monster's picture behind it may be any colour.
        image("resultBack", "panel_dark.png", 480, 720, (480, 150), where="c", nine=20, visible=False),
        text("resultFlag", "", 480, 720, 80, C_GOLD, where="c", visible=False),
        tip,
    ])], bg="bg_battle.png")


# ---------------------------------------------------------------- write

LAYOUTS = {
    "loading/start.json": start, "loading/loading.json": loading_layout, "guid/guid.json": guid_layout,
    "jiemian/board.json": board, "jiemian/summary.json": summary, "jiemian/summaryWidth.json": summary_width,
    "manor/manor.json": manor, "manor/base.json": base, "manor/build.json": build, "manor/produce.json": produce,
    "jiemian/PurchaseBatch.json": purchase_batch, "manor/cangku.json": cangku, "jiemian/selldeny.json": selldeny,
    "manor/shop.json": shop, "manor/settings.json": settings, "jiemian/recoverAsk.json": recover_ask,
    "manor/hero.json": hero, "manor/heroUpdate.json": hero_update, "jiemian/recruitAsk.json": recruit_ask,
    "manor/talent.json": talent, "manor/achievement.json": achievement, "manor/rank.json": rank,
    "jiemian/paihangbangtanchuang.json": rank_name, "jiemian/sudden.json": sudden,
    "manor/crusadeTavern.json": crusade_tavern, "map/mapTitle.json": map_title,
    "map/enterChoice.json": question, "map/buildclear.json": build_clear, "map/goManor.json": go_manor,
    "map/xinxiyeqian.json": info_page, "map/package.json": package, "map/changjing.json": changjing,
    "map/cemetery.json": cemetery, "map/revival.json": revival, "map/spoils.json": spoils,
    "map/wildTarven.json": wild_tavern, "map/wildTarvenPur.json": wild_tavern_pur,
    "monster/encounter.json": encounter,
}
STAGE_TITLES = {"map_fqbj": "荒芜星野", "map_ttyhmxx": "铁锈环带", "map_hsbxxx": "翡翠沼星", "map_crhs": "赤潮荒原",
                "map_arsl": "暗影沙海"}


def main():
    written = []
    items = list(LAYOUTS.items()) + [("map/%s.json" % k, (lambda v=v: stage_title(v))) for k, v in
                                     STAGE_TITLES.items()]
    for rel, make in items:
        path = os.path.join(RES, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            json.dump(make(), f, ensure_ascii=False, indent=1)
            f.write("\n")
        written.append(rel)
    print("layouts: %d files" % len(written))


if __name__ == "__main__":
    main()
