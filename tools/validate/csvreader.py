"""Reads a CSV file by the same rules as the game's reader, keeping where each field stood.

The game's reader splits the text at newlines and drops empty lines, splits the header at ',' (a trailing
empty cell is dropped), and reads each data line char by char: a '"' flips the quoted state, a ',' outside
quotes ends a field, a quoted field loses its first and last characters, doubled quotes stay doubled, and
every field is trimmed of blanks. A record whose quotes span a line break continues on the next line.
"""

BLANKS = " \t\n\r\v\f"


class CsvError(Exception):
    def __init__(self, line, column, message):
        super().__init__(message)
        self.line = line
        self.column = column
        self.message = message


class Field:
    __slots__ = ("value", "line", "column", "raw")

    def __init__(self, value, line, column, raw):
        self.value = value
        self.line = line
        self.column = column
        self.raw = raw


class Table:
    def __init__(self, path, header, rows, header_line):
        self.path = path
        self.header = header  # list of Field
        self.rows = rows  # list of (line, [Field])
        self.header_line = header_line

    def columns(self):
        return [f.value for f in self.header]

    def index(self, column):
        names = self.columns()
        return names.index(column) if column in names else -1


def _lines(text):
    """The non-empty lines with their 1-based line numbers, as the reader keeps them."""
    out = []
    for number, line in enumerate(text.split("\n"), start=1):
        if line:
            out.append((number, line))
    return out


def _split_record(text, first_line, hazards):
    """Splits one complete record into fields; text may hold newlines of a quoted field."""
    fields = []
    in_quotes = False
    quoted = False
    start = 0
    line = first_line
    line_start = 0
    field_line, field_col = first_line, 1

    def finish(end):
        raw = text[start:end]
        value = raw
        if quoted:
            value = value[1:-1]
            stripped = raw.strip(BLANKS)
            if not (stripped.startswith('"') and stripped.endswith('"')):
                hazards.append((field_line, field_col, "field mixes quoted and bare text: %r" % raw.strip(BLANKS)))
            elif '""' in value:
                hazards.append((field_line, field_col, "doubled quotes are read as two quotes: %r" % value))
        fields.append(Field(value.strip(BLANKS), field_line, field_col, raw))

    for i, ch in enumerate(text):
        if ch == '"':
            if in_quotes:
                quoted = True
            in_quotes = not in_quotes
        elif ch == "," and not in_quotes:
            finish(i)
            quoted = False
            start = i + 1
            field_line, field_col = line, i + 1 - line_start + 1
        elif ch == "\n":
            line += 1
            line_start = i + 1
    finish(len(text))
    return fields


def parse(path, text):
    """Parses CSV text; raises CsvError(line, column, message) where the game's reader would refuse it.

    Returns (Table, hazards), hazards being (line, column, message) for text that parses but would not read
    back as written.
    """
    hazards = []
    if text.startswith("\ufeff"):
        text = text[1:]
    lines = _lines(text)
    if not lines:
        raise CsvError(1, 1, "no data: the file is empty")
    header_line, header_text = lines[0]
    header_text = header_text.rstrip("\r")
    cells = header_text.split(",")
    if cells and cells[-1].strip(BLANKS) == "":
        cells = cells[:-1]
    header = []
    col = 1
    for cell in cells:
        header.append(Field(cell.strip(BLANKS), header_line, col, cell))
        col += len(cell) + 1
    for f in header:
        if f.value == "":
            raise CsvError(header_line, f.column, "empty column name in the header")
    rows = []
    carry = None
    carry_line = 0
    for number, line in lines[1:]:
        line = line.rstrip("\r")
        if carry is not None:
            record, first = carry + line, carry_line
            carry = None
        else:
            record, first = line, number
        if record.count('"') % 2 == 1:
            carry, carry_line = record + "\n", first
            continue
        fields = _split_record(record, first, hazards)
        if len(fields) != len(header):
            raise CsvError(first, 1, "corrupted data: %d fields where the header names %d" % (len(fields), len(header)))
        rows.append((first, fields))
    if carry is not None:
        raise CsvError(carry_line, 1, "a quoted field is never closed")
    return Table(path, header, rows, header_line), hazards
