"""Every text id in use exists in the text table: ids that rows name, the getWord(N) calls in the code, and the ids
of the named-texts list (the texts the screens and modules show, kept in tools/validate/named_texts.csv while the
screens are written). Texts that the screens fill in with numbers or names carry exactly the conversions the
screen passes. No shown text is empty: a text row, a name of an item, building, hero, monster, stage or field,
and the tip of every item."""

import os
import re

from . import csvreader

TEXT_TABLE = "lang"
TEXT_ID = "id"

# table.column cells that hold a text id (0 or empty for none).
TEXT_COLUMNS = []

# Texts used as formats, with the conversions their screens pass, in order.
FORMATS = {
    "130310": ["%s", "%d"],
    "130311": ["%s"],
    "130316": ["%d", "%s"],
    "130318": ["%f"],
    "130319": ["%f"],
    "130323": ["%d"],
    "190300": ["%s"],
    "190708": ["%s"],
    "190800": ["%s"],
    "190801": ["%s"],
    "191100": ["%s"],
    "191101": ["%d"],
    "191102": ["%d", "%d"],
    "191103": ["%d", "%d"],
    "191201": ["%s"],
    "191202": ["%s"],
    "191203": ["%s"],
    "191204": ["%s"],
    "191205": ["%s"],
    "191206": ["%s", "%d", "%d"],
    "192100": ["%d", "%s", "%d"],
    "192213": ["%s", "%d"],
    "192214": ["%s"],
    "192215": ["%d", "%s"],
    "192216": ["%s"],
    "192217": ["%d"],
    "192220": ["%s", "%d"],
    "192221": ["%s", "%d"],
    "192222": ["%d"],
    "192223": ["%s", "%d"],
    "192224": ["%s"],
    "192225": ["%s"],
    "192313": ["%s", "%d"],
    "192315": ["%d"],
    "192320": ["%s"],
    "192321": ["%s"],
    "192500": ["%s"],
    "192501": ["%s", "%d", "%s", "%d"],
    "192502": ["%s", "%s", "%d"],
    "192503": ["%s", "%s", "%d"],
    "192504": ["%s", "%d"],
    "192505": ["%s", "%d"],
}

# table.column cells that a screen shows as they are: none may be empty.
SHOWN_COLUMNS = [
    ("item", "name"), ("building", "name"), ("worker", "name"), ("role", "name"), ("role", "skill"),
    ("effect", "name"), ("monster", "name"), ("stage", "name"), ("field", "name"), ("task", "name"),
    ("achievement", "name"), ("counter", "name"), ("talent", "name"), ("buff", "name"), ("tips", "summary"),
]

GETWORD = re.compile(r"\bgetWord\s*\(\s*(\d+)\s*\)")
CONVERSION = re.compile(r"%(?:%|[-+ #0]*\d*(?:\.\d+)?[a-zA-Z])")


def _text_column(content):
    lang = content.csv.get(TEXT_TABLE)
    if lang is None:
        return None, None
    for name in ("zh-cn", "zh_cn", "text"):
        if lang.index(name) >= 0:
            return lang, lang.index(name)
    return lang, -1


def _named_texts(path, report):
    """(id, use, Field) of each row of the named-texts list; nothing when no list is given."""
    if not path:
        return []
    try:
        with open(path, encoding="utf-8") as f:
            table, hazards = csvreader.parse(path, f.read())
    except FileNotFoundError:
        report.error(path, 0, 0, "the named-texts list is missing")
        return []
    except csvreader.CsvError as e:
        report.error(path, e.line, e.column, e.message)
        return []
    for line, column, message in hazards:
        report.error(path, line, column, message)
    ident, use = table.index("id"), table.index("use")
    if ident < 0:
        report.error(path, table.header_line, 1, "the named-texts list has no id column")
        return []
    return [(fields[ident].value, fields[use].value if use >= 0 else "", fields[ident]) for _l, fields in table.rows]


def _check_shown(content, report):
    for table, column in SHOWN_COLUMNS:
        for value, field in content.column_values(table, column):
            if not value:
                report.error(content.csv_paths[table], field.line, field.column,
                             "%s.%s is empty, and the screens show it" % (table, column))
    tips = {v for v, _f in content.column_values("tips", "iid")}
    if "tips" in content.csv:
        for value, field in content.column_values("item", "iid"):
            if value not in tips:
                report.error(content.csv_paths["item"], field.line, field.column,
                             "item %s has no row in tips.csv, which its popup shows" % value)


def check(content, report):
    lang = content.csv.get(TEXT_TABLE)
    known = {v for v, _f in content.column_values(TEXT_TABLE, TEXT_ID)}
    missing_table = lang is None or lang.index(TEXT_ID) < 0
    named_path = getattr(content, "named_texts_path", None)
    for tid, use, field in _named_texts(named_path, report):
        if missing_table or tid not in known:
            report.error(named_path, field.line, field.column,
                         "text %s (%s) is not in %s.csv" % (tid, use or "shown by a screen", TEXT_TABLE))
    _check_shown(content, report)
    for path, text in content.sources():
        for m in GETWORD.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            column = m.start() - (text.rfind("\n", 0, m.start()) + 1) + 1
            if missing_table:
                report.error(path, line, column, "getWord(%s) but there is no %s.%s" % (m.group(1), TEXT_TABLE, TEXT_ID))
            elif m.group(1) not in known:
                report.error(path, line, column, "getWord(%s): no such text in %s.csv" % (m.group(1), TEXT_TABLE))
    for table, column in TEXT_COLUMNS:
        for value, field in content.column_values(table, column):
            if value in ("", "0") or value in known:
                continue
            report.error(content.csv_paths[table], field.line, field.column,
                         "%s.%s names text %s, which %s.csv lacks" % (table, column, value, TEXT_TABLE))
    lang, text_col = _text_column(content)
    if lang is None or text_col < 0 or lang.index(TEXT_ID) < 0:
        return
    id_col = lang.index(TEXT_ID)
    for line, fields in lang.rows:
        tid = fields[id_col].value
        if not fields[text_col].value:
            report.error(content.csv_paths[TEXT_TABLE], line, fields[text_col].column, "text %s is empty" % tid)
        found = [c for c in CONVERSION.findall(fields[text_col].value) if c != "%%"]
        wanted = FORMATS.get(tid, [])
        if [c[0] + c[-1] for c in found] != wanted:
            report.error(content.csv_paths[TEXT_TABLE], line, fields[text_col].column,
                         "text %s carries conversions %s where %s are expected" % (tid, found or "none", wanted or "none"))
