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

ITEM_WORDS = [  # a word of the item's name -> emoji
    ("金币", "coin"), ("金", "coin"), ("钻", "gem-stone"), ("晶", "gem-stone"), ("点", "star"),
    ("能量", "battery"), ("电", "high-voltage"), ("木", "wood"), ("石", "rock"), ("砖", "brick"), ("铁", "chains"),
    ("钢", "nut-and-bolt"), ("齿轮", "gear"), ("零件", "nut-and-bolt"), ("矿", "pick"), ("燃料", "fuel-pump"),
    ("油", "oil-drum"), ("水", "droplet"), ("冰", "snowflake"), ("火", "fire"), ("药", "pill"), ("血", "drop-of-blood"),
    ("绷带", "adhesive-bandage"), ("针", "syringe"), ("麦", "sheaf-of-rice"), ("米", "sheaf-of-rice"),
    ("玉米", "ear-of-corn"), ("土豆", "potato"), ("萝卜", "carrot"), ("果", "red-apple"), ("葡萄", "grapes"),
    ("鱼", "fish"), ("肉", "meat-on-bone"), ("鸡", "poultry-leg"), ("奶", "cheese-wedge"), ("蛋", "egg"),
    ("蜜", "honey-pot"), ("酒", "bottle-with-popping-cork"), ("饮", "tropical-drink"), ("菇", "mushroom"),
    ("草", "herb"), ("种子", "seedling"), ("布", "thread"), ("线", "thread"), ("皮", "coat"), ("剑", "crossed-swords"),
    ("刀", "dagger"), ("盾", "shield"), ("弓", "bow-and-arrow"), ("箭", "bow-and-arrow"), ("斧", "axe"),
    ("锤", "hammer"), ("扳手", "wrench"), ("磁", "magnet"), ("钥匙", "old-key"), ("卷轴", "scroll"), ("书", "books"),
    ("地图", "world-map"), ("回城", "house"), ("传送", "cyclone"), ("灯", "light-bulb"), ("电池", "battery"),
    ("芯片", "floppy-disk"), ("宝箱", "package"), ("箱", "package"), ("袋", "money-bag"), ("车", "satellite"),
    ("药水", "test-tube"), ("魔", "magic-wand"), ("水晶", "crystal-ball"), ("星", "glowing-star"), ("太空", "ringed-planet"),
]
ITEM_POOL = ["wood", "rock", "brick", "chains", "nut-and-bolt", "gear", "battery", "light-bulb", "test-tube",
             "magnet", "crystal-ball", "scroll", "sheaf-of-rice", "ear-of-corn", "potato", "carrot", "red-apple",
             "grapes", "fish", "meat-on-bone", "cheese-wedge", "egg", "honey-pot", "mushroom", "herb", "droplet",
             "fire", "snowflake", "pill", "shield", "crossed-swords", "bow-and-arrow", "axe", "hammer", "wrench",
             "old-key", "gem-stone", "coin", "money-bag", "package", "thread", "books", "world-map", "comet",
             "satellite", "glowing-star", "ringed-planet", "fuel-pump", "magic-wand", "dagger"]
BUILDING_WORDS = [("农", "sheaf-of-rice"), ("田", "sheaf-of-rice"), ("矿", "pick"), ("伐", "wood"), ("木", "wood"),
                  ("石", "rock"), ("工", "factory"), ("厂", "factory"), ("仓", "package"), ("屋", "house"),
                  ("房", "house"), ("塔", "tokyo-tower"), ("研究", "microscope"), ("实验", "test-tube"),
                  ("炼", "alembic"), ("电", "high-voltage"), ("能", "battery"), ("酒", "beer-mug"), ("牧", "cow-face"),
                  ("渔", "fish"), ("医", "hospital"), ("学", "school"), ("市", "convenience-store"), ("店", "convenience-store")]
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
                "clown-face", "japanese-ogre", "japanese-goblin", "mammoth", "bison"]
MONSTER_WORDS = [("龙", "dragon"), ("蛛", "spider"), ("蝎", "scorpion"), ("章鱼", "octopus"), ("蟹", "crab"),
                 ("骷髅", "skull"), ("骨", "skull"), ("鬼", "ghost"), ("机器", "robot"), ("机械", "robot"),
                 ("外星", "alien"), ("僵尸", "man-zombie"), ("蝙蝠", "bat"), ("狼", "wolf"), ("蛇", "snake"),
                 ("鲨", "shark"), ("蜥", "lizard"), ("蚊", "mosquito"), ("虫", "lady-beetle"), ("猪", "boar"),
                 ("猩", "gorilla"), ("鹰", "eagle"), ("枭", "owl"), ("象", "mammoth"), ("牛", "bison"),
                 ("飞碟", "flying-saucer"), ("怪", "alien-monster"), ("兽", "t-rex")]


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
    ("role", "rid", "piecemeal", [], HERO_POOL, 160),
    ("monster", "mid", "monster", MONSTER_WORDS, MONSTER_POOL, 360),
]

# Build-layer tile set of the map, by offset (field `img` (o + 1) / 2 - 1): portal, cemetery, camp (also the
# finished shelter), star gate, tower, store, tavern, rift, nest, hive, gate keeper, exit; spares after that.
FIELD_TILES = ["cyclone", "headstone", "tent", "ringed-planet", "tokyo-tower", "convenience-store", "beer-mug",
               "hole", "spider-web", "lady-beetle", "japanese-ogre", "door", "castle", "hut", "stadium",
               "classical-building", "factory", "satellite-antenna", "volcano", "mountain", "camping",
               "fountain", "milky-way", "comet", "crystal-ball", "old-key", "package", "gem-stone", "skull"]
FIELD_TILE_COUNT = 29  # first id 25, so the set ends at 53 and the flag tile can be id 54
TILE = 116


def picture_name(img, ident):
    """The file a row's `img` names, kept inside its folder."""
    img = os.path.basename((img or "").strip()) or "%d.png" % ident
    return img if img.lower().endswith(".png") else img + ".png"


def build_tiles(icons):
    from PIL import Image, ImageDraw

    names = [n for n in FIELD_TILES if icons.has(n)]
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


def main():
    icons = IconSet(sys.argv[1] if len(sys.argv) > 1 else DEFAULT_SET)
    for rel, (emoji, size) in FIXED.items():
        icons.render(emoji, rel, size)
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
            icons.render(pick(row.get("name"), ident, words, pool, icons), "%s/%s" % (folder, name), size)
        made[table] = len(seen)
    print("icons:", ", ".join("%s %d" % kv for kv in made.items()))


if __name__ == "__main__":
    main()
