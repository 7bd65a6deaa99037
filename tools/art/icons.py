#!/usr/bin/python3
"""Rasterises the colour icons of the game (items, buildings, heroes, monsters, the manor's buttons and a few
marks) from the Fluent Emoji Flat icon set (MIT), with rsvg-convert.

    /usr/bin/python3 tools/art/icons.py [ICON_SET_DIR]

ICON_SET_DIR is the installed npm package folder of @iconify-json/fluent-emoji-flat (default: the one that
tools/art/README.md installs under /tmp/art-npm). Icons of the data rows are named by the `img` column of
their table (item and role in piecemeal/, building and worker in manor/, monster in monster/); a row without
one gets <id>.png. The picture for a row comes from a word of its name when one matches,
else from the row's id, so a re-run after the data changes keeps the old rows' pictures.
"""

import csv
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RES = os.path.join(ROOT, "Resources")
DEFAULT_SET = "/tmp/art-npm/node_modules/@iconify-json/fluent-emoji-flat"

# Fixed pictures: file -> (emoji, size in px).
FIXED = {
    "jiemian/shenyinyou.png": ("speaker-high-volume", 72),
    "jiemian/yinyueguanbi.png": ("muted-speaker", 72),
    "jiemian/icon_gold.png": ("coin", 56),
    "jiemian/icon_food.png": ("battery", 56),
    "jiemian/icon_rmb.png": ("gem-stone", 56),
    "jiemian/icon_points.png": ("star", 56),
    "jiemian/icon_time.png": ("hourglass-done", 56),
    "jiemian/icon_worker.png": ("technologist", 56),
    "jiemian/icon_trophy.png": ("trophy", 96),
    "jiemian/icon_sudden.png": ("comet", 120),
    "guid/finger.png": ("backhand-index-pointing-up", 110),
    "manor/icon_alchemy.png": ("alembic", 150),
    "manor/icon_build.png": ("building-construction", 150),
    "manor/icon_warehouse.png": ("package", 150),
    "manor/icon_store.png": ("shopping-cart", 150),
    "manor/icon_produce.png": ("hammer-and-wrench", 150),
    "manor/icon_hero.png": ("man-superhero", 150),
    "manor/icon_settings.png": ("gear", 150),
    "manor/icon_collection.png": ("seedling", 110),
    "manor/icon_venture.png": ("rocket", 110),
    "manor/icon_achievement.png": ("trophy", 130),
    "manor/icon_talent.png": ("sparkles", 130),
    "manor/icon_rank.png": ("bar-chart", 130),
    "manor/icon_crusade.png": ("flying-saucer", 150),
    "manor/icon_carriage.png": ("satellite", 90),
    "manor/icon_cemetery.png": ("headstone", 130),
    "manor/icon_tavern.png": ("beer-mug", 130),
    "map/icon_package.png": ("backpack", 110),
    "map/icon_gohome.png": ("house", 110),
    "map/icon_bread.png": ("battery", 56),
}

ITEM_WORDS = [  # a word of the item's name -> emoji; more specific words first
    ("金币", "coin"), ("金属", "nut-and-bolt"), ("铸币", "coin"), ("星钻", "gem-stone"), ("积分", "star"),
    ("太空能量", "battery"), ("能量护盾", "shield"), ("回城", "house"), ("工具包", "toolbox"), ("修理", "wrench"),
    ("背包", "backpack"), ("货舱", "package"), ("运兵舰", "rocket"), ("运兵车", "articulated-lorry"),
    ("仓库", "package"), ("调度", "satellite-antenna"), ("雷达", "satellite-antenna"), ("急救", "adhesive-bandage"),
    ("针剂", "syringe"), ("药剂", "test-tube"), ("徽章", "sports-medal"), ("陨铁", "rock"), ("星尘", "sparkles"),
    ("虫甲", "lady-beetle"), ("晶核", "crystal-ball"), ("芯片", "floppy-disk"), ("钥匙", "old-key"),
    ("通行证", "ticket"), ("木", "wood"), ("麦", "sheaf-of-rice"), ("矿", "rock"), ("水", "droplet"),
    ("零件", "nut-and-bolt"), ("石", "rock"), ("砖", "brick"), ("铁", "chains"), ("齿轮", "gear"), ("燃料", "fuel-pump"),
    ("火", "fire"), ("药", "pill"), ("血", "drop-of-blood"), ("米", "sheaf-of-rice"), ("玉米", "ear-of-corn"),
    ("土豆", "potato"), ("萝卜", "carrot"), ("果", "red-apple"), ("鱼", "fish"), ("肉", "meat-on-bone"),
    ("蛋", "egg"), ("酒", "bottle-with-popping-cork"), ("草", "herb"), ("种子", "seedling"), ("布", "thread"),
    ("剑", "crossed-swords"), ("刀", "dagger"), ("盾", "shield"), ("弓", "bow-and-arrow"), ("斧", "axe"),
    ("锤", "hammer"), ("磁", "magnet"), ("卷轴", "scroll"), ("书", "books"), ("地图", "world-map"),
    ("灯", "light-bulb"), ("电", "high-voltage"), ("宝箱", "package"), ("袋", "money-bag"), ("星", "glowing-star"),
]
ITEM_POOL = ["wood", "rock", "brick", "chains", "nut-and-bolt", "gear", "battery", "light-bulb", "test-tube",
             "magnet", "crystal-ball", "scroll", "sheaf-of-rice", "ear-of-corn", "potato", "carrot", "red-apple",
             "grapes", "fish", "meat-on-bone", "cheese-wedge", "egg", "honey-pot", "mushroom", "herb", "droplet",
             "fire", "snowflake", "pill", "shield", "crossed-swords", "bow-and-arrow", "axe", "hammer", "wrench",
             "old-key", "gem-stone", "coin", "money-bag", "package", "thread", "books", "world-map", "comet",
             "satellite", "glowing-star", "ringed-planet", "fuel-pump", "magic-wand", "dagger"]
BUILDING_WORDS = [("伐木", "wood"), ("农田", "sheaf-of-rice"), ("净水", "potable-water"), ("宿舍", "house-with-garden"),
                  ("熔炉", "fire"), ("矿场", "pick"), ("能量", "high-voltage"), ("装配", "gear"),
                  ("调度", "satellite-antenna"), ("农", "sheaf-of-rice"), ("矿", "pick"), ("木", "wood"),
                  ("工", "factory"), ("仓", "package"), ("屋", "house"), ("塔", "tokyo-tower"), ("医", "hospital"),
                  ("市", "convenience-store"), ("店", "convenience-store")]
ROLE_WORDS = [("新兵", "astronaut"), ("精英突击", "man-superhero"), ("突击", "guard"), ("暗影游骑", "ninja-dark"),
              ("游骑", "ninja"), ("侦察", "detective"), ("医疗", "health-worker"), ("医师", "woman-health-worker"),
              ("医圣", "man-mage"), ("爆破", "man-firefighter"), ("重炮", "man-factory-worker"),
              ("守望", "man-elf"), ("猎手", "woman-elf"), ("指挥官", "man-pilot"), ("之王", "prince")]
BUILDING_POOL = ["house-with-garden", "factory", "office-building", "hospital", "classical-building", "hut",
                 "stadium", "castle", "tent", "school", "convenience-store", "department-store", "post-office",
                 "bank", "hotel", "love-hotel", "tokyo-tower", "satellite-antenna", "house", "derelict-house"]
HERO_POOL = ["man-superhero", "woman-superhero", "man-mage", "woman-mage", "ninja", "man-elf", "woman-elf",
             "astronaut", "man-pilot", "woman-pilot", "man-scientist", "woman-scientist", "man-technologist",
             "woman-technologist", "man-mechanic", "woman-mechanic", "guard", "detective", "man-fairy",
             "woman-fairy", "man-genie", "woman-genie", "farmer", "cook", "man-firefighter", "woman-firefighter"]
MONSTER_POOL = ["alien-monster", "alien", "robot", "ghost", "dragon", "spider", "scorpion", "octopus", "crab",
                "skull", "ogre", "goblin", "man-zombie", "bat", "wolf", "t-rex", "sauropod", "lizard", "snake",
                "shark", "troll", "man-vampire", "woman-vampire", "flying-saucer", "dragon-face", "squid",
                "mosquito", "lady-beetle", "cockroach", "boar", "gorilla", "owl", "eagle", "jack-o-lantern",
                "clown-face", "ogre", "goblin", "mammoth", "bison"]
MONSTER_WORDS = [("游荡者", "alien"), ("拾荒兽", "wolf"), ("掠食者", "t-rex"), ("巢穴守卫", "robot"),
                 ("巢穴领主", "ogre"), ("虫卫", "scorpion"), ("虫后", "spider"), ("虫母", "octopus"),
                 ("霸主", "dragon"), ("行者", "ghost"), ("吞噬者", "shark"),
                 ("龙", "dragon"), ("蛛", "spider"), ("机器", "robot"), ("外星", "alien"), ("怪", "alien-monster")]
# Each stage's monsters share their kinds' pictures; a hue turn by the stage word tells the stages apart.
STAGE_HUES = ["荒芜", "铁锈", "翡翠", "赤潮", "暗影", "冰晶", "风暴", "熔火", "幽蓝", "虚空", "腐化", "星海"]


def hue_turn(path, steps):
    """Turns the picture's hue by steps x 30 degrees, keeping its transparency."""
    if steps <= 0:
        return
    from PIL import Image

    img = Image.open(path).convert("RGBA")
    alpha = img.getchannel("A")
    h, sat, v = img.convert("RGB").convert("HSV").split()
    h = h.point(lambda x: (x + steps * 256 // 12) % 256)
    out = Image.merge("HSV", (h, sat, v)).convert("RGB")
    out.putalpha(alpha)
    out.save(path, optimize=True)



class IconSet:
    def __init__(self, folder):
        with open(os.path.join(folder, "icons.json"), encoding="utf-8") as f:
            data = json.load(f)
        self.icons = data["icons"]
        self.aliases = data.get("aliases", {})
        self.size = (data.get("width", 16), data.get("height", 16))

    def svg(self, name):
        while name not in self.icons and name in self.aliases:
            name = self.aliases[name]["parent"]
        icon = self.icons[name]
        w, h = icon.get("width", self.size[0]), icon.get("height", self.size[1])
        return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d" width="%d" height="%d">%s</svg>'
                % (w, h, w, h, icon["body"]))

    def has(self, name):
        return name in self.icons or name in self.aliases

    def render(self, name, rel, size, absolute=False):
        path = rel if absolute else os.path.join(RES, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
            f.write(self.svg(name))
            tmp = f.name
        try:
            subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", path, tmp], check=True)
        finally:
            os.unlink(tmp)


def read_rows(table):
    path = os.path.join(RES, "sql", table + ".csv")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8-sig", newline="") as f:
        return list(csv.DictReader(f))


def pick(name, ident, words, pool, icons):
    for word, emoji in words:
        if word in (name or "") and icons.has(emoji):
            return emoji
    usable = [e for e in pool if icons.has(e)]
    return usable[ident % len(usable)]


def as_int(text):
    try:
        return int(float(text))
    except (TypeError, ValueError):
        return 0


def id_column(rows, preferred):
    if not rows:
        return preferred
    keys = list(rows[0].keys())
    return preferred if preferred in keys else keys[0]


# Where each table's pictures go (a folder that the game searches), its preferred id column, word list and pool.
TABLES = [
    ("item", "iid", "piecemeal", ITEM_WORDS, ITEM_POOL, 96),
    ("building", "bid", "manor", BUILDING_WORDS, BUILDING_POOL, 160),
    ("worker", "wid", "manor", [("农", "farmer"), ("伐木", "wood"), ("矿", "pick"), ("技师", "technologist"),
                                ("冶炼", "fire"), ("装配", "man-mechanic"), ("厨", "cook")], HERO_POOL, 128),
    ("role", "rid", "piecemeal", ROLE_WORDS, HERO_POOL, 160),
    ("monster", "mid", "monster", MONSTER_WORDS, MONSTER_POOL, 360),
]

# Build-layer tile set of the map, by offset (field `img` (o + 1) / 2 - 1): portal, cemetery, camp (also the
# finished shelter), star gate, tower, store, tavern, rift, nest, hive, gate keeper, exit; spares after that.
FIELD_TILES = ["cyclone", "headstone", "tent", "ringed-planet", "tokyo-tower", "convenience-store", "beer-mug",
               "hole", "spider-web", "lady-beetle", "ogre", "door", "castle", "hut", "stadium",
               "classical-building", "factory", "satellite-antenna", "volcano", "mountain", "camping",
               "fountain", "milky-way", "comet", "crystal-ball", "old-key", "package", "gem-stone", "skull"]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content import BUILD_COUNT as FIELD_TILE_COUNT, TILE  # noqa: E402  (the map's build tile set)


def picture_name(img, ident):
    """The file a row's `img` names, kept inside its folder."""
    img = os.path.basename((img or "").strip()) or "%d.png" % ident
    return img if img.lower().endswith(".png") else img + ".png"


def build_tiles(icons):
    from PIL import Image, ImageDraw

    # A name missing from the set falls back to the portal, so the offsets never shift.
    names = [n if icons.has(n) else FIELD_TILES[0] for n in FIELD_TILES]
    sheet = Image.new("RGBA", (TILE * 6, TILE * ((FIELD_TILE_COUNT + 5) // 6)), (0, 0, 0, 0))
    with tempfile.TemporaryDirectory() as tmp:
        for i in range(FIELD_TILE_COUNT):
            icons.render(names[i % len(names)], os.path.join(tmp, "t.png"), 92, absolute=True)
            tile = Image.new("RGBA", (TILE, TILE), (0, 0, 0, 0))
            ImageDraw.Draw(tile).ellipse([14, 84, 102, 108], fill=(24, 27, 42, 130))
            pic = Image.open(os.path.join(tmp, "t.png")).convert("RGBA")
            tile.alpha_composite(pic, (12, 8))
            sheet.paste(tile, ((i % 6) * TILE, (i // 6) * TILE))
    sheet.save(os.path.join(RES, "map", "tiles_build.png"), optimize=True)


def tip_at_top_centre(path):
    """Moves the pointing finger so its tip is the picture's top centre, where the tutorial anchors it."""
    from PIL import Image

    img = Image.open(path).convert("RGBA")
    alpha = img.getchannel("A")
    w, h = img.size
    for y in range(h):
        xs = [x for x in range(w) if alpha.getpixel((x, y)) > 128]
        if xs:
            tip_x, tip_y = (min(xs) + max(xs)) // 2, y
            break
    else:
        return
    width = w + 2 * abs(w // 2 - tip_x)  # wide enough that nothing of the hand is cut
    out = Image.new("RGBA", (width, h - tip_y), (0, 0, 0, 0))
    out.alpha_composite(img, (width // 2 - tip_x, 0), (0, tip_y))
    out.save(path, optimize=True)


def main():
    icons = IconSet(sys.argv[1] if len(sys.argv) > 1 else DEFAULT_SET)
    for rel, (emoji, size) in FIXED.items():
        icons.render(emoji, rel, size)
    tip_at_top_centre(os.path.join(RES, "guid", "finger.png"))
    build_tiles(icons)

    made = {}
    for table, key, folder, words, pool, size in TABLES:
        rows = read_rows(table)
        col = id_column(rows, key)
        seen = set()
        for row in rows:
            ident = as_int(row.get(col))
            if ident <= 0:
                continue
            name = picture_name(row.get("img"), ident)
            if name in seen:  # several rows may share one picture (a building's levels)
                continue
            seen.add(name)
            rel = "%s/%s" % (folder, name)
            icons.render(pick(row.get("name"), ident, words, pool, icons), rel, size)
            if table == "monster":
                hue_turn(os.path.join(RES, rel), next((i for i, w in enumerate(STAGE_HUES)
                                                       if (row.get("name") or "").startswith(w)), 0))
        made[table] = len(seen)
    print("icons:", ", ".join("%s %d" % kv for kv in made.items()))


if __name__ == "__main__":
    main()
