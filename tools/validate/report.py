"""Collects the problems found in the content, each naming the file, line and column."""

import os


class Report:
    def __init__(self, base=None):
        self.base = base
        self.errors = []

    def _name(self, path):
        if self.base:
            try:
                return os.path.relpath(path, self.base)
            except ValueError:
                return path
        return path

    def error(self, path, line, column, message):
        self.errors.append((self._name(path), line or 0, column or 0, message))

    def lines(self):
        return ["%s:%d:%d: %s" % e for e in self.errors]

    def ok(self):
        return not self.errors
