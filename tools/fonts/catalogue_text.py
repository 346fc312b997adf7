#!/usr/bin/env python3
"""Writes every character a catalogue shows (its translations, the English strings it falls back to,
digits and ASCII signs, and the languages' own names the language button shows) to a text file, for
pyftsubset --text-file: the CJK fonts ship cut down to the characters the game can show in that
language.

  catalogue_text.py po/ja.po src/platform/Translate.cpp build/fonts/ja.txt
"""
import re
import string
import sys
from pathlib import Path


def names(source):
    """The strings of the table of the languages' own names in the engine's translation code."""
    code = Path(source).read_text(encoding="utf-8")
    start = code.index("names[] = {")
    return "".join(re.findall(r'"([^"]*)"', code[start:code.index("};", start)]))


def main(po, source, out):
    text = Path(po).read_text(encoding="utf-8")
    chars = set(string.printable) | set("×…—–’“”«»·~") | set(names(source))
    for m in re.finditer(r'"((?:[^"\\]|\\.)*)"', text):
        chars |= set(m.group(1))
    chars -= set("\n\r\t\x0b\x0c")
    Path(out).parent.mkdir(parents=True, exist_ok=True)
    Path(out).write_text("".join(sorted(chars)), encoding="utf-8")


if __name__ == "__main__":
    main(*sys.argv[1:4])
