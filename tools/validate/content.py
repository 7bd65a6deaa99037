"""Loads the shipped content once: the schema catalogue, every CSV under the sql folder, the code's sources."""

import os
import re
import xml.parsers.expat

from . import csvreader

CATALOGUE = "sql.xml"


class CatalogueTable:
    def __init__(self, name, schema, line):
        self.name = name
        self.schema = schema
        self.line = line
        self.columns = parse_columns(schema)
        self.types = parse_column_types(schema)


def parse_columns(schema):
    """Column names of the CREATE TABLE statement at the start of a schema text."""
    return [name for name, _ in column_definitions(schema)]


def parse_column_types(schema):
    """Each column's declared type (upper case, "" when none), by name."""
    return dict(column_definitions(schema))


def numeric_type(declared):
    """SQLite's integer, real and numeric affinities: a column that wants numbers."""
    if not declared:
        return False
    return not any(word in declared for word in ("CHAR", "CLOB", "TEXT", "BLOB"))


def column_definitions(schema):
    """(name, declared type) of each column of the CREATE TABLE statement at the start of a schema text."""
    create = schema.split(";")[0]
    start = create.find("(")
    end = create.rfind(")")
    if start < 0 or end < start:
        return []
    body = create[start + 1:end]
    parts, depth, cur = [], 0, ""
    for ch in body:
        if ch == "(":
            depth += 1
        elif ch == ")":
            depth -= 1
        if ch == "," and depth == 0:
            parts.append(cur)
            cur = ""
        else:
            cur += ch
    parts.append(cur)
    columns = []
    for part in parts:
        part = part.strip()
        if not part:
            continue
        m = re.match(r'^(?:"((?:[^"]|"")*)"|`([^`]*)`|\[([^\]]*)\]|([A-Za-z_][\w-]*))', part)
        if not m:
            continue
        name = next(g for g in m.groups() if g is not None).replace('""', '"')
        if name.upper() in ("PRIMARY", "UNIQUE", "CHECK", "FOREIGN", "CONSTRAINT") and m.group(4):
            continue
        rest = part[m.end():].strip().upper()
        declared = re.split(r"\b(?:PRIMARY|NOT|NULL|DEFAULT|UNIQUE|CHECK|REFERENCES|COLLATE|GENERATED|AS|CONSTRAINT)\b",
                            rest)[0].strip()
        columns.append((name, declared))
    return columns


def read_catalogue(path, report):
    """Table name -> CatalogueTable from the property list; the first array element's dictionary."""
    tables = {}
    parser = xml.parsers.expat.ParserCreate()
    state = {"depth_array": 0, "dict_seen": False, "in_dict": False, "key": None, "key_line": 0,
             "text": None, "tag": None, "done": False}

    def start(tag, attrs):
        if state["done"]:
            return
        if tag == "array":
            state["depth_array"] += 1
        elif tag == "dict" and state["depth_array"] == 1 and not state["dict_seen"]:
            state["dict_seen"] = True
            state["in_dict"] = True
        elif state["in_dict"] and tag in ("key", "string"):
            state["tag"] = tag
            state["text"] = ""
            if tag == "key":
                state["key_line"] = parser.CurrentLineNumber

    def end(tag):
        if state["done"]:
            return
        if tag == "dict" and state["in_dict"]:
            state["in_dict"] = False
            state["done"] = True
        elif state["in_dict"] and tag == state["tag"]:
            if tag == "key":
                state["key"] = state["text"]
            elif state["key"] is not None:
                name = state["key"]
                if name in tables:
                    report.error(path, state["key_line"], 1, "table %s appears twice in the catalogue" % name)
                tables[name] = CatalogueTable(name, state["text"], state["key_line"])
                state["key"] = None
            state["tag"] = None

    def chars(data):
        if state["tag"] is not None:
            state["text"] += data

    parser.StartElementHandler = start
    parser.EndElementHandler = end
    parser.CharacterDataHandler = chars
    try:
        with open(path, "rb") as f:
            parser.Parse(f.read(), True)
    except FileNotFoundError:
        report.error(path, 0, 0, "the schema catalogue is missing")
    except xml.parsers.expat.ExpatError as e:
        report.error(path, e.lineno, e.offset + 1, "the catalogue is not well-formed XML: %s" % e)
    return tables


class Content:
    def __init__(self, sql_dir, code_dirs, report):
        self.sql_dir = sql_dir
        self.code_dirs = code_dirs
        self.resources_dir = os.path.dirname(os.path.abspath(sql_dir))
        self.catalogue_path = os.path.join(sql_dir, CATALOGUE)
        self.catalogue = read_catalogue(self.catalogue_path, report)
        self.csv = {}
        self.csv_paths = {}
        for name in sorted(os.listdir(sql_dir)) if os.path.isdir(sql_dir) else []:
            if not name.endswith(".csv"):
                continue
            path = os.path.join(sql_dir, name)
            table = name[:-4]
            self.csv_paths[table] = path
            with open(path, "rb") as f:
                raw = f.read()
            try:
                text = raw.decode("utf-8")
            except UnicodeDecodeError as e:
                report.error(path, raw[:e.start].count(b"\n") + 1, 1, "not UTF-8 text")
                continue
            try:
                parsed, hazards = csvreader.parse(path, text)
            except csvreader.CsvError as e:
                report.error(path, e.line, e.column, e.message)
                continue
            for line, column, message in hazards:
                report.error(path, line, column, message)
            self.csv[table] = parsed

    def sources(self):
        """(path, text) of every C++ source under the code folders."""
        for top in self.code_dirs:
            for root, _dirs, files in os.walk(top):
                for name in sorted(files):
                    if name.endswith((".cpp", ".h", ".hpp", ".cc")):
                        path = os.path.join(root, name)
                        with open(path, encoding="utf-8", errors="replace") as f:
                            yield path, f.read()

    def column_values(self, table, column):
        """(value, Field) of every row's cell in table.column; empty when the table or column is absent."""
        t = self.csv.get(table)
        if t is None:
            return []
        i = t.index(column)
        if i < 0:
            return []
        return [(fields[i].value, fields[i]) for _line, fields in t.rows]


def primary_key(schema):
    """The key columns of the CREATE TABLE statement: a PRIMARY KEY clause or a column marked PRIMARY KEY."""
    create = schema.split(";")[0]
    m = re.search(r"PRIMARY\s+KEY\s*\(([^)]*)\)", create, re.I)
    if m:
        return [c.strip().strip('"`[]') for c in m.group(1).split(",") if c.strip()]
    start = create.find("(")
    for part in create[start + 1:create.rfind(")")].split(","):
        if re.search(r"PRIMARY\s+KEY", part, re.I):
            return parse_columns("x(" + part + ")")
    return []
