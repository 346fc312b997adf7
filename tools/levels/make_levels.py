#!/usr/bin/env python3
"""Reads the levels drawn cell by cell in levels.txt (the designs), and writes the Tiled files.

    tools/levels/make_levels.py --show 5   print design 5 as rows of letters
    tools/levels/make_levels.py --tileset  write data/Levels/hexpop.tsx and hexpop-tiles.png

level_tool.py uses it to read the designs and to write a level's TMX; the level files themselves are
written by level_tool.py (a curve.txt line "design:K" takes design K). The description format is
explained at the top of levels.txt. Python 3 and PIL (Debian's python3-pil).
"""
import argparse
import io
import math
import os
import sys

from PIL import Image

COLUMNS, ROWS = 11, 70
TOKENS = {'.': 0, 'B': 1, 'G': 2, 'R': 3, 'V': 4, 'Y': 5, '?': 6, 'C': 7, 'x': -1,
          'L': 8, 'K': 9, 'W': 10, 'H': 11, 'A': 12}  # the special balls: light, cloud, rainbow, black hole, animal
LETTERS = {v: k for k, v in TOKENS.items()}
MODES = {'vertical': 0, 'rounded': 1, 'animals': 2}
TILE_W, TILE_H, HEX_SIDE = 67, 78, 38          # Tiled pixels: pitch 67 across, (78 + 38) / 2 = 58 down
TILE_NAMES = ['blue', 'green', 'red', 'violet', 'yellow', 'random', 'centerball',
              'light', 'cloud', 'Rainbow', 'black_hole', 'animal']
SPECIAL_RGB = [(255, 236, 120), (215, 230, 245), None, (40, 16, 70), (255, 200, 40)]
TILE_RGB = [(52, 120, 230), (60, 185, 80), (225, 55, 55), (150, 80, 210), (245, 205, 40)]

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
OUT = os.path.join(ROOT, 'data', 'Levels')


class DescriptionError(Exception):
    pass


# ---------------------------------------------------------------- grid helpers

def neighbours(r, c):
    """Cells touching (r, c); odd rows are shifted right by half a cell."""
    dcs = (0, 1) if r % 2 else (-1, 0)
    out = [(r, c - 1), (r, c + 1)]
    for dr in (-1, 1):
        out += [(r + dr, c + d) for d in dcs]
    return [(a, b) for a, b in out if 0 <= a < ROWS and 0 <= b < COLUMNS]


def hex_distance(a, b):
    def axial(r, c):
        return c - (r - (r & 1)) // 2, r
    (q1, r1), (q2, r2) = axial(*a), axial(*b)
    dq, dr = q1 - q2, r1 - r2
    return (abs(dq) + abs(dr) + abs(dq + dr)) // 2


def position(r, c):
    return c + (0.5 if r % 2 else 0.0), -r * math.sqrt(3) / 2


# ---------------------------------------------------------------- descriptions

class Level:
    def __init__(self, number, line):
        self.number, self.line = number, line
        self.mode = None
        self.moves = None
        self.colors = None
        self.stars = None
        self.bonuses = 0   # 1: the level turns on the flying bonuses (BONUSES)
        self.title = ''
        self.cells = [[0] * COLUMNS for _ in range(ROWS)]
        self.rows_written = 0
        self.centre = None

    def err(self, lineno, msg):
        raise DescriptionError(f'levels.txt line {lineno} (level {self.number}): {msg}')

    def add_row(self, tokens, lineno):
        if len(tokens) != COLUMNS:
            self.err(lineno, f'a map row needs {COLUMNS} cells, this one has {len(tokens)}')
        if self.rows_written >= ROWS:
            self.err(lineno, f'the map has more than {ROWS} rows')
        row = []
        for t in tokens:
            if t not in TOKENS:
                self.err(lineno, f'unknown cell "{t}" (use {" ".join(TOKENS)})')
            row.append(TOKENS[t])
        self.cells[self.rows_written] = row
        self.rows_written += 1

    def repeat(self, args, lineno):
        if len(args) < 2:
            self.err(lineno, 'repeat COUNT ROWS [recolor XY ...]')
        count, span = int(args[0]), int(args[1])
        if span < 1 or span > self.rows_written:
            self.err(lineno, f'cannot repeat the last {span} rows: only {self.rows_written} are written')
        swaps = {}
        if len(args) > 2:
            if args[2] != 'recolor':
                self.err(lineno, f'unknown repeat option "{args[2]}"')
            for pair in args[3:]:
                if len(pair) != 2 or pair[0] not in TOKENS or pair[1] not in TOKENS:
                    self.err(lineno, f'recolor pairs are two cell letters, not "{pair}"')
                swaps[TOKENS[pair[0]]] = TOKENS[pair[1]]
        block = [list(r) for r in self.cells[self.rows_written - span:self.rows_written]]
        for _ in range(count):
            block = [[swaps.get(v, v) for v in r] for r in block]
            for r in block:
                self.add_row([LETTERS[v] for v in r], lineno)

    def ring(self, args, lineno):
        if self.centre is None:
            self.err(lineno, 'a ring needs "centre ROW COLUMN" first')
        if len(args) < 3 or args[1] not in ('cycle', 'sectors'):
            self.err(lineno, 'ring RADIUS cycle|sectors CELL ...')
        radius, how, tokens = int(args[0]), args[1], args[2:]
        for t in tokens:
            if t not in TOKENS:
                self.err(lineno, f'unknown cell "{t}"')
        cr, cc = self.centre
        cx, cy = position(cr, cc)
        cells = [(r, c) for r in range(ROWS) for c in range(COLUMNS) if hex_distance((r, c), (cr, cc)) == radius]
        if radius > 0 and len(cells) != 6 * radius:
            self.err(lineno, f'ring {radius} does not fit on the board around row {cr}, column {cc}')

        def angle(rc):
            x, y = position(*rc)
            return math.atan2(y - cy, x - cx) % (2 * math.pi)
        cells.sort(key=angle)
        for i, (r, c) in enumerate(cells):
            if how == 'cycle':
                t = tokens[i % len(tokens)]
            else:
                t = tokens[min(len(tokens) - 1, int(angle((r, c)) / (2 * math.pi) * len(tokens)))]
            self.cells[r][c] = TOKENS[t]


def parse(path):
    levels, cur, in_map = [], None, False
    with open(path, encoding='utf-8') as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.split('#', 1)[0].strip()
            if not line:
                continue
            words = line.split()
            head, args = words[0], words[1:]
            if head == 'level':
                cur, in_map = Level(int(args[0]), lineno), False
                if cur.number != len(levels) + 1:
                    raise DescriptionError(f'levels.txt line {lineno}: level {cur.number} should be level {len(levels) + 1}')
                levels.append(cur)
            elif cur is None:
                raise DescriptionError(f'levels.txt line {lineno}: "{head}" before the first "level"')
            elif head == 'title':
                cur.title = ' '.join(args)
            elif head == 'mode':
                if args[0] not in MODES:
                    cur.err(lineno, f'mode is one of {", ".join(MODES)}')
                cur.mode = args[0]
            elif head == 'moves':
                cur.moves = int(args[0])
            elif head == 'colors':
                cur.colors = int(args[0])
            elif head == 'stars':
                cur.stars = [int(a) for a in args] if args != ['auto'] else 'auto'
            elif head == 'map':
                in_map = True
            elif head == 'repeat':
                cur.repeat(args, lineno)
            elif head == 'centre':
                cur.centre = (int(args[0]), int(args[1]))
                cur.cells[cur.centre[0]][cur.centre[1]] = TOKENS['C']
            elif head == 'ring':
                cur.ring(args, lineno)
            elif in_map:
                cur.add_row(words, lineno)
            else:
                cur.err(lineno, f'unknown line "{line}"')
    for lv in levels:
        finish(lv)
    return levels


def balls(lv):
    return [(r, c) for r in range(ROWS) for c in range(COLUMNS) if lv.cells[r][c] >= 1]


def finish(lv):
    """Fills in what a description may leave out and checks the level's rules."""
    if lv.mode is None or lv.moves is None:
        lv.err(lv.line, 'needs "mode" and "moves"')
    plain = sorted({lv.cells[r][c] for r, c in balls(lv) if lv.cells[r][c] <= 5})
    if lv.colors is None:
        lv.colors = len(plain)
    if plain and lv.colors != len(plain):
        lv.err(lv.line, f'"colors {lv.colors}" but the map uses {len(plain)} plain colours')
    if not 2 <= lv.colors <= 5:
        lv.err(lv.line, 'a level has 2 to 5 colours')
    count = len(balls(lv))
    if lv.stars in (None, 'auto'):
        # A first guess until the level is measured (see levels.txt): the built-in player scores
        # about 55 to 80 points a ball of the map (bursts, pots, and the moves left after a win),
        # so three stars at about 55 a ball, two at 38 and one at 22.
        lv.stars = [max(100, round(count * per_ball / 100.0) * 100) for per_ball in (22, 38, 55)]
    if len(lv.stars) != 3 or not (0 < lv.stars[0] < lv.stars[1] < lv.stars[2]):
        lv.err(lv.line, 'stars are three rising positive numbers')
    check_shape(lv)


def check_shape(lv):
    centres = [(r, c) for r in range(ROWS) for c in range(COLUMNS) if lv.cells[r][c] == 7]
    if lv.mode == 'rounded':
        if len(centres) != 1:
            lv.err(lv.line, 'a rounded level has exactly one centre ball (C)')
        anchors = centres
    else:
        if centres:
            lv.err(lv.line, 'only a rounded level has a centre ball')
        anchors = [(0, c) for c in range(COLUMNS) if lv.cells[0][c] >= 1]
        stuck = [c for c in range(COLUMNS) if lv.cells[0][c] in (11, 12)]
        if stuck:
            lv.err(lv.line, f'row 0, column {stuck[0]}: a black hole or an animal there could never be cleared')
        if lv.mode == 'vertical':
            top = lv.cells[0]
            empty = sum(1 for v in top if v == 0)
            if empty > 5:
                lv.err(lv.line, f'row 0 has {empty} empty cells: six or more would win the level at once')
            if sum(1 for v in top if v >= 0) < 6:
                lv.err(lv.line, 'row 0 needs six cells that are empty or hold a ball (the target stars)')
    seen, todo = set(anchors), list(anchors)
    while todo:
        for n in neighbours(*todo.pop()):
            if n not in seen and lv.cells[n[0]][n[1]] >= 1:
                seen.add(n)
                todo.append(n)
    loose = [rc for rc in balls(lv) if rc not in seen]
    if loose:
        lv.err(lv.line, f'{len(loose)} balls hang from nothing, the first at row {loose[0][0]}, column {loose[0][1]}')


# ---------------------------------------------------------------- output

def tmx(lv):
    props = [('GM', MODES[lv.mode]), ('LMT', lv.moves), ('COLORS', lv.colors),
             ('STAR1', lv.stars[0]), ('STAR2', lv.stars[1]), ('STAR3', lv.stars[2])]
    if lv.bonuses:
        props.append(('BONUSES', 1))
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           f'<!-- Level {lv.number}: {lv.title}. Made by tools/levels/make_levels.py from tools/levels/levels.txt. -->',
           f'<map version="1.10" orientation="hexagonal" renderorder="right-down" width="{COLUMNS}" height="{ROWS}" '
           f'tilewidth="{TILE_W}" tileheight="{TILE_H}" hexsidelength="{HEX_SIDE}" staggeraxis="y" staggerindex="odd" '
           f'infinite="0" nextlayerid="2" nextobjectid="1">',
           ' <properties>']
    out += [f'  <property name="{n}" type="int" value="{v}"/>' for n, v in props]
    out += [' </properties>',
            ' <tileset firstgid="1" source="hexpop.tsx"/>',
            f' <layer id="1" name="balls" width="{COLUMNS}" height="{ROWS}">',
            '  <data>']
    for r in range(ROWS):
        out.append('   ' + ''.join(f'<tile gid="{v}"/>' for v in lv.cells[r]))
    out += ['  </data>', ' </layer>', '</map>', '']
    return '\n'.join(out)


def tsx():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!-- The ball values of a Hexpop level for Tiled. gid = value: 1 blue ... 5 yellow, 6 random, 7 centre ball, 8 light, 9 cloud, 10 rainbow, 11 black hole, 12 animal. -->',
           f'<tileset version="1.10" name="hexpop" tilewidth="{TILE_W}" tileheight="{TILE_H}" '
           f'tilecount="{len(TILE_NAMES)}" columns="{len(TILE_NAMES)}">',
           f' <image source="hexpop-tiles.png" width="{TILE_W * len(TILE_NAMES)}" height="{TILE_H}"/>']
    for i, name in enumerate(TILE_NAMES):
        out.append(f' <tile id="{i}" type="{name}"><properties><property name="value" type="int" value="{i + 1}"/>'
                   f'</properties></tile>')
    out += ['</tileset>', '']
    return '\n'.join(out)


def tiles_png():
    """A strip of hex tiles: five colour balls, a many-coloured random ball, the centre ball, the special balls."""
    w, h = TILE_W * len(TILE_NAMES), TILE_H
    px = bytearray(w * h * 4)

    def put(x, y, rgba):
        i = (y * w + x) * 4
        a = rgba[3] / 255.0
        for k in range(3):
            px[i + k] = int(px[i + k] * (1 - a) + rgba[k] * a)
        px[i + 3] = max(px[i + 3], rgba[3])

    for t in range(len(TILE_NAMES)):
        ox, cx, cy = t * TILE_W, t * TILE_W + TILE_W / 2, TILE_H / 2
        radius = 31 if t == 6 else 27
        for y in range(h):
            for x in range(ox, ox + TILE_W):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                d = math.hypot(dx, dy)
                if d > radius:
                    continue
                if t < 5:
                    base = TILE_RGB[t]
                elif t in (5, 9):
                    base = TILE_RGB[int((math.atan2(dy, dx) % (2 * math.pi)) / (2 * math.pi) * 5) % 5]
                elif t >= 7:
                    base = SPECIAL_RGB[t - 7]
                else:
                    base = (200, 30, 90)
                shade = 0.75 + 0.25 * max(0.0, 1 - d / radius)
                rgb = tuple(min(255, int(v * shade)) for v in base)
                put(x, y, rgb + (255,))
                if math.hypot(dx + radius * 0.35, dy + radius * 0.4) < radius * 0.22:
                    put(x, y, (255, 255, 255, 150))          # highlight
                if t == 6 and any(math.hypot(dx - ex, dy + 6) < 5 for ex in (-9, 9)):
                    put(x, y, (255, 255, 255, 255))          # the monster's eyes
    out = io.BytesIO()
    Image.frombytes('RGBA', (w, h), bytes(px)).save(out, format='PNG', compress_level=9)
    return out.getvalue()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--show', type=int, metavar='K', help='print design K as letters')
    ap.add_argument('--tileset', action='store_true', help='write the Tiled tileset files')
    ap.add_argument('--descriptions', default=os.path.join(HERE, 'levels.txt'))
    ap.add_argument('--out', default=OUT)
    a = ap.parse_args()
    try:
        levels = parse(a.descriptions)
    except (DescriptionError, ValueError, IndexError) as e:
        print(f'make_levels: {e}', file=sys.stderr)
        return 1
    if a.show:
        lv = levels[a.show - 1]
        print(f'design {lv.number} ({lv.mode}, {lv.moves} moves, {lv.colors} colours, {len(balls(lv))} balls)')
        last = max([r for r, _ in balls(lv)] + [0])
        for r in range(last + 1):
            print((' ' if r % 2 else '') + ' '.join(LETTERS[v] for v in lv.cells[r]))
        return 0
    if a.tileset:
        os.makedirs(a.out, exist_ok=True)
        for name, data in (('hexpop.tsx', tsx().encode()), ('hexpop-tiles.png', tiles_png())):
            with open(os.path.join(a.out, name), 'wb') as f:
                f.write(data)
        return 0
    ap.print_help()
    return 0


if __name__ == '__main__':
    sys.exit(main())
