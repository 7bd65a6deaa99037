"""Every asset that the game names exists: the files that the code, the layouts, the property lists, the
bitmap-font descriptors, the tiled map and the data tables' picture columns name resolve the way the game
resolves them (each search folder in order, then the resource root; a ".csb" is the ".json" of that name).
Layout and timeline files are also checked for being well-formed, and every timeline track names a node."""

import json
import os
import re
import xml.parsers.expat

SEARCH_PATHS = ["jiemian", "map", "monster", "loading", "manor", "guid", "paticles", "sound", "piecemeal"]
ASSET_EXT = ("png", "csb", "plist", "fnt", "tmx", "MP3", "mp3", "wav", "ttc", "ttf")
# A quoted literal in the code that ends with one of the asset extensions; formats ("%s.png") are skipped.
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*\.(?:%s))"' % "|".join(ASSET_EXT))
# Keys of a layout node whose value is a file, and keys of a particle file that are.
NODE_FILE_KEYS = ("image", "bgImage", "normal", "pressed", "disabled", "bar", "progressBar", "ball", "box",
                  "check", "file", "fnt", "font", "titleFont")
PARTICLE_FILE_KEYS = ("image",)
# Tables whose `img` column names a picture, and the folder the game looks in first.
PICTURE_COLUMNS = [("monster", "img"), ("item", "img"), ("role", "img"), ("building", "img"), ("worker", "img")]


class Resolver:
    def __init__(self, resources):
        self.resources = resources

    def find(self, name, near=None):
        """The path that the name resolves to, or None. `near` is a folder tried first (a map's tile images)."""
        if not name or name.startswith("/") or ".." in name.split("/"):
            return None
        if name.endswith(".csb"):
            name = name[:-4] + ".json"
        bases = ([near] if near else []) + [os.path.join(self.resources, p) for p in SEARCH_PATHS] + [self.resources]
        for base in bases:
            path = os.path.join(base, name)
            if os.path.isfile(path):
                return path
        return None


def _where(text, needle, start=0):
    """Line and column (1-based) of the first occurrence of needle in text, or (0, 0)."""
    i = text.find(needle, start)
    if i < 0:
        return 0, 0
    return text.count("\n", 0, i) + 1, i - (text.rfind("\n", 0, i) + 1) + 1


def _missing(report, resolver, path, text, name, what, near=None, seen=None):
    """Reports a name that does not resolve, at its next occurrence in the text (seen: name -> last offset)."""
    needle = '"%s"' % name
    start = 0
    if seen is not None:
        start = text.find(needle, seen.get(name, -1) + 1) if text else -1
        if start >= 0:
            seen[name] = start
        else:
            start = 0
    if resolver.find(name, near) is None:
        line, column = _where(text, needle, start) if text else (0, 0)
        if line == 0 and text:
            line, column = _where(text, name)
        report.error(path, line, column, "%s names %s, which no search folder has" % (what, name))


def check_code(content, report, resolver):
    for path, text in content.sources():
        for m in LITERAL.finditer(text):
            name = m.group(1)
            if "%" in name or "\\" in name or name.startswith("."):
                continue
            if resolver.find(name) is None:
                line, column = _where(text, m.group(0), m.start())
                report.error(path, line, column, "the code names %s, which no search folder has" % name)


def _walk(node, names):
    if not isinstance(node, dict):
        return
    names.append(node)
    for child in node.get("children", []) or []:
        _walk(child, names)


def _find_path(node, path):
    """Depth-first lookup of a track's node path below node, as the timeline does."""
    current = node
    for part in [p for p in path.split("/") if p]:
        found = None
        stack = list(reversed(current.get("children", []) or []))
        while stack:
            n = stack.pop()
            if not isinstance(n, dict):
                continue
            if n.get("name") == part:
                found = n
                break
            stack.extend(reversed(n.get("children", []) or []))
        if found is None:
            return None
        current = found
    return current


KINDS = {"node", "layout", "text", "bmfont", "image", "button", "slider", "checkbox", "textfield", "scrollview",
         "listview", "loadingbar", "progress", "sprite", "particle", "project"}
PAIRS = ("size", "pos", "anchor", "innerSize", "areaSize")
PERCENT_PAIRS = ("percentPos", "percentSize")
COLOURS = ("color", "bgColor", "titleColor", "placeholderColor")
COLOUR = re.compile(r"^#[0-9a-fA-F]{6}$")


def _number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def _shape_problems(node):
    """What the layout loader would refuse in one node: an unknown kind, a malformed pair or colour."""
    problems = []
    kind = node.get("kind", "node")
    if kind not in KINDS:
        problems.append("unknown kind %r" % kind)
    for key in PAIRS + PERCENT_PAIRS:
        if key in node:
            v = node[key]
            ok_item = (lambda x: _number(x) or x is None) if key in PERCENT_PAIRS else _number
            if not (isinstance(v, list) and len(v) == 2 and all(ok_item(x) for x in v)):
                problems.append("%s must be [a, b] numbers" % key)
    for key in COLOURS:
        if key in node and not (isinstance(node[key], str) and COLOUR.match(node[key])):
            problems.append("%s must be # and six hexadecimal digits" % key)
    if "children" in node and not isinstance(node["children"], list):
        problems.append("children must be an array")
    return problems


def check_layout(path, report, resolver):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    try:
        tree = json.loads(text)
    except ValueError as e:
        line = getattr(e, "lineno", 0)
        column = getattr(e, "colno", 0)
        report.error(path, line, column, "the layout is not well-formed JSON: %s" % getattr(e, "msg", e))
        return
    if not isinstance(tree, dict):
        report.error(path, 1, 1, "a layout file holds one node object")
        return
    nodes = []
    _walk(tree, nodes)
    seen = {}
    for node in nodes:
        for problem in _shape_problems(node):
            label = node.get("name") or node.get("kind", "node")
            line, column = _where(text, '"name": "%s"' % label) if node.get("name") else (0, 0)
            report.error(path, line, column, "the layout's node %s: %s" % (label, problem))
        for key in NODE_FILE_KEYS:
            value = node.get(key)
            if isinstance(value, str) and value:
                what = "the layout (%s of %s)" % (key, node.get("name") or node.get("kind", "node"))
                _missing(report, resolver, path, text, value, what, seen=seen)
    timeline = tree.get("timeline")
    if isinstance(timeline, dict):
        for track in timeline.get("tracks", []) or []:
            target = track.get("node", "") if isinstance(track, dict) else None
            if not isinstance(target, str) or _find_path(tree, target) is None:
                line, column = _where(text, '"node": "%s"' % target)
                report.error(path, line, column, "the timeline animates %s, which the layout lacks" % target)


class _Plist:
    """A small property-list reader that keeps the line of every string value."""

    def __init__(self, path):
        self.strings = []  # (key or None, value, line, column)
        self.root = None
        parser = xml.parsers.expat.ParserCreate()
        stack, state = [], {"text": None, "key": None, "line": 0, "col": 0}

        def start(tag, _attrs):
            if tag in ("dict", "array"):
                stack.append(tag)
                if self.root is None:
                    self.root = tag
            if tag in ("key", "string"):
                state["text"] = ""
                state["line"], state["col"] = parser.CurrentLineNumber, parser.CurrentColumnNumber + 1

        def data(chars):
            if state["text"] is not None:
                state["text"] += chars

        def end(tag):
            if tag in ("dict", "array"):
                stack.pop()
            elif tag == "key":
                state["key"] = state["text"]
                state["text"] = None
            elif tag == "string":
                key = state["key"] if stack and stack[-1] == "dict" else None
                self.strings.append((key, state["text"], state["line"], state["col"], len(stack)))
                state["text"] = None

        parser.StartElementHandler = start
        parser.EndElementHandler = end
        parser.CharacterDataHandler = data
        with open(path, "rb") as f:
            parser.Parse(f.read(), True)


def check_plist(path, report, resolver, is_texture_list):
    try:
        plist = _Plist(path)
    except xml.parsers.expat.ExpatError as e:
        report.error(path, e.lineno, e.offset + 1, "the property list is not well-formed XML: %s" % e)
        return
    if is_texture_list:
        names = [s for s in plist.strings if s[4] == 1]
        if plist.root != "array" or not names:
            report.error(path, 1, 1, "the boot's texture list is an array of one or more file names")
        for _key, value, line, column, _depth in names:
            if resolver.find(value) is None:
                report.error(path, line, column, "the texture list names %s, which no search folder has" % value)
        return
    for key, value, line, column, depth in plist.strings:
        if depth == 1 and key in PARTICLE_FILE_KEYS and value and resolver.find(value) is None:
            report.error(path, line, column, "the particle file names %s, which no search folder has" % value)


def check_fnt(path, report, resolver):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for m in re.finditer(r"(?:^|\s)font=(\S+)", text):
        name = m.group(1).strip('"')
        if resolver.find(name) is None:
            line, column = _where(text, m.group(1))
            report.error(path, line, column, "the font descriptor names %s, which no search folder has" % name)


MAP_FILE = "map/map.tmx"
MAP_LAYERS = ["backLayer", "buildLayer", "fogLayer", "flagLayer"]
FLAG_GID = 54  # the map puts this id on the flag layer by number
BACK_TILES, FOG_TILES = 24, 51  # two background tiles per stage; fog offsets 0 (thick) to 50 (cleared)


def _read_tmx(raw):
    """(image sources, tile sets, layers) of a map; tile sets as dicts with first id, count and line."""
    parser = xml.parsers.expat.ParserCreate()
    found, tilesets, layers = [], [], {}
    state = {"layer": None, "data": None}

    def start(tag, attrs):
        where = (parser.CurrentLineNumber, parser.CurrentColumnNumber + 1)
        if tag == "image" and "source" in attrs:
            found.append((attrs["source"],) + where)
            if tilesets and "count" not in tilesets[-1]:
                tilesets[-1]["image"] = attrs
        if tag == "tileset":
            if "source" in attrs:
                found.append((None,) + where)
            tilesets.append({"first": int(attrs.get("firstgid", "1") or 1), "line": where,
                             "declared": attrs.get("tilecount"), "attrs": attrs})
        if tag == "layer":
            state["layer"] = attrs.get("name", "")
            layers[state["layer"]] = {"line": where, "gids": []}
        if tag == "data" and state["layer"] is not None:
            state["data"] = ""

    def data(chars):
        if state["data"] is not None:
            state["data"] += chars

    def end(tag):
        if tag == "data" and state["data"] is not None:
            layers[state["layer"]]["gids"] = [int(g) for g in re.findall(r"\d+", state["data"])]
            state["data"] = None
        if tag == "layer":
            state["layer"] = None

    parser.StartElementHandler = start
    parser.EndElementHandler = end
    parser.CharacterDataHandler = data
    parser.Parse(raw, True)
    for t in tilesets:
        a = t["attrs"]
        if t["declared"]:
            t["count"] = int(t["declared"])
        else:
            img = t.get("image", {})
            tw, th = int(a.get("tilewidth", "1") or 1), int(a.get("tileheight", "1") or 1)
            t["count"] = (int(img.get("width", 0) or 0) // tw) * (int(img.get("height", 0) or 0) // th)
    return found, tilesets, layers


def _set_of(tilesets, gid):
    best = None
    for t in tilesets:
        if t["first"] <= gid and (best is None or t["first"] > best["first"]):
            best = t
    return best if best is not None and gid < best["first"] + best["count"] else None


def check_tmx(path, report, resolver, field_imgs=()):
    with open(path, "rb") as f:
        raw = f.read()
    try:
        found, tilesets, layers = _read_tmx(raw)
    except xml.parsers.expat.ExpatError as e:
        report.error(path, e.lineno, e.offset + 1, "the tiled map is not well-formed XML: %s" % e)
        return
    for source, line, column in found:
        if source is None:
            report.error(path, line, column, "external tile sets are not read; put the tile set in the map")
        elif resolver.find(source, near=os.path.dirname(path)) is None:
            report.error(path, line, column, "the tiled map names %s, which is not beside it" % source)
    if not path.replace(os.sep, "/").endswith(MAP_FILE):
        return
    # The expedition map draws each layer from the tile set of its first tile.
    sets = {}
    for name in MAP_LAYERS:
        layer = layers.get(name)
        if layer is None:
            report.error(path, 1, 1, "the expedition map has no layer %s" % name)
            continue
        first = next((g for g in layer["gids"] if g), 0)
        sets[name] = _set_of(tilesets, first) if first else None
        if sets[name] is None:
            report.error(path, layer["line"][0], layer["line"][1],
                         "layer %s has no tile naming its tile set" % name)
    need = {"backLayer": (BACK_TILES, "the stages' background tiles"), "fogLayer": (FOG_TILES, "fog offsets 0 to 50")}
    for name, (count, why) in need.items():
        t = sets.get(name)
        if t is not None and t["count"] < count:
            report.error(path, t["line"][0], t["line"][1], "the %s tile set has %d tiles; %s need %d"
                         % (name, t["count"], why, count))
    flag = sets.get("flagLayer")
    if flag is not None and _set_of(tilesets, FLAG_GID) is not flag:
        report.error(path, flag["line"][0], flag["line"][1], "tile %d is not in the flag layer's tile set" % FLAG_GID)
    build = sets.get("buildLayer")
    for value, field in field_imgs:
        try:
            img = int(value)
        except (TypeError, ValueError):
            continue
        o = img if img % 2 else img - 1
        offset = (o + 1) // 2 - 1
        if build is not None and not 0 <= offset < build["count"]:
            report.error(field.path, field.line, field.column, "field img %d needs build tile %d; the map's build "
                         "tile set has %d" % (img, offset, build["count"]))


def check_pictures(content, report, resolver):
    paths = getattr(content, "csv_paths", {})
    for table, column in PICTURE_COLUMNS:
        for value, field in content.column_values(table, column):
            name = (value or "").strip()
            if not name or not name.lower().endswith(".png"):
                continue  # fields name build tiles by number
            if resolver.find(name) is None:
                report.error(paths.get(table, table + ".csv"), field.line, field.column,
                             "%s.%s names %s, which no search folder has" % (table, column, name))


class _Where:
    def __init__(self, path, field):
        self.path, self.line, self.column = path, field.line, field.column


def _field_imgs(content):
    path = getattr(content, "csv_paths", {}).get("field", "field.csv")
    return [(v, _Where(path, f)) for v, f in content.column_values("field", "img")]


def asset_files(resources):
    for top in SEARCH_PATHS:
        base = os.path.join(resources, top)
        for root, _dirs, files in os.walk(base):
            for name in sorted(files):
                yield os.path.join(root, name)


def check(content, report):
    resources = content.resources_dir
    resolver = Resolver(resources)
    check_code(content, report, resolver)
    for path in asset_files(resources):
        if path.endswith(".json"):
            check_layout(path, report, resolver)
        elif path.endswith(".plist"):
            check_plist(path, report, resolver, False)
        elif path.endswith(".fnt"):
            check_fnt(path, report, resolver)
        elif path.endswith(".tmx"):
            check_tmx(path, report, resolver, _field_imgs(content))
    pic = os.path.join(resources, "pic.plist")
    if os.path.isfile(pic):
        check_plist(pic, report, resolver, True)
    else:
        report.error(pic, 0, 0, "the boot's texture list pic.plist is missing")
    check_pictures(content, report, resolver)
