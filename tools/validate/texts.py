"""Every text id in use exists in the text table: ids that rows name, and the getWord(N) calls in the code.
Texts that the screens fill in with numbers or names carry exactly the conversions the screen passes."""

import re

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
}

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


def check(content, report):
    lang = content.csv.get(TEXT_TABLE)
    known = {v for v, _f in content.column_values(TEXT_TABLE, TEXT_ID)}
    missing_table = lang is None or lang.index(TEXT_ID) < 0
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
        found = [c for c in CONVERSION.findall(fields[text_col].value) if c != "%%"]
        wanted = FORMATS.get(tid, [])
        if [c[0] + c[-1] for c in found] != wanted:
            report.error(content.csv_paths[TEXT_TABLE], line, fields[text_col].column,
                         "text %s carries conversions %s where %s are expected" % (tid, found or "none", wanted or "none"))
