"""The one palette every generated picture, tile and layout colour is drawn from.

The two house colours are the slate of the panels (112, 114, 127) and the cream of the text and frames
(233, 234, 208); the rest are chosen to sit with them on a night-sky manor.
"""

SLATE = (112, 114, 127)
CREAM = (233, 234, 208)

NIGHT = (24, 27, 42)  # deepest background
DUSK = (44, 48, 68)  # panel fill under slate
SLATE_DARK = (78, 80, 92)
SLATE_LIGHT = (150, 152, 165)
CREAM_DARK = (196, 197, 170)
GOLD = (236, 190, 84)
GOLD_DARK = (176, 128, 40)
TEAL = (86, 178, 170)
TEAL_DARK = (46, 116, 112)
RED = (214, 88, 82)
RED_DARK = (140, 48, 46)
GREEN = (122, 190, 96)
GREEN_DARK = (66, 124, 54)
VIOLET = (140, 112, 190)
SKY = (112, 168, 222)


def hex_of(rgb):
    """Colour text of the form # and six hexadecimal digits, as the layouts store it."""
    return "#%02x%02x%02x" % tuple(rgb[:3])


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))
