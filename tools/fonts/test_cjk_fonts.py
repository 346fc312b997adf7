#!/usr/bin/env python3
"""The cut-down CJK fonts hold every character their language shows: each translation of its
catalogue and the language's own name on the language button. Run with Debian's python3 (it has
python3-fonttools): test_cjk_fonts.py BUILD_FONT_DIR PO_DIR
"""
import re
import sys
from pathlib import Path

from fontTools.ttLib import TTFont

# The names the language button shows, written out here rather than taken from the code.
OWN_NAMES = {"ja": "日本語", "zh_CN": "简体中文"}


def translations(po):
    text = Path(po).read_text(encoding="utf-8")
    out = []
    for m in re.finditer(r'^msgstr(?:\[\d\])? ((?:".*"\n?)+)', text, re.M):
        out.append("".join(re.findall(r'"((?:[^"\\]|\\.)*)"', m.group(1))).replace("\\n", "\n"))
    return out


def main(font_dir, po_dir):
    missing = []
    for lang, own in OWN_NAMES.items():
        wanted = set(own)
        for t in translations(Path(po_dir) / f"{lang}.po"):
            wanted |= set(t)
        wanted -= set("\n")
        for weight in ("Regular", "Bold"):
            path = Path(font_dir) / f"hexpop-{lang}-{weight}.otf"
            cmap = TTFont(path).getBestCmap()
            lost = sorted(c for c in wanted if ord(c) not in cmap)
            if lost:
                missing.append(f"{path.name} lacks {''.join(lost)!r}")
    for m in missing:
        print(m, file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
