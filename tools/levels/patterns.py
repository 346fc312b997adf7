"""Layouts a designer would draw, made from a pattern name, a few knobs and a seed.

Every pattern returns a board of ROWS x COLUMNS cell values (0 empty, 1-5 colours, 6 random, 7 centre,
-1 nothing). `colors` is the number of plain colours the layout may use; they are picked from the five
by the seed, so two levels with the same pattern still look different.
"""
import math
import random

from make_levels import COLUMNS, ROWS, hex_distance, neighbours, position

CENTRE = (8, 5)   # the round field turns about this cell


def blank():
    return [[0] * COLUMNS for _ in range(ROWS)]


def palette(colors, rng):
    hues = [1, 2, 3, 4, 5]
    rng.shuffle(hues)
    return hues[:colors]


# ---------------------------------------------------------------- pictures and letters

# Pictures are drawn in letters: a-e are the level's first to fifth colour, '.' is empty, '?' random.
PICTURES = {
    'heart': [
        '. a a a . . . a a a .',
        'a a a a a . a a a a a',
        'a a b b a a a b b a a',
        'a a b b b a b b b a a',
        '. a a b b b b b a a .',
        '. . a a b b b a a . .',
        '. . . a a b a a . . .',
        '. . . . a a a . . . .',
        '. . . . . a . . . . .',
    ],
    'tree': [
        'c c c c c c c c c c c',
        'c c c a a a a a c c c',
        '. c a a b a a b a c .',
        '. . a a a a a a a . .',
        '. a a b a a a b a a .',
        '. . a a a b a a a . .',
        '. . . a a a a a . . .',
        '. . . . c c c . . . .',
        '. . . . c c . . . . .',
        '. . . . c c c . . . .',
        '. . . b b b b b . . .',
    ],
    'fish': [
        'a a a a a a a a a a a',
        '. . . . . b . . . . .',
        '. . . b b b b . . . .',
        '. . b b b c b b . . b',
        '. b b a b b b b b b b',
        '. b b b b b b b b b b',
        '. . b b b c b b . . b',
        '. . . b b b b . . . .',
        '. . . . . b . . . . .',
    ],
    'smile': [
        'c c c c c c c c c c c',
        '. . . a a a a a . . .',
        '. . a a a a a a a . .',
        '. a a b a a a b a a .',
        '. a a b a a a b a a .',
        '. a a a a a a a a a .',
        '. a b a a a a a b a .',
        '. a a b b b b b a a .',
        '. . a a a a a a a . .',
        '. . . a a a a a . . .',
    ],
    'rocket': [
        'd d d d d d d d d d d',
        '. . . . a a . . . . .',
        '. . . . a a a . . . .',
        '. . . a b b a . . . .',
        '. . . a b c b a . . .',
        '. . . a b b a . . . .',
        '. . . a a a a a . . .',
        '. . a a . a . a a . .',
        '. . c c . . . c c . .',
    ],
}

FONT = {   # 5 x 5 letters
    'H': ['x...x', 'x...x', 'xxxxx', 'x...x', 'x...x'],
    'E': ['xxxxx', 'x....', 'xxxx.', 'x....', 'xxxxx'],
    'X': ['x...x', '.x.x.', '..x..', '.x.x.', 'x...x'],
    'P': ['xxxx.', 'x...x', 'xxxx.', 'x....', 'x....'],
    'O': ['.xxx.', 'x...x', 'x...x', 'x...x', '.xxx.'],
    'W': ['x...x', 'x...x', 'x.x.x', 'xx.xx', 'x...x'],
    'I': ['xxxxx', '..x..', '..x..', '..x..', 'xxxxx'],
    'N': ['x...x', 'xx..x', 'x.x.x', 'x..xx', 'x...x'],
    'T': ['xxxxx', '..x..', '..x..', '..x..', '..x..'],
    'A': ['.xxx.', 'x...x', 'xxxxx', 'x...x', 'x...x'],
    'L': ['x....', 'x....', 'x....', 'x....', 'xxxxx'],
    'Y': ['x...x', '.x.x.', '..x..', '..x..', '..x..'],
    'S': ['.xxxx', 'x....', '.xxx.', '....x', 'xxxx.'],
    'U': ['x...x', 'x...x', 'x...x', 'x...x', '.xxx.'],
}


def picture(name, rows, colors, rng, fill_rows=0):
    """The picture `name` under `fill_rows` rows of stripes, repeated downwards to `rows` rows."""
    art = PICTURES[name]
    pal = palette(colors, rng)
    g = blank()
    for r in range(fill_rows):
        # the roof in the picture's own colours, stripes two cells wide
        g[r] = [pal[(c // 2 + r) % len(pal)] for c in range(COLUMNS)]
    r0 = fill_rows
    copy = 0
    while r0 < rows:
        shift = copy % len(pal)
        for i, line in enumerate(art):
            r = r0 + i
            if r >= rows:
                break
            for c, t in enumerate(line.split()):
                if t == '.':
                    continue
                if t == '?':
                    g[r][c] = 6
                else:
                    g[r][c] = pal[(ord(t) - ord('a') + shift) % len(pal)]
        r0 += len(art)
        copy += 1
    return g


def letters(text, rows, colors, rng):
    """Letters hanging in a column from a top bar, each in a colour of its own, on a spine of others."""
    pal = palette(colors, rng)
    g = blank()
    for r in range(2):
        for c in range(COLUMNS):
            g[r][c] = pal[(c // 2 + r) % len(pal)]
    r0, k = 2, 0
    while r0 < rows:
        ch = text[k % len(text)]
        glyph = FONT[ch]
        colour = pal[k % len(pal)]
        other = pal[(k + 1) % len(pal)]
        for i, line in enumerate(glyph):
            for j, t in enumerate(line):
                # each glyph cell two columns wide would not fit 11; one glyph column per board
                # column, centred, and a frame of the other colour around the letter
                c = 3 + j
                if r0 + i < ROWS:
                    g[r0 + i][c] = colour if t == 'x' else other
            if r0 + i < ROWS:
                g[r0 + i][2] = other
                g[r0 + i][8] = other
        r0 += len(glyph)
        # one row of the frame between letters keeps the column hanging together
        if r0 < ROWS:
            for c in range(2, 9):
                g[r0][c] = other
        r0 += 1
        k += 1
    for r in range(rows, ROWS):
        g[r] = [0] * COLUMNS
    return g


# ---------------------------------------------------------------- tilings

def stripes(rows, colors, rng, width=2, slant=0):
    pal = palette(colors, rng)
    g = blank()
    for r in range(rows):
        for c in range(COLUMNS):
            g[r][c] = pal[((c + (r // 2) * slant) // width) % len(pal)]
    return g


def bands(rows, colors, rng, height=2):
    pal = palette(colors, rng)
    g = blank()
    for r in range(rows):
        for c in range(COLUMNS):
            # a band bends in the middle like a smile, so a colour is never one straight row
            bend = 1 if 3 <= c <= 7 else 0
            g[r][c] = pal[((r + bend) // height) % len(pal)]
    return g


def checker(rows, colors, rng, size=2):
    pal = palette(colors, rng)
    g = blank()
    for r in range(rows):
        for c in range(COLUMNS):
            g[r][c] = pal[(r // size + c // size) % len(pal)]
    return g


def diamonds(rows, colors, rng, radius=2):
    """Hexagonal rosettes: every cell takes the colour of its nearest rosette centre, rings alternate."""
    pal = palette(colors, rng)
    centres = []
    step = 2 * radius + 1
    for i, r in enumerate(range(radius, rows + radius, step)):
        for c in range((i % 2) * radius, COLUMNS + radius, step):
            centres.append((r, c))
    g = blank()
    for r in range(rows):
        for c in range(COLUMNS):
            d, k = min((hex_distance((r, c), ce), n) for n, ce in enumerate(centres))
            g[r][c] = pal[(k + (d >= radius)) % len(pal)]
    return g


def waves(rows, colors, rng, height=2):
    pal = palette(colors, rng)
    g = blank()
    phase = rng.random() * 6
    for r in range(rows):
        for c in range(COLUMNS):
            y = r + 1.5 * math.sin(c * 0.7 + phase)
            g[r][c] = pal[int(y // height) % len(pal)]
    return g


def funnel(rows, colors, rng):
    """Wide at the top, narrowing to a neck and widening again: cut the neck and the rest falls."""
    base = waves(rows, colors, rng, height=2)
    g = blank()
    period = 8
    for r in range(rows):
        k = r % period
        half = 5 if k < 2 else max(1, 5 - (k - 1))  # 5,5,4,3,2,1,1,1 ... then wide again
        if k >= 6:
            half = 1 + (k - 6) * 2
        for c in range(COLUMNS):
            if abs(c - 5) <= half:
                g[r][c] = base[r][c]
    return g


def towers(rows, colors, rng, gap=1):
    """Columns of balls with empty lanes between them, joined by a roof: shots go up the lanes."""
    base = stripes(rows, colors, rng, width=1, slant=1)
    g = blank()
    for r in range(rows):
        for c in range(COLUMNS):
            lane = c % 3 == 2 and gap
            if r < 2 or not lane:
                g[r][c] = base[r][c]
    return g


def islands(rows, colors, rng):
    """A roof of two rows and round islands below it, each hanging by a stem of one colour."""
    pal = palette(colors, rng)
    g = blank()
    for r in range(2):
        for c in range(COLUMNS):
            g[r][c] = pal[(c // 3 + r) % len(pal)]
    r0, k = 4, 0
    while r0 + 2 < rows + 2:
        for cc in ((2, 8) if k % 2 == 0 else (5,)):
            centre = (r0, cc)
            for r in range(max(0, r0 - 2), min(ROWS, r0 + 3)):
                for c in range(COLUMNS):
                    d = hex_distance((r, c), centre)
                    if d <= 2:
                        g[r][c] = pal[(k + d + (c > cc)) % len(pal)]
            # the stem up to whatever is above
            for r in range(r0 - 3, r0 - 1):
                if 0 <= r:
                    g[r][cc] = pal[k % len(pal)] if g[r][cc] == 0 else g[r][cc]
        r0 += 4
        k += 1
    for r in range(rows, ROWS):
        g[r] = [0] * COLUMNS
    return g


# ---------------------------------------------------------------- round fields

def ring_cells(radius):
    cr, cc = CENTRE
    cx, cy = position(cr, cc)
    cells = [(r, c) for r in range(ROWS) for c in range(COLUMNS) if hex_distance((r, c), CENTRE) == radius]

    def angle(rc):
        x, y = position(*rc)
        return math.atan2(y - cy, x - cx) % (2 * math.pi)
    return sorted(cells, key=angle), angle


def rounded(kind, radius, colors, rng, gaps=0):
    """A round field of `radius` rings about the centre ball, coloured by `kind`:
    sectors (slices of cake), spiral (slices turning ring by ring), rings (one colour a ring, broken
    into arcs), petals (flower petals of one colour on a second colour)."""
    pal = palette(colors, rng)
    g = [[-1 if False else 0] * COLUMNS for _ in range(ROWS)]
    cr, cc = CENTRE
    g[cr][cc] = 7
    turn = rng.randrange(6)
    for rad in range(1, radius + 1):
        cells, angle = ring_cells(rad)
        for i, (r, c) in enumerate(cells):
            a = angle((r, c)) / (2 * math.pi)          # 0..1 round the ring
            if kind == 'sectors':
                k = int(a * 6 + turn) % len(pal)
            elif kind == 'spiral':
                k = int(a * 6 + rad + turn) % len(pal)
            elif kind == 'rings':
                k = (rad + int(a * 3)) % len(pal)
            elif kind == 'petals':
                # the heart of the flower takes turns of two colours, so no one shot frees the centre
                if rad == 1:
                    k = 1 + i % 2
                else:
                    k = 0 if int(a * 12 + turn) % 2 == 0 else 1 + (rad % max(1, len(pal) - 1))
                k %= len(pal)
            else:
                raise ValueError(f'unknown round pattern "{kind}"')
            g[r][c] = pal[k]
        if gaps and rad == radius:
            # notches in the outer ring: a shape, and a way in
            for i, (r, c) in enumerate(cells):
                if i % max(2, 6 // gaps) == 0:
                    g[r][c] = 0
    return g


# ---------------------------------------------------------------- knobs shared by every layout

def hang(g, anchors):
    """Removes every ball that does not hang from the anchors through its neighbours."""
    seen = set(a for a in anchors if g[a[0]][a[1]] >= 1)
    todo = list(seen)
    while todo:
        for n in neighbours(*todo.pop()):
            if n not in seen and g[n[0]][n[1]] >= 1:
                seen.add(n)
                todo.append(n)
    for r in range(ROWS):
        for c in range(COLUMNS):
            if g[r][c] >= 1 and (r, c) not in seen:
                g[r][c] = 0


def sprinkle(g, share, rng):
    """Turns `share` of the plain balls into balls of a random colour of the level."""
    cells = [(r, c) for r in range(ROWS) for c in range(COLUMNS) if 1 <= g[r][c] <= 5]
    for r, c in rng.sample(cells, int(len(cells) * share)):
        g[r][c] = 6


def open_top(g, empty, rng):
    """Leaves `empty` cells of row 0 open: in a vertical level each is a target star already won."""
    cells = list(range(1, COLUMNS - 1))
    rng.shuffle(cells)
    for c in sorted(cells[:empty]):
        g[0][c] = 0


def break_top_runs(g, longest=3):
    """Splits every run of one colour in the top row longer than `longest`: a top row of one colour would
    give every target at once to the one shot that reaches it."""
    row = g[0]
    plain = sorted({v for r in g for v in r if 1 <= v <= 5})
    if len(plain) < 2:
        return
    c = 0
    while c < COLUMNS:
        end = c
        while end + 1 < COLUMNS and 1 <= row[c] <= 5 and row[end + 1] == row[c]:
            end += 1
        if end - c + 1 > longest:
            for i in range(c + 2, end + 1, 3):
                row[i] = plain[(plain.index(row[c]) + 1 + i % 2) % len(plain)]
        c = end + 1


def make(pattern, mode, rows, colors, seed, random_share=0.0, top_empty=0, **knobs):
    rng = random.Random(seed * 7919 + len(pattern))
    if mode == 'rounded':
        g = rounded(pattern, int(knobs.get('radius', 3)), colors, rng, int(knobs.get('gaps', 0)))
        anchors = [CENTRE]
    else:
        if pattern in PICTURES:
            # a picture whose top row is not full hangs from a roof of two rows
            roof = 0 if '.' not in PICTURES[pattern][0] else 2
            g = picture(pattern, rows, colors, rng, int(knobs.get('fill', roof)))
        elif pattern == 'letters':
            g = letters(knobs.get('text', 'HEX'), rows, colors, rng)
        else:
            fn = {'stripes': stripes, 'bands': bands, 'checker': checker, 'diamonds': diamonds, 'waves': waves,
                  'funnel': funnel, 'towers': towers, 'islands': islands}.get(pattern)
            if fn is None:
                raise ValueError(f'unknown pattern "{pattern}"')
            extra = {k: int(v) for k, v in knobs.items() if k in ('width', 'slant', 'height', 'size', 'radius', 'gap')}
            g = fn(rows, colors, rng, **extra)
        for r in range(rows, ROWS):
            g[r] = [0] * COLUMNS
        open_top(g, top_empty, rng)
        break_top_runs(g)
        anchors = [(0, c) for c in range(COLUMNS)]
    hang(g, anchors)
    if random_share:
        sprinkle(g, random_share, rng)
    return g
