"""Content checks for the shipped game data: one module per concern.

Every module of this package that defines check(content, report) is run by tools/validate-content,
in file-name order, so a new concern (assets.py, ...) needs no change elsewhere.
"""
