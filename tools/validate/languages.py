"""Every shipped text in every language. The languages are the text table's columns after its id, the first
language first (the game's list in Classes/data/Localized.cpp names the same). In every other table a text
column (`name`) holds the first language and has one column per other language beside it (`name_en_us`). Each
row that has a text has it in every language, and each translation carries the format slots of the first
language's text (%d, %s, %.0f, %1$s, ...) in the same order. A column that holds Chinese text without its
translation columns is a text nobody translated. Each Chinese text of a layout file (a label, a placeholder, a
button title) has its row in the layout texts table, which the game shows in its stead."""

import json
import os
import re

TEXT_TABLE = "lang"
TEXT_ID = "id"
LAYOUT_TABLE = "layout_text"
LAYOUT_TEXT_KEYS = ("text", "title", "placeholder")

# No space flag: "5% a point" is text, and the game's formatter reads no such flag either.
SLOT = re.compile(r"%(?:%|(?:\d+\$)?[-+#0]*\d*(?:\.\d+)?[a-zA-Z])")
HAN = re.compile(r"[\u3400-\u9fff\uf900-\ufaff]")


def suffix(language):
    return "_" + language.replace("-", "_")


def slots(text):
    return [s for s in SLOT.findall(text) if s != "%%"]


def languages(content):
    lang = content.csv.get(TEXT_TABLE)
    if lang is None or lang.index(TEXT_ID) < 0:
        return []
    return [c for c in lang.columns() if c != TEXT_ID]


def _check_row(report, path, what, source, translations):
    """`source` is the first language's Field; `translations` (language, Field or None) the others."""
    if not source.value:
        return
    want = slots(source.value)
    for language, field in translations:
        if field is None or not field.value:
            report.error(path, source.line, source.column, "%s has no %s text" % (what, language))
            continue
        got = slots(field.value)
        if got != want:
            report.error(path, field.line, field.column, "%s in %s carries slots %s where the first language has %s"
                         % (what, language, got or "none", want or "none"))


def _check_text_table(content, report, langs):
    lang = content.csv[TEXT_TABLE]
    path = content.csv_paths[TEXT_TABLE]
    ident = lang.index(TEXT_ID)
    columns = [lang.index(language) for language in langs]
    for _line, fields in lang.rows:
        source = fields[columns[0]]
        if not source.value:
            continue  # an empty text is the texts concern's to report
        _check_row(report, path, "text %s" % fields[ident].value, source,
                   [(language, fields[i]) for language, i in zip(langs[1:], columns[1:])])


def _check_table(content, report, table, langs):
    t = content.csv[table]
    path = content.csv_paths[table]
    names = t.columns()
    others = langs[1:]
    translated = {c[: -len(suffix(language))] for c in names for language in others if c.endswith(suffix(language))}
    translation_columns = {c + suffix(language) for c in translated for language in others}
    for column in sorted(translated):
        for language in others:
            if column + suffix(language) not in names:
                report.error(path, t.header_line, 1, "%s.%s has no %s column" % (table, column, column + suffix(language)))
    for column in names:
        if column in translated or column in translation_columns:
            continue
        i = names.index(column)
        hit = next((fields[i] for _line, fields in t.rows if i < len(fields) and HAN.search(fields[i].value)), None)
        if hit is not None:
            report.error(path, hit.line, hit.column, "%s.%s holds Chinese text but has no %s column"
                         % (table, column, column + suffix(others[0]) if others else "translation"))
    key = names[0] if names else ""
    for column in sorted(translated):
        source = t.index(column)
        if source < 0:
            # A translation beside no text of its own: nothing to compare it with.
            report.error(path, t.header_line, 1, "%s has translation columns but no %s column" % (table, column))
            continue
        wanted = [(language, names.index(column + suffix(language))) for language in others
                  if column + suffix(language) in names]
        for _line, fields in t.rows:
            if source >= len(fields):
                continue
            _check_row(report, path, "%s.%s of %s %s" % (table, column, key, fields[0].value), fields[source],
                       [(language, fields[i] if i < len(fields) else None) for language, i in wanted])


def _layout_texts(value):
    if isinstance(value, dict):
        for key, inner in value.items():
            if key in LAYOUT_TEXT_KEYS and isinstance(inner, str):
                yield inner
            else:
                yield from _layout_texts(inner)
    elif isinstance(value, list):
        for inner in value:
            yield from _layout_texts(inner)


def _check_layouts(content, report):
    known = {v for v, _f in content.column_values(LAYOUT_TABLE, "text")}
    for root, dirs, files in os.walk(content.resources_dir):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(".json"):
                continue
            path = os.path.join(root, name)
            try:
                with open(path, encoding="utf-8") as f:
                    layout = json.load(f)
            except (OSError, ValueError):
                continue  # the assets concern reports a layout it cannot read
            for text in sorted(set(_layout_texts(layout))):
                if HAN.search(text) and text not in known:
                    report.error(path, 0, 0, "the layout text \"%s\" has no row in %s.csv" % (text, LAYOUT_TABLE))


def check(content, report):
    langs = languages(content)
    if len(langs) < 1:
        return
    _check_text_table(content, report, langs)
    for table in sorted(content.csv):
        if table != TEXT_TABLE:
            _check_table(content, report, table, langs)
    _check_layouts(content, report)
