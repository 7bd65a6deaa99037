"""Values that the game divides by or relies on are in range: prices and needs are positive, sudden events are
of types 1 to 4, tutorial groups start at step 0 with at least one step. No loop of trades makes gold from nothing:
no shop sells an item for less than the warehouse pays for it, and no product sells for more than its materials
cost in the shops when every material can be bought."""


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


def _prices(content):
    """item id -> (sale price, Field of the price) from item.csv."""
    out = {}
    item = content.csv.get("item")
    if item is None or item.index("iid") < 0 or item.index("price") < 0:
        return out
    iid, price = item.index("iid"), item.index("price")
    for _line, fields in item.rows:
        n = _num(fields[price].value)
        if n is not None:
            out[fields[iid].value] = (n, fields[price])
    return out


def _check_trade_loops(content, report):
    sale = _prices(content)
    shop = content.csv.get("shop")
    cheapest = {}
    if shop is not None and shop.index("iid") >= 0 and shop.index("price") >= 0:
        iid, price = shop.index("iid"), shop.index("price")
        for line, fields in shop.rows:
            n = _num(fields[price].value)
            if n is None:
                continue
            item = fields[iid].value
            cheapest[item] = min(n, cheapest.get(item, n))
            if item in sale and n < sale[item][0]:
                report.error(content.csv_paths["shop"], line, fields[price].column,
                             "item %s is sold here for %g and bought back by the warehouse for %g: gold from nothing"
                             % (item, n, sale[item][0]))
    produce = content.csv.get("produce")
    if produce is None or any(produce.index(c) < 0 for c in ("produce_iid", "material_iid", "amount")):
        return
    pi, mi, ai = produce.index("produce_iid"), produce.index("material_iid"), produce.index("amount")
    bills = {}
    for _line, fields in produce.rows:
        bills.setdefault(fields[pi].value, []).append((fields[mi].value, _num(fields[ai].value) or 0))
    for product, bill in sorted(bills.items()):
        if product not in sale or not all(m in cheapest for m, _n in bill):
            continue
        cost = sum(cheapest[m] * n for m, n in bill)
        if sale[product][0] > cost:
            field = sale[product][1]
            report.error(content.csv_paths["item"], field.line, field.column,
                         "item %s sells for %g, but its materials cost %g in the shops: gold from nothing"
                         % (product, sale[product][0], cost))


def check(content, report):
    _check_trade_loops(content, report)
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
