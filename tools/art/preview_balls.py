#!/usr/bin/env python3
"""Writes src/ui/PreviewBalls.h: where the balls of the pre-level panel's mode pictures
(data/art/tut_mode_*.svg) are, so the panel can draw them over the picture in the level's own colours.
A test reads the pictures again and checks the table (tests/ui/PreviewBallsTest.cpp)."""
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
PICTURES = ["tut_mode_vertical", "tut_mode_rounded", "tut_mode_animals"]  # in the order of the modes
BALL = re.compile(r'<g transform="translate\(([\d.]+) ([\d.]+)\) scale\(([\d.]+) [\d.]+\) translate\(-50.00 -50.00\)">')
MAIN = re.compile(r'offset="0.24" stop-color="(#[0-9a-f]{6})"')
# The main colour of each ball art (data/art/ball_*.svg).
COLOURS = {"#2f8cff": "blue", "#3cc43c": "green", "#f03a3a": "red", "#a64df0": "violet", "#ffd21f": "yellow"}


def balls(text):
    """(x, y, radius, colour index in order of first appearance) of every plain ball of a picture, in
    drawing order; a target star drawn over one of them follows it with colour -1, so that it can be
    drawn again over the new ball."""
    found, order = [], []
    starts = [m for m in BALL.finditer(text)]
    for i, m in enumerate(starts):
        end = starts[i + 1].start() if i + 1 < len(starts) else len(text)
        colour = MAIN.search(text, m.end(), end)
        x, y, r = float(m.group(1)), float(m.group(2)), 50 * float(m.group(3))
        if not colour or colour.group(1) not in COLOURS:
            if any((bx - x) ** 2 + (by - y) ** 2 < (br + r) ** 2 for bx, by, br, c in found if c >= 0):
                found.append((x, y, r, -1))
            continue
        c = colour.group(1)
        if c not in order:
            order.append(c)
        found.append((x, y, r, order.index(c)))
    return found


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "src", "ui", "PreviewBalls.h")
    lines = ["#pragma once",
             "// Made by tools/art/preview_balls.py from data/art/tut_mode_*.svg; run it again when they change.",
             "#include <cstddef>", "#include <span>", "",
             "// A ball of a mode picture: its centre and radius in the picture's own pixels (x right, y down",
             "// from the top left corner) and which of the picture's colours it has (0 the first one seen; -1 a",
             "// target star drawn over the balls).",
             "struct PreviewBall {", "    float x, y, r;", "    int colour;", "};", ""]
    names = []
    most = 0
    for picture in PICTURES:
        with open(os.path.join(ROOT, "data", "art", picture + ".svg")) as f:
            found = balls(f.read())
        name = "k" + "".join(p.capitalize() for p in picture.split("_")[1:]) + "Balls"
        names.append(name)
        most = max(most, len(found))
        lines.append(f"inline constexpr PreviewBall {name}[] = {{")
        for x, y, r, c in found:
            lines.append(f"    {{{x:.2f}f, {y:.2f}f, {r:.2f}f, {c}}},")
        lines.append("};")
    lines.append("")
    lines.append("// The balls of each mode's picture, in the order of the modes.")
    lines.append("inline constexpr std::span<const PreviewBall> kPreviewBalls[] = {" + ", ".join(names) + "};")
    lines.append("inline constexpr std::size_t kMostPreviewBalls = " + str(most) + ";")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")
    # The code's own style, where clang-format is installed (scripts/check-format checks it).
    if shutil.which("clang-format"):
        subprocess.run(["clang-format", "-i", "--style=file", out], cwd=ROOT, check=True)


if __name__ == "__main__":
    main()
