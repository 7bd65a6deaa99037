#!/usr/bin/python3
"""Writes the text assets of the game: the expedition map "map/map.tmx" with its four named layers, the boot's
texture list "pic.plist", the particle files, the bitmap-font descriptors and "mapFidReinterpret.plist".

    /usr/bin/python3 tools/art/content.py
"""

import os
import sys
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from palette import CREAM, GOLD, GREEN, RED, SKY, SLATE, TEAL, hex_of  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RES = os.path.join(ROOT, "Resources")

TILE = 116
FOG = 232
# Tile sets by first id: the build set ends at 53 so that the flag pennant is id 54, which the map puts on the
# flag layer by number.
BACK_FIRST, BACK_COUNT = 1, 24
BUILD_FIRST, BUILD_COUNT = 25, 29
FLAG_FIRST, FLAG_COUNT = 54, 1
FOG_FIRST, FOG_COUNT = 55, 51


def write(rel, text):
    path = os.path.join(RES, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def plist(body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n%s\n</plist>\n' % body)


def plist_value(v, indent="    "):
    if isinstance(v, bool):
        return indent + ("<true/>" if v else "<false/>")
    if isinstance(v, int):
        return indent + "<integer>%d</integer>" % v
    if isinstance(v, float):
        return indent + "<real>%g</real>" % v
    if isinstance(v, str):
        return indent + "<string>%s</string>" % escape(v)
    if isinstance(v, list):
        return "%s<array>\n%s\n%s</array>" % (indent, "\n".join(plist_value(x, indent + "    ") for x in v), indent)
    if isinstance(v, dict):
        items = []
        for k, x in v.items():
            items.append("%s    <key>%s</key>\n%s" % (indent, escape(k), plist_value(x, indent + "    ")))
        return "%s<dict>\n%s\n%s</dict>" % (indent, "\n".join(items), indent)
    raise TypeError(v)


# ---------------------------------------------------------------- map

def tmx():
    w, h = 10, 10

    def csv_rows(cell):
        return "\n" + ",\n".join(",".join(str(cell(c, r)) for c in range(w)) for r in range(h)) + "\n"

    def tileset(first, name, tw, count, cols, image, iw, ih):
        return ('  <tileset firstgid="%d" name="%s" tilewidth="%d" tileheight="%d" tilecount="%d" columns="%d">\n'
                '    <image source="%s" width="%d" height="%d"/>\n  </tileset>\n'
                % (first, name, tw, tw, count, cols, image, iw, ih))

    def layer(name, cell):
        return ('  <layer name="%s" width="%d" height="%d" visible="1" opacity="1">\n'
                '    <data encoding="csv">%s    </data>\n  </layer>\n' % (name, w, h, csv_rows(cell)))

    # The sample cells show each layer's own tile set (the game resizes and clears the layers per stage).
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.0" orientation="orthogonal" renderorder="right-down" width="%d" height="%d" '
            'tilewidth="%d" tileheight="%d">\n' % (w, h, TILE, TILE))
    text += tileset(BACK_FIRST, "back", TILE, BACK_COUNT, 6, "tiles_back.png", TILE * 6, TILE * 4)
    text += tileset(BUILD_FIRST, "build", TILE, BUILD_COUNT, 6, "tiles_build.png", TILE * 6, TILE * 5)
    text += tileset(FLAG_FIRST, "flag", TILE, FLAG_COUNT, 1, "tiles_flag.png", TILE, TILE)
    text += tileset(FOG_FIRST, "fog", FOG, FOG_COUNT, 10, "tiles_fog.png", FOG * 10, FOG * 6)
    text += layer("backLayer", lambda c, r: BACK_FIRST + (c + r) % 2)
    text += layer("buildLayer", lambda c, r: BUILD_FIRST if (c, r) == (0, h - 1) else 0)
    text += layer("fogLayer", lambda c, r: FOG_FIRST if c >= w // 2 else 0)
    text += layer("flagLayer", lambda c, r: FLAG_FIRST if (c, r) == (0, h - 1) else 0)
    text += "</map>\n"
    write("map/map.tmx", text)
    # Read with the map and kept; nothing looks inside.
    write("map/mapFidReinterpret.plist", plist(plist_value({"version": 1}, "")))


# ---------------------------------------------------------------- boot texture list

PIC_LIST = [
    "jiemian/panel.png", "jiemian/panel_dark.png", "jiemian/row.png", "jiemian/row_wide.png", "jiemian/nameback.png",
    "jiemian/btn_normal.png", "jiemian/btn_pressed.png", "jiemian/btn_gold_normal.png", "jiemian/btn_back_normal.png",
    "jiemian/btn_plus_normal.png", "jiemian/btn_minus_normal.png", "jiemian/btn_info_normal.png",
    "jiemian/bar_back.png", "jiemian/bar_gold.png", "jiemian/bar_green.png", "jiemian/newdot.png",
    "jiemian/star_on.png", "jiemian/star_off.png", "jiemian/xinxilanbeijing.png", "jiemian/bg_space.png",
    "jiemian/bg_panel.png", "manor/icon_alchemy.png", "manor/icon_build.png", "manor/icon_warehouse.png",
    "manor/icon_store.png", "manor/icon_produce.png", "manor/icon_hero.png", "manor/icon_settings.png",
    "loading/loading-nei.png", "loading/loading-wai.png",
]


def pic_plist():
    # Bare names, as the layouts name them, so the textures loaded at boot are the ones the screens ask for.
    write("pic.plist", plist(plist_value([os.path.basename(n) for n in PIC_LIST], "")))


# ---------------------------------------------------------------- particles (paticles/)

def rgba_hex(rgb, a):
    return hex_of(rgb) + "%02x" % a


PARTICLES = {
    # Touch trail: a short puff of cream sparks where the finger lands.
    "quiltouch": dict(image="spark.png", capacity=24, duration=0.25, life=0.4, lifeVar=0.1, speed=90.0,
                      speedVar=40.0, angle=90.0, angleVar=180.0, startSize=18.0, startSizeVar=6.0, endSize=2.0,
                      startColor=rgba_hex(CREAM, 255), endColor=rgba_hex(GOLD, 0), additive=True),
    # Slow drifting motes behind every panel; the screens widen the variance to the window.
    "quilbackparticle": dict(image="dot.png", capacity=60, life=5.0, lifeVar=2.0, speed=14.0, speedVar=8.0,
                             angle=90.0, angleVar=30.0, posVarX=480.0, posVarY=640.0, startSize=10.0,
                             startSizeVar=6.0, endSize=4.0, startColor=rgba_hex(CREAM, 150),
                             endColor=rgba_hex(SKY, 0), additive=True),
    "background": dict(image="star.png", capacity=40, life=4.0, lifeVar=1.5, speed=10.0, speedVar=6.0,
                       angle=90.0, angleVar=40.0, posVarX=480.0, posVarY=640.0, startSize=14.0, startSizeVar=8.0,
                       endSize=6.0, startSpin=0.0, endSpin=180.0, startColor=rgba_hex(CREAM, 170),
                       endColor=rgba_hex(GOLD, 0), additive=True),
    # Gathering by hand: a burst of leaves and sparks.
    "building_click": dict(image="spark.png", capacity=40, duration=0.3, life=0.7, lifeVar=0.2, speed=220.0,
                           speedVar=80.0, angle=90.0, angleVar=70.0, gravityY=-300.0, startSize=26.0,
                           startSizeVar=8.0, endSize=6.0, startColor=rgba_hex(GREEN, 255),
                           endColor=rgba_hex(GOLD, 0), additive=True),
    # Battle: heal glow, attack trails, impact bursts and blood.
    "bloodadd": dict(image="dot.png", capacity=50, duration=0.6, life=0.8, lifeVar=0.2, speed=80.0, speedVar=30.0,
                     angle=90.0, angleVar=25.0, posVarX=60.0, posVarY=10.0, startSize=24.0, startSizeVar=8.0,
                     endSize=4.0, startColor=rgba_hex(GREEN, 255), endColor=rgba_hex(CREAM, 0), additive=True),
    "wofanggongji": dict(image="spark.png", capacity=60, duration=0.35, life=0.35, lifeVar=0.1, speed=900.0,
                         speedVar=120.0, angle=90.0, angleVar=6.0, startSize=30.0, startSizeVar=8.0, endSize=8.0,
                         startColor=rgba_hex(GOLD, 255), endColor=rgba_hex(CREAM, 0), additive=True),
    "difanggongji": dict(image="spark.png", capacity=60, duration=0.35, life=0.35, lifeVar=0.1, speed=900.0,
                         speedVar=120.0, angle=90.0, angleVar=6.0, startSize=30.0, startSizeVar=8.0, endSize=8.0,
                         startColor=rgba_hex(RED, 255), endColor=rgba_hex(GOLD, 0), additive=True),
    "wofangzhakai": dict(image="star.png", capacity=50, duration=0.15, life=0.5, lifeVar=0.15, speed=320.0,
                         speedVar=120.0, angle=90.0, angleVar=180.0, startSize=28.0, startSizeVar=10.0,
                         endSize=4.0, startSpin=0.0, endSpin=270.0, startColor=rgba_hex(GOLD, 255),
                         endColor=rgba_hex(RED, 0), additive=True),
    "direnzhakai": dict(image="star.png", capacity=50, duration=0.15, life=0.5, lifeVar=0.15, speed=320.0,
                        speedVar=120.0, angle=90.0, angleVar=180.0, startSize=28.0, startSizeVar=10.0,
                        endSize=4.0, startSpin=0.0, endSpin=270.0, startColor=rgba_hex(TEAL, 255),
                        endColor=rgba_hex(CREAM, 0), additive=True),
    "blood1": dict(image="blood.png", capacity=40, duration=0.2, life=0.7, lifeVar=0.2, speed=300.0,
                   speedVar=100.0, angle=90.0, angleVar=60.0, gravityY=-900.0, startSize=16.0, startSizeVar=6.0,
                   endSize=6.0, startColor=rgba_hex(RED, 255), endColor=rgba_hex(RED, 0)),
}


def particles():
    for name, keys in PARTICLES.items():
        write("paticles/%s.plist" % name, plist(plist_value(keys, "")))


# ---------------------------------------------------------------- bitmap-font descriptors (in jiemian/)

FONTS = {
    "weiruanyahei": (28, CREAM),  # the tips' label
    "title": (40, CREAM),
    "text": (26, CREAM),
    "text_dark": (26, SLATE),
    "number": (30, GOLD),
    "damage": (44, RED),
    "heal": (44, GREEN),
    "miss": (40, SKY),
}


def fonts():
    for name, (size, colour) in FONTS.items():
        write("jiemian/%s.fnt" % name, "info size=%d color=%s font=fonts/wqy-microhei.ttc\n" % (size, hex_of(colour)))


def main():
    tmx()
    pic_plist()
    particles()
    fonts()


if __name__ == "__main__":
    main()
