"""Values that the game divides by or relies on are in range: prices and needs are positive, sudden events are
of types 1 to 4, tutorial groups start at step 0 with at least one step."""


def _num(text):
    try:
        return float(text)
    except ValueError:
        return None


# (table, column, test, what it must be)
RULES = [
    ("shop", "price", lambda v: v > 0, "a price above 0"),
    ("produce", "amount", lambda v: v > 0, "a need above 0"),
    ("task_sudden", "type", lambda v: v in (1, 2, 3, 4), "a type from 1 to 4"),
    ("task_sudden", "weight", lambda v: v >= 0, "a weight of 0 or more"),
    ("task_sudden", "num", lambda v: v >= 0, "an amount of 0 or more"),
    ("task_condition", "num", lambda v: v >= 0, "an amount of 0 or more"),
    ("task_result", "num", lambda v: v >= 0, "an amount of 0 or more"),
    ("task", "multiple", lambda v: v in (0, 1), "0 or 1"),
    ("user_guid", "cstep", lambda v: v == 0, "0 (nothing done yet)"),
    ("user_guid", "tstep", lambda v: v >= 1, "at least one step"),
    ("achievement", "point", lambda v: v >= 0, "0 or more"),
]


def check(content, report):
    for table, column, test, wanted in RULES:
        for value, field in content.column_values(table, column):
            n = _num(value)
            if n is None or not test(n):
                report.error(content.csv_paths[table], field.line, field.column,
                             "%s.%s is %r; it must be %s" % (table, column, value, wanted))
    # A counter achievement needs an amount to reach.
    ach = content.csv.get("achievement")
    if ach is not None and ach.index("cid") >= 0 and ach.index("condition") >= 0:
        cid, cond = ach.index("cid"), ach.index("condition")
        for line, fields in ach.rows:
            c, n = _num(fields[cid].value), _num(fields[cond].value)
            if c is not None and c > 0 and (n is None or n <= 0):
                report.error(content.csv_paths["achievement"], line, fields[cond].column,
                             "achievement on counter %s needs a condition above 0" % fields[cid].value)
