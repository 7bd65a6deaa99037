"""The ids the code names once (Classes/data/TextIds.h, LessonIds.h, SoundIds.h) exist in what is shipped: each
text id is a row of the text table, each lesson a row of the tutorial's table, each sound an entry of the sound
player's list whose file is under Resources/sound. No id is named twice in one header: two names for one text
would let them drift apart. A header the code does not have is not checked."""

import os
import re

TEXT_HEADER = os.path.join("data", "TextIds.h")
LESSON_HEADER = os.path.join("data", "LessonIds.h")
SOUND_HEADER = os.path.join("data", "SoundIds.h")
SOUND_PLAYER = os.path.join("shell", "SoundManager.cpp")

NAMESPACE = re.compile(r"^\s*namespace\s+([\w:]+)\s*\{", re.M)
CONSTANT = re.compile(r"\bconstexpr\s+int\s+([A-Z][A-Z0-9_]*)\s*=\s*(-?\d+)\s*;")
SOUND_ENTRY = re.compile(r"\{\s*([A-Z][A-Z0-9_]*)\s*,\s*\"([^\"]*)\"\s*\}")


def _find(content, relative):
    for top in content.code_dirs:
        path = os.path.join(top, relative)
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as f:
                return path, f.read()
    return None, None


def _constants(text, namespace):
    """(name, value, line, column) of each constant inside `namespace { ... }` of a header."""
    found = []
    starts = [(m.start(), m.group(1)) for m in NAMESPACE.finditer(text)] + [(len(text), None)]
    for (begin, name), (end, _next) in zip(starts, starts[1:]):
        if name != namespace:
            continue
        for m in CONSTANT.finditer(text, begin, end):
            line = text.count("\n", 0, m.start()) + 1
            column = m.start() - (text.rfind("\n", 0, m.start()) + 1) + 1
            found.append((m.group(1), m.group(2), line, column))
    return found


def _check_named(content, report, relative, namespace, known, what):
    path, text = _find(content, relative)
    if path is None:
        return None, []
    constants = _constants(text, namespace)
    first = {}
    for name, value, line, column in constants:
        if value in first:
            report.error(path, line, column, "%s::%s names id %s, which %s already names" %
                         (namespace, name, value, first[value]))
        else:
            first[value] = name
        if known is not None and value not in known:
            report.error(path, line, column, "%s::%s = %s: no such %s" % (namespace, name, value, what))
    return path, constants


def _check_sounds(content, report):
    path, constants = _check_named(content, report, SOUND_HEADER, "data::sound", None, "sound")
    if path is None:
        return
    player_path, player = _find(content, SOUND_PLAYER)
    files = dict(SOUND_ENTRY.findall(player or ""))
    folder = os.path.join(content.resources_dir, "sound")
    for name, value, line, column in constants:
        if name not in files:
            report.error(path, line, column, "sound::%s has no file in %s" % (name, player_path or SOUND_PLAYER))
        elif not os.path.isfile(os.path.join(folder, files[name])):
            report.error(path, line, column, "sound::%s plays %s, which %s lacks" % (name, files[name], folder))


def check(content, report):
    texts = {v for v, _f in content.column_values("lang", "id")}
    _check_named(content, report, TEXT_HEADER, "data::text", texts, "text in lang.csv")
    lessons = {v for v, _f in content.column_values("user_guid", "gid")}
    _check_named(content, report, LESSON_HEADER, "data::lesson", lessons, "lesson in user_guid.csv")
    _check_named(content, report, LESSON_HEADER, "data::lesson_step", None, "step")
    _check_sounds(content, report)
