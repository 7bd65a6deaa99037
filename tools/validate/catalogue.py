"""Catalogue and CSV files agree: every static-data table ships its CSV, every CSV has its table, headers name
real columns, keys are unique, and each schema text reads as SQLite will store it."""

import re

from .content import numeric_type, primary_key

# Player tables are written by the game and ship no CSV, except the tutorial's groups, which ship their steps.
PLAYER_TABLES_WITH_CSV = {"user_guid"}


def is_player_table(name):
    return name == "user" or name.startswith("user_")


def check(content, report):
    cat = content.catalogue
    path = content.catalogue_path
    for name, table in sorted(cat.items()):
        schema = table.schema
        if re.search(r"IF\s+NOT\s+EXISTS", schema, re.I):
            report.error(path, table.line, 1, "%s: the schema must not say IF NOT EXISTS (it would never match)" % name)
        if schema != schema.strip() or schema.rstrip().endswith(";"):
            report.error(path, table.line, 1, "%s: the schema text has blanks or a ';' at an end" % name)
        if not re.match(r"CREATE TABLE %s\s*\(" % re.escape(name) + "|" + r'CREATE TABLE "%s"\s*\(' % re.escape(name),
                        schema):
            report.error(path, table.line, 1, "%s: the schema does not begin with CREATE TABLE %s (" % (name, name))
        if not table.columns:
            report.error(path, table.line, 1, "%s: no columns found in the schema" % name)
        wants_csv = not is_player_table(name) or name in PLAYER_TABLES_WITH_CSV
        if wants_csv and name not in content.csv_paths:
            report.error(path, table.line, 1, "%s: static-data table without its CSV file %s.csv" % (name, name))
        if not wants_csv and name in content.csv_paths:
            report.error(content.csv_paths[name], 1, 1, "%s is a player table and ships no CSV" % name)
    for name, csv_path in sorted(content.csv_paths.items()):
        if name not in cat:
            report.error(csv_path, 1, 1, "no catalogue entry for table %s" % name)
            continue
        data = content.csv.get(name)
        if data is None:
            continue
        columns = cat[name].columns
        seen = set()
        for f in data.header:
            if f.value not in columns:
                report.error(csv_path, f.line, f.column, "column %s is not in the schema of %s" % (f.value, name))
            if f.value in seen:
                report.error(csv_path, f.line, f.column, "column %s named twice" % f.value)
            seen.add(f.value)
        if not data.rows:
            report.error(csv_path, data.header_line, 1, "%s.csv has a header and no rows" % name)
        # A word in a numeric column would be stored as text and read as 0 by the game.
        types = cat[name].types
        numeric = [i for i, f in enumerate(data.header) if numeric_type(types.get(f.value, ""))]
        for line, fields in data.rows:
            for i in numeric:
                if i >= len(fields) or not fields[i].value:
                    continue
                try:
                    float(fields[i].value)
                except ValueError:
                    report.error(csv_path, line, fields[i].column, "column %s of %s wants a number, not '%s'"
                                 % (data.header[i].value, name, fields[i].value))
        key = primary_key(cat[name].schema)
        if key and all(k in data.columns() for k in key):
            idx = [data.index(k) for k in key]
            first = {}
            for line, fields in data.rows:
                value = tuple(fields[i].value for i in idx)
                if value in first:
                    report.error(csv_path, line, fields[idx[0]].column,
                                 "key %s repeats the row of line %d" % ("/".join(value), first[value]))
                else:
                    first[value] = line
