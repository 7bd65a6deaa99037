"""Every id that a row names exists: a declarative table of references, table.column -> table.column.

A reference may apply only to rows whose kind column holds given values (a task result of type 410101 names an
item, of type 430202 a stage), may allow 0 (or any value up to 0) for "none" or "any", and may read several ids
out of one composite cell.
"""

import re


class Ref:
    def __init__(self, table, column, target, target_column, when=None, zero_ok=False, pieces=None):
        self.table = table
        self.column = column
        self.target = target
        self.target_column = target_column
        self.when = when  # (column, {values}) or None
        self.zero_ok = zero_ok
        self.pieces = pieces  # function: cell text -> list of id texts, for composite cells


def _ids(cell):
    """Ids inside a composite cell such as "110104:3|110101:10" or "110104,110105": the leading number of each
    piece."""
    out = []
    for piece in re.split(r"[|;]", cell):
        piece = piece.strip()
        if piece:
            out.append(re.split(r"[:*x]", piece)[0].strip())
    return out


def _kinds(*values):
    return {str(v) for v in values}


ITEM_RESULTS = _kinds(410101, 410102, 410104, 410402)

REFERENCES = [
    # Tasks: causes, conditions and results belong to a task; what each names depends on its type.
    Ref("task", "type", "task_type", "type"),
    Ref("task_cause", "tid", "task", "tid"),
    Ref("task_condition", "tid", "task", "tid"),
    Ref("task_result", "tid", "task", "tid"),
    Ref("task_sudden", "tid", "task", "tid"),
    Ref("task_sudden", "iid", "item", "iid", zero_ok=True),
    Ref("task_cause", "type_id", "task_button", "btid", when=("type", _kinds(310101))),
    Ref("task_cause", "type_id", "stage", "sid", when=("type", _kinds(320203, 430201))),
    Ref("task_cause", "type_id", "item", "iid", when=("type", _kinds(410101))),
    Ref("task_cause", "type_id", "building", "bid", when=("type", _kinds(410201))),
    Ref("task_cause", "type_id", "role", "rid", when=("type", _kinds(410301)), zero_ok=True),
    Ref("task_cause", "type_id", "talent", "talent_id", when=("type", _kinds(510101)), zero_ok=True),
    Ref("task_cause", "type_id", "achievement", "aid", when=("type", _kinds(510201)), zero_ok=True),
    Ref("task_cause", "type_id", "monster", "mid", when=("type", _kinds(810401)), zero_ok=True),
    Ref("task_cause", "type_id", "field", "fid", when=("type", _kinds(810101, 810102, 810103, 810104)),
        zero_ok=True),
    Ref("task_condition", "type_id", "task", "tid", when=("type", _kinds(210101))),
    Ref("task_condition", "type_id", "item", "iid", when=("type", _kinds(410101))),
    Ref("task_condition", "type_id", "counter", "cid", when=("type", _kinds(510202))),
    Ref("task_result", "type_id", "item", "iid", when=("type", ITEM_RESULTS)),
    Ref("task_result", "type_id", "building", "bid", when=("type", _kinds(410202))),
    Ref("task_result", "type_id", "worker", "wid", when=("type", _kinds(410203))),
    Ref("task_result", "type_id", "role", "rid", when=("type", _kinds(410301))),
    Ref("task_result", "type_id", "stage", "sid", when=("type", _kinds(430202))),
    Ref("task_result", "type_id", "talent", "talent_id", when=("type", _kinds(510101))),
    Ref("task_result", "type_id", "achievement", "aid", when=("type", _kinds(510201))),
    Ref("task_result", "type_id", "task_button", "btid", when=("type", _kinds(310101))),
    # Items, production and shops.
    Ref("tips", "iid", "item", "iid"),
    Ref("produce", "produce_iid", "item", "iid"),
    Ref("produce", "material_iid", "item", "iid"),
    Ref("shop", "iid", "item", "iid"),
    # A shop is the manor's own (the id of gold) or a store field of the expedition map.
    Ref("shop", "fid", "field", "fid"),
    Ref("item_gather", "tool_iid", "item", "iid", zero_ok=True),
    Ref("item_gather", "gather_iid", "item", "iid"),
    Ref("item_mint", "iid", "item", "iid", zero_ok=True),
    Ref("item_package", "iid", "item", "iid", zero_ok=True),
    Ref("item_carriage", "iid", "item", "iid", zero_ok=True),
    Ref("item_factory", "iid", "item", "iid", zero_ok=True),
    Ref("item_drug", "iid", "item", "iid", zero_ok=True),
    # Buildings and workers.
    Ref("build", "bid", "building", "bid"),
    Ref("build", "iid", "item", "iid"),
    Ref("worker", "bid", "building", "bid"),
    Ref("worker_gain", "wid", "worker", "wid"),
    Ref("worker_gain", "iid", "item", "iid"),
    # Heroes: training pays items (type 1) or a lesser hero (type 10).
    Ref("train", "rid", "role", "rid"),
    Ref("train", "origin_id", "item", "iid", when=("type", _kinds(1))),
    Ref("train", "origin_id", "role", "rid", when=("type", _kinds(10))),
    Ref("role", "effect", "effect", "eid", zero_ok=True),
    Ref("effect", "type", "effect_type", "etid"),
    Ref("tavern", "fid", "field", "fid"),
    Ref("tavern", "rid", "role", "rid"),
    # Stages, fields and monsters.
    Ref("stage_field", "sid", "stage", "sid"),
    Ref("stage_field", "fid", "field", "fid"),
    Ref("stage_monster", "sid", "stage", "sid"),
    Ref("stage_monster", "mid", "monster", "mid"),
    Ref("field_monster", "fid", "field", "fid"),
    Ref("field_monster", "mid", "monster", "mid"),
    Ref("field_reward", "fid", "field", "fid"),
    Ref("field_reward", "iid", "item", "iid"),
    Ref("field_key", "fid", "field", "fid"),
    Ref("field_key", "iid", "item", "iid"),
    Ref("monster_drop", "mid", "monster", "mid"),
    Ref("monster_drop", "iid", "item", "iid"),
    # Achievements measure counters; talents give buffs.
    Ref("achievement", "cid", "counter", "cid", zero_ok=True),
    Ref("talent_buff", "talent_id", "talent", "talent_id"),
    Ref("talent_buff", "buff_id", "buff", "buff_id"),
]


# Clearing a field of these kinds turns it into the field whose id is one higher (a nest into its camp, a gate
# keeper into the exit).
TURNS_INTO_NEXT = _kinds(110101, 110301)
FIELD_KINDS = _kinds(100101, 100201, 100301, 100401, 100501, 100601, 110101, 110102, 110201, 110301, 110302)


def _check_fields(content, report):
    field = content.csv.get("field")
    if field is None or field.index("fid") < 0 or field.index("type") < 0:
        return
    path = content.csv_paths["field"]
    fid, kind = field.index("fid"), field.index("type")
    known = {fields[fid].value for _line, fields in field.rows}
    for line, fields in field.rows:
        cell = fields[kind]
        if cell.value not in FIELD_KINDS:
            report.error(path, line, cell.column, "field %s is of kind %s, which no screen knows"
                         % (fields[fid].value, cell.value or "nothing"))
        elif cell.value in TURNS_INTO_NEXT:
            try:
                after = str(int(fields[fid].value) + 1)
            except ValueError:
                continue
            if after not in known:
                report.error(path, line, fields[fid].column, "field %s of kind %s turns into field %s when cleared, "
                             "which is not a field.fid" % (fields[fid].value, cell.value, after))


def _is_zero(text):
    try:
        return float(text) <= 0
    except ValueError:
        return False


def check(content, report, references=None):
    if references is None:
        _check_fields(content, report)
    targets = {}
    for ref in references if references is not None else REFERENCES:
        source = content.csv.get(ref.table)
        if source is None:
            continue
        path = content.csv_paths[ref.table]
        col = source.index(ref.column)
        if col < 0:
            report.error(path, source.header_line, 1, "column %s.%s is missing" % (ref.table, ref.column))
            continue
        kind = source.index(ref.when[0]) if ref.when else -1
        key = (ref.target, ref.target_column)
        if key not in targets:
            target = content.csv.get(ref.target)
            if target is None or target.index(ref.target_column) < 0:
                targets[key] = None
            else:
                targets[key] = {v for v, _f in content.column_values(ref.target, ref.target_column)}
        known = targets[key]
        for line, fields in source.rows:
            if ref.when and (kind < 0 or fields[kind].value not in ref.when[1]):
                continue
            cell = fields[col]
            ids = ref.pieces(cell.value) if ref.pieces else [cell.value]
            for value in ids:
                if ref.zero_ok and _is_zero(value):
                    continue
                if known is None:
                    report.error(path, line, cell.column, "%s.%s names %s, but there is no %s.%s to look it up in"
                                 % (ref.table, ref.column, value, ref.target, ref.target_column))
                elif value not in known:
                    report.error(path, line, cell.column, "%s.%s names %s, which is not a %s.%s"
                                 % (ref.table, ref.column, value or "nothing", ref.target, ref.target_column))
