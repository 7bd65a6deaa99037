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


def check_tmx(path, report, resolver):
    with open(path, "rb") as f:
        raw = f.read()
    parser = xml.parsers.expat.ParserCreate()
    found = []

    def start(tag, attrs):
        if tag == "image" and "source" in attrs:
            found.append((attrs["source"], parser.CurrentLineNumber, parser.CurrentColumnNumber + 1))
        if tag == "tileset" and "source" in attrs:
            found.append((None, parser.CurrentLineNumber, parser.CurrentColumnNumber + 1))

    parser.StartElementHandler = start
    try:
        parser.Parse(raw, True)
    except xml.parsers.expat.ExpatError as e:
        report.error(path, e.lineno, e.offset + 1, "the tiled map is not well-formed XML: %s" % e)
        return
    for source, line, column in found:
        if source is None:
            report.error(path, line, column, "external tile sets are not read; put the tile set in the map")
        elif resolver.find(source, near=os.path.dirname(path)) is None:
            report.error(path, line, column, "the tiled map names %s, which is not beside it" % source)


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
            check_tmx(path, report, resolver)
    pic = os.path.join(resources, "pic.plist")
    if os.path.isfile(pic):
        check_plist(pic, report, resolver, True)
    else:
        report.error(pic, 0, 0, "the boot's texture list pic.plist is missing")
    check_pictures(content, report, resolver)
