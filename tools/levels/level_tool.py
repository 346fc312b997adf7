#!/usr/bin/env python3
"""The level tool: lays out the levels of curve.txt, calibrates them with the built-in player, and
measures the difficulty curve.

    level_tool.py make [LEVELS] [--force]       write data/Levels/N.tmx from curve.txt
    level_tool.py calibrate [LEVELS] [--force]  play each level over 20 seeds and set its moves and stars
    level_tool.py refine [LEVELS] [--lower]    play with the level's own moves and correct them towards the curve
    level_tool.py stars [LEVELS] [--force]      play each level over 20 seeds and set only its stars
    level_tool.py table                         docs/levels.md and docs/levels.png from --check-levels
    level_tool.py vary LEVELS --try "K=V ..."   measure variants of each level (other seeds, rows, ...)
                                                and print how much room each leaves; --apply writes the
                                                tightest into curve.txt
    level_tool.py status                        which level files a person has changed since the tool wrote them
    level_tool.py show N                        print level N as rows of letters

LEVELS is "N", "N-M" or a list of them like "3,7-9" (default: every level of curve.txt). The tool keeps the hash of every file it
wrote in written.json; a file whose text no longer has that hash was changed by a person and is left as
it is unless --force is given (calibrate then only reports what it measured).

Python 3 with Debian's python3-pil and python3-matplotlib (the tile strip and the chart); the built-in
player is the game's own (`hexpop --check-levels`).
"""
import argparse
import concurrent.futures
import hashlib
import json
import math
import os
import re
import subprocess
import sys
import time

import make_levels as ml
import patterns
import plot

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = ml.ROOT
OUT = ml.OUT
CURVE = os.path.join(HERE, 'curve.txt')
WRITTEN = os.path.join(HERE, 'written.json')
CALIBRATION = os.path.join(HERE, 'calibration.json')
DEFAULT_BINARY = os.path.join(ROOT, 'build', 'hexpop')
SEEDS = 20
PROBE_MOVES = 150          # moves for the measuring run: enough that the player never runs out
MIN_MOVES = 10             # even a level won in three shots gives room to look around
MAX_JOBS = 6               # the machine is shared


# ---------------------------------------------------------------- the curve

class Entry:
    def __init__(self, number, mode, pattern, knobs, title, lineno):
        self.number, self.mode, self.pattern, self.knobs, self.title, self.lineno = \
            number, mode, pattern, knobs, title, lineno

    def get(self, key, default=None, kind=int):
        return kind(self.knobs[key]) if key in self.knobs else default

    @property
    def design(self):
        return self.pattern.startswith('design:')


def read_curve(path=CURVE):
    entries = []
    with open(path, encoding='utf-8') as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.split('#', 1)[0].rstrip()
            if not line.strip():
                continue
            body, _, title = line.partition('|')
            words = body.split()
            if len(words) < 3:
                raise SystemExit(f'curve.txt line {lineno}: "NUMBER MODE PATTERN key=value ... | title"')
            number, mode, pattern = int(words[0]), words[1], words[2]
            if mode not in ml.MODES:
                raise SystemExit(f'curve.txt line {lineno}: mode is one of {", ".join(ml.MODES)}')
            if number != len(entries) + 1:
                raise SystemExit(f'curve.txt line {lineno}: level {number} should be level {len(entries) + 1}')
            knobs = {}
            for w in words[3:]:
                k, eq, v = w.partition('=')
                if not eq:
                    raise SystemExit(f'curve.txt line {lineno}: "{w}" is not key=value')
                knobs[k] = v
            entries.append(Entry(number, mode, pattern, knobs, title.strip(), lineno))
    return entries


def targets(n):
    """The curve's aim for level n: the share of seeds to win, and the median share of moves left."""
    win = 1.0 if n <= 10 else 0.9 if n <= 30 else 0.85 if n <= 60 else 0.8
    if n <= 40:
        left = 0.65 - (0.65 - 0.08) * (n - 1) / 99
    else:
        # From level 41 the room shrinks faster: about a third of the moves left in 41-60, a quarter
        # in 61-80, and under a fifth in the last twenty levels.
        for lo, hi, at_lo, at_hi in ((41, 60, 0.36, 0.30), (61, 80, 0.28, 0.21), (81, 100, 0.18, 0.08)):
            if lo <= n <= hi:
                left = at_lo + (at_hi - at_lo) * (n - lo) / (hi - lo)
                break
        else:
            left = 0.08
    return win, left


def layout(e):
    if e.design:
        designs = ml.parse(os.path.join(HERE, 'levels.txt'))
        lv = designs[int(e.pattern.split(':')[1]) - 1]
        return [list(r) for r in lv.cells]
    return patterns.make(e.pattern, e.mode, e.get('rows', 8), e.get('colors', 3), e.get('seed', e.number),
                         random_share=e.get('random', 0.0, float), top_empty=e.get('open', 0),
                         **{k: v for k, v in e.knobs.items()
                            if k not in ('rows', 'colors', 'seed', 'random', 'open', 'moves', 'special', 'win', 'left', 'bonuses')})


def level_of(e, moves, stars):
    lv = ml.Level(e.number, e.lineno)
    lv.mode, lv.title = e.mode, e.title
    lv.cells = layout(e)
    lv.moves = moves
    lv.bonuses = e.get('bonuses', 0)
    if lv.bonuses not in (0, 1):
        raise SystemExit(f'curve.txt line {e.lineno}: bonuses is 0 or 1')
    plain = {v for row in lv.cells for v in row if 1 <= v <= 5}
    lv.colors = len(plain) if plain else e.get('colors', 3)
    lv.stars = stars or 'auto'
    ml.finish(lv)
    return lv


def tmx_text(e, lv):
    text = ml.tmx(lv)
    note = f'Made by tools/levels/level_tool.py from tools/levels/curve.txt ({e.pattern}, seed {e.get("seed", e.number)}).'
    return re.sub(r'Made by [^>]*-->', note + ' -->', text, count=1)


# ---------------------------------------------------------------- files the tool owns

def load_json(path):
    if os.path.exists(path):
        with open(path, encoding='utf-8') as f:
            return json.load(f)
    return {}


def save_json(path, data):
    with open(path, 'w', encoding='utf-8') as f:
        json.dump(data, f, indent=1, sort_keys=True)
        f.write('\n')


def sha(data):
    return hashlib.sha256(data).hexdigest()


def hand_changed(n, written):
    """True when level n's file exists and is not what the tool last wrote there."""
    p = os.path.join(OUT, f'{n}.tmx')
    if not os.path.exists(p):
        return False
    with open(p, 'rb') as f:
        return written.get(str(n)) != sha(f.read())


def write_level(e, moves, stars, written, force):
    if hand_changed(e.number, written) and not force:
        print(f'level {e.number}: changed by hand since the tool wrote it; left as it is (--force overwrites)')
        return False
    data = tmx_text(e, level_of(e, moves, stars)).encode()
    with open(os.path.join(OUT, f'{e.number}.tmx'), 'wb') as f:
        f.write(data)
    written[str(e.number)] = sha(data)
    return True


# ---------------------------------------------------------------- the built-in player

def check(binary, levels, seeds=SEEDS, jobs=MAX_JOBS, data=None):
    """Plays each level with seeds 1..seeds through `hexpop --check-levels`, one process per level,
    at most `jobs` at a time. Returns {level: row} with the parsed row of the checker's table. `data`:
    a data folder of its own (one per level: {level: folder}) instead of the game's."""
    def one(n):
        extra = ['--data', data[n]] if data else []
        run = subprocess.run([binary, '--check-levels', str(n), '--seeds', str(seeds), '--win-floor', '0'] + extra,
                             capture_output=True, text=True, cwd=ROOT)
        rows = parse_table(run.stdout)
        if n not in rows:
            raise SystemExit(f'level {n}: the checker printed no row\n{run.stdout}{run.stderr}')
        return rows[n]
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        return dict(zip(levels, pool.map(one, levels)))


ROW = re.compile(r'^\s*(\d+)\s+(Vertical|Rounded|Animals)\s+(.*)$')


def parse_table(text):
    """The rows of the checker's table: results, moves left, scores and stars of each seed."""
    rows = {}
    for line in text.splitlines():
        m = ROW.match(line)
        if not m:
            continue
        words = m.group(3).split()
        k = next(i for i, w in enumerate(words) if re.fullmatch(r'\d+/\d+', w))
        results = words[:k]
        s = len(results)
        moves = [int(w) for w in words[k + 1:k + 1 + s]]
        scores = [int(w) for w in words[k + 1 + s:k + 1 + 2 * s]]
        rest = words[k + 1 + 2 * s:]
        rows[int(m.group(1))] = {
            'mode': m.group(2), 'results': results, 'moves_left': moves, 'scores': scores,
            'stars': [int(ch) for ch in rest[0]], 'thresholds': [int(v) for v in rest[1].split('/')],
            'moves': int(rest[2]), 'left_share': int(rest[3].rstrip('%')) / 100.0,
            'below': 'BELOW' in line,
        }
    return rows


def percentile(values, p):
    """The p-th percentile (0..100) of values, linear between the two nearest ranks."""
    v = sorted(values)
    if not v:
        return 0
    x = (len(v) - 1) * p / 100.0
    lo, hi = int(math.floor(x)), int(math.ceil(x))
    return v[lo] + (v[hi] - v[lo]) * (x - lo)


def moves_for(n, used):
    """Moves for level n from the moves the player used on each seed of the measuring run (None: not
    won there). Enough for the curve's win share, and no more than its share of moves left allows."""
    win, left = targets(n)
    won = sorted(u for u in used if u is not None)
    if not won:
        return None
    need = math.ceil(len(used) * win)
    if len(won) < need:
        return None
    enough = won[need - 1] if win < 1 else won[-1] + max(2, math.ceil(0.1 * won[-1]))
    room = math.ceil(percentile(won, 50) / (1 - left))
    return max(enough, room, MIN_MOVES)


def star_thresholds(scores):
    """The star thresholds from the winning scores. One star means the level was won: the first threshold
    sits a quarter below the lowest winning score, so a win that scores less than any seed of the player
    (a human who ends on the last move, with no balls left to push into the pots) still earns it; a win
    with no star would leave the next level locked on the map. Two and three stars at the 50th and 85th
    percentile."""
    def rnd(x):
        return max(10, int(x / 10.0) * 10)
    s1 = rnd(0.75 * min(scores))
    s2, s3 = (rnd(percentile(scores, p)) for p in (50, 85))
    s2 = max(s2, s1 + 10)
    s3 = max(s3, s2 + 10)
    return [s1, s2, s3]


STAR_PROPERTY = re.compile(r'(<property name="STAR([123])"(?: type="int")? value=")(-?\d+)(")')


def with_stars(text, stars):
    """The level file's text with its three star thresholds replaced and nothing else touched."""
    found = set()

    def put(m):
        found.add(m.group(2))
        return f'{m.group(1)}{stars[int(m.group(2)) - 1]}{m.group(4)}'
    out = STAR_PROPERTY.sub(put, text)
    if found != {'1', '2', '3'}:
        raise SystemExit('a level file without its three STAR properties')
    return out


# ---------------------------------------------------------------- commands

def pick(entries, text):
    if not text:
        return entries
    wanted = set()
    for part in text.split(','):
        a, _, b = part.partition('-')
        wanted.update(range(int(a), int(b or a) + 1))
    return [e for e in entries if e.number in wanted]


def cmd_make(a, entries):
    written, cal = load_json(WRITTEN), load_json(CALIBRATION)
    n = 0
    for e in pick(entries, a.levels):
        c = cal.get(str(e.number), {})
        moves = e.get('moves') or c.get('moves') or PROBE_MOVES
        n += write_level(e, moves, c.get('stars'), written, a.force)
    save_json(WRITTEN, written)
    if not os.path.exists(os.path.join(OUT, 'hexpop.tsx')):
        for name, data in (('hexpop.tsx', ml.tsx().encode()), ('hexpop-tiles.png', ml.tiles_png())):
            with open(os.path.join(OUT, name), 'wb') as f:
                f.write(data)
    print(f'level_tool: wrote {n} level files')
    return 0


def cmd_calibrate(a, entries):
    written, cal = load_json(WRITTEN), load_json(CALIBRATION)
    chosen = [e for e in pick(entries, a.levels)]
    mine = [e for e in chosen if a.force or not hand_changed(e.number, written)]
    for e in chosen:
        if e not in mine:
            print(f'level {e.number}: changed by hand; measured, not rewritten')
    t0 = time.time()
    # 1. A measuring run with moves to spare: how many shots the player needs on each seed. The player
    #    does not look at the moves, so with fewer moves a seed plays the same shots and is won exactly
    #    when it needed no more than it has.
    for e in mine:
        write_level(e, e.get('moves') or PROBE_MOVES, None, written, True)
    probe = check(a.binary, [e.number for e in mine], jobs=a.jobs)
    failed = []
    for e in mine:
        row = probe[e.number]
        used = [row['moves'] - m if r == 'win' else None for r, m in zip(row['results'], row['moves_left'])]
        moves = e.get('moves') or moves_for(e.number, used)
        if moves is None:
            failed.append(e.number)
            moves = PROBE_MOVES
        cal[str(e.number)] = {'moves': moves, 'used': used}
        write_level(e, moves, None, written, True)
    # 2. The run with the level's own moves sets the stars from the winning scores.
    final = check(a.binary, [e.number for e in mine], jobs=a.jobs)
    for e in mine:
        row = final[e.number]
        wins = [s for r, s in zip(row['results'], row['scores']) if r == 'win']
        stars = star_thresholds(wins) if wins else None
        cal[str(e.number)].update(stars=stars, wins=len(wins), left_share=row['left_share'])
        write_level(e, cal[str(e.number)]['moves'], stars, written, True)
        print(f'level {e.number:3}: {len(wins):2}/{SEEDS} won, {row["moves"]} moves, '
              f'{round(100 * row["left_share"])} % left, stars {stars}')
    for e in chosen:
        if e not in mine:
            row = check(a.binary, [e.number], jobs=1)[e.number]
            print(f'level {e.number:3} (by hand): {row["results"].count("win")}/{SEEDS} won, '
                  f'{round(100 * row["left_share"])} % left')
    save_json(WRITTEN, written)
    save_json(CALIBRATION, cal)
    print(f'level_tool: calibrated {len(mine)} levels in {time.time() - t0:.0f} s')
    if failed:
        print(f'level_tool: the player could not win these often enough even with {PROBE_MOVES} moves: '
              f'{", ".join(map(str, failed))}')
    return 1 if failed else 0


def cmd_refine(a, entries):
    """Plays each level with its own moves and moves them towards the curve: more when it is won by fewer
    seeds than the curve asks, fewer (with --lower) when it is won by more and leaves more moves than the
    curve's share. The seeds of a level do not play quite the same shots with other moves (the last-moves
    warning and the goal display take their turn), so the measuring run's moves are a first guess that
    this corrects."""
    written, cal = load_json(WRITTEN), load_json(CALIBRATION)
    mine = [e for e in pick(entries, a.levels) if a.force or not hand_changed(e.number, written)]
    t0 = time.time()
    for rnd in range(a.rounds):
        rows = check(a.binary, [e.number for e in mine], jobs=a.jobs)
        changed = 0
        for e in mine:
            n, row = e.number, rows[e.number]
            win, left = targets(n)
            need = math.ceil(SEEDS * win)
            used = sorted(row['moves'] - m for r, m in zip(row['results'], row['moves_left']) if r == 'win')
            moves = row['moves']
            if e.get('moves'):
                new = moves
            elif len(used) < need:
                new = moves + max(2, math.ceil(0.08 * moves))
            elif a.lower and row['left_share'] > left + 0.03 and len(used) > need:
                room = math.ceil(percentile(used, 50) / (1 - left))
                new = min(moves, max(used[need - 1] + 1, room, MIN_MOVES))
            else:
                new = moves
            wins = [sc for r, sc in zip(row['results'], row['scores']) if r == 'win']
            stars = star_thresholds(wins) if wins else cal.get(str(n), {}).get('stars')
            c = cal.setdefault(str(n), {})
            if new != moves:
                changed += 1
                print(f'level {n:3}: {len(used):2}/{SEEDS} won with {moves} moves, '
                      f'{round(100 * row["left_share"])} % left: {new} moves')
            else:
                c.update(stars=stars, wins=len(used), left_share=row['left_share'])
            c['moves'] = new
            write_level(e, new, c.get('stars'), written, True)
        save_json(WRITTEN, written)
        save_json(CALIBRATION, cal)
        print(f'level_tool: round {rnd + 1}: {changed} levels changed their moves ({time.time() - t0:.0f} s)')
        if not changed:
            break
    return 0


def floor_of(n):
    return 100 if n <= 10 else 80


def cmd_table(a, entries):
    numbers = [e.number for e in entries]
    t0, cpu0 = time.time(), children_cpu()
    rows = check(a.binary, numbers, jobs=a.jobs)
    took, cpu = time.time() - t0, children_cpu() - cpu0
    by = {e.number: e for e in entries}
    os.makedirs(os.path.join(ROOT, 'docs'), exist_ok=True)
    lines = ['# The levels and their difficulty curve', '',
             'Made by `tools/levels/level_tool.py table` from `hexpop --check-levels 1-100 --seeds 20`: the',
             'built-in player plays every level with seeds 1 to 20. *Won* is the share of seeds won, *left* the',
             'median share of the level\'s moves a seed leaves over (a lost seed leaves none), *score* the median',
             'score of the winning seeds. Every level must be won by at least 80 % of the seeds, levels 1 to 10 by',
             'all of them.', '',
             '![Win rate and moves left against the level number](levels.png)', '']
    summary = summarise(rows, by)
    lines += summary + ['']
    lines += ['*Fewest* is the fewest moves a winning seed used: a level is not won by one lucky shot.', '',
              '| level | mode | pattern | colours | moves | won | left | fewest | score | stars 1/2/3 | new |',
              '|---:|---|---|---:|---:|---:|---:|---:|---:|---|---|']
    for n in numbers:
        r, e = rows[n], by[n]
        won = r['results'].count('win')
        wins = [s for res, s in zip(r['results'], r['scores']) if res == 'win']
        mark = '' if won * 100 >= floor_of(n) * len(r['results']) else ' **below its floor**'
        used = [r['moves'] - m for res, m in zip(r['results'], r['moves_left']) if res == 'win']
        lines.append(f'| {n} | {r["mode"]} | {e.title} ({e.pattern}) | {colours_of(e)} | {r["moves"]} | '
                     f'{round(100 * won / len(r["results"]))} %{mark} | {round(100 * r["left_share"])} % | '
                     f'{min(used) if used else "-"} | '
                     f'{int(percentile(wins, 50)) if wins else "-"} | {"/".join(map(str, r["thresholds"]))} | '
                     f'{e.knobs.get("special", "").replace("_", " ")} |')
    lines += ['', f'The {len(numbers)} levels × {SEEDS} seeds took {took:.0f} s on {a.jobs} processes, '
              f'{cpu:.0f} s of processor time summed over them (processes that share the machine run a little '
              f'slower than one alone).', '']
    with open(os.path.join(ROOT, 'docs', 'levels.md'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines))
    points = [(n, rows[n]['results'].count('win') / len(rows[n]['results']), rows[n]['left_share']) for n in numbers]
    plot.write_png(os.path.join(ROOT, 'docs', 'levels.png'), points)
    print('\n'.join(summary))
    bad = [n for n in numbers if rows[n]['results'].count('win') * 100 < floor_of(n) * len(rows[n]['results'])]
    print(f'level_tool: docs/levels.md and docs/levels.png written ({took:.0f} s, {cpu:.0f} s of processor time)')
    if bad:
        print(f'level_tool: below their floor: {", ".join(map(str, bad))}')
    return 1 if bad else 0


def children_cpu():
    import resource
    u = resource.getrusage(resource.RUSAGE_CHILDREN)
    return u.ru_utime + u.ru_stime


def colours_of(e):
    g = layout(e)
    plain = {v for row in g for v in row if 1 <= v <= 5}
    return len(plain) or e.get('colors', 3)


def summarise(rows, by):
    out = ['| | levels | won (mean) | lowest won | median moves left |', '|---|---:|---:|---:|---:|']

    def line(name, ns):
        if not ns:
            return
        won = [rows[n]['results'].count('win') / len(rows[n]['results']) for n in ns]
        left = sorted(rows[n]['left_share'] for n in ns)
        out.append(f'| {name} | {len(ns)} | {round(100 * sum(won) / len(won))} % | {round(100 * min(won))} % | '
                   f'{100 * percentile(left, 50):.1f} % |')
    ns = sorted(rows)
    for mode in ('Vertical', 'Rounded', 'Animals'):
        line(mode, [n for n in ns if rows[n]['mode'] == mode])
    for lo in range(1, max(ns) + 1, 20):
        line(f'levels {lo}-{lo + 19}', [n for n in ns if lo <= n <= lo + 19])
    line('levels 1-10', [n for n in ns if n <= 10])
    line('all', ns)
    hardest = sorted(ns, key=lambda n: (rows[n]['results'].count('win'), rows[n]['left_share']))[:10]
    out += ['', 'The ten hardest (fewest seeds won, then least moves left): ' +
            ', '.join(f'{n} ({round(100 * rows[n]["results"].count("win") / len(rows[n]["results"]))} %, '
                      f'{round(100 * rows[n]["left_share"])} % left)' for n in hardest) + '.']
    return out


def room_at_floor(n, used):
    """What level n would leave with the fewest moves that still win the curve's share of seeds, from
    the moves each seed used with moves to spare: (moves, median share left, fewest moves used)."""
    win, _ = targets(n)
    won = sorted(u for u in used if u is not None)
    need = math.ceil(len(used) * win)
    if len(won) < need:
        return None
    moves = max(moves_for(n, used) or 0, MIN_MOVES)
    left = sorted(moves - u if u is not None and u <= moves else 0 for u in used)
    return moves, percentile(left, 50) / moves, won[0]


def variant_data(tag, n, text):
    """A data folder that is the game's, but for level n's file."""
    d = os.path.join('/tmp', f'hexpop-vary-{os.getpid()}-{tag}')
    levels = os.path.join(d, 'Levels')
    os.makedirs(levels, exist_ok=True)
    for name in os.listdir(os.path.join(ROOT, 'data')):
        if name != 'Levels' and not os.path.exists(os.path.join(d, name)):
            os.symlink(os.path.join(ROOT, 'data', name), os.path.join(d, name))
    for name in os.listdir(OUT):
        if name.endswith('.tsx') or name.endswith('.png'):
            if not os.path.exists(os.path.join(levels, name)):
                os.symlink(os.path.join(OUT, name), os.path.join(levels, name))
    for old in os.listdir(levels):
        if old.endswith('.tmx'):
            os.remove(os.path.join(levels, old))
    with open(os.path.join(levels, f'{n}.tmx'), 'w', encoding='utf-8') as f:
        f.write(text)
    return d


def cmd_vary(a, entries):
    """Each level as it is and with each change of --try (";"-separated sets of key=value, "seed=+100"
    adds to the level's own seed), played over the seeds with moves to spare: how many moves the
    curve's win share would need and what share of them the median seed would then leave."""
    tries = [dict(kv.split('=', 1) for kv in t.split()) for t in (a.tries or '').split(';') if t.strip()]
    chosen = pick(entries, a.levels)
    jobs, lines = [], {}
    for e in chosen:
        for k, change in enumerate([{}] + tries):
            knobs = dict(e.knobs)
            for key, v in change.items():
                knobs[key] = str(int(knobs.get(key, e.number if key == 'seed' else 0)) + int(v)) \
                    if v[:1] in '+-' else v
            knobs.pop('moves', None)
            v = Entry(e.number, e.mode, e.pattern, knobs, e.title, e.lineno)
            try:
                text = tmx_text(v, level_of(v, PROBE_MOVES, None))
            except Exception as err:  # a change the pattern cannot take
                print(f'level {e.number} variant {k}: {err}')
                continue
            jobs.append((e, k, v, variant_data(f'{e.number}-{k}', e.number, text)))
    # One checker run per variant, `jobs` at a time.
    def one(job):
        e, k, v, d = job
        return job, check(a.binary, [e.number], jobs=1, data={e.number: d})[e.number]
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        results = list(pool.map(one, jobs))
    best = {}
    for (e, k, v, d), row in results:
        used = [row['moves'] - m if r == 'win' else None for r, m in zip(row['results'], row['moves_left'])]
        got = room_at_floor(e.number, used)
        knobs = ' '.join(f'{key}={val}' for key, val in v.knobs.items())
        if got is None:
            print(f'level {e.number:3} [{k}] {knobs}: won by too few seeds even with {PROBE_MOVES} moves')
            continue
        moves, left, fewest = got
        print(f'level {e.number:3} [{k}] {knobs}: {moves} moves, {round(100 * left)} % left, '
              f'fewest used {fewest}')
        lo = a.least / 100.0
        if fewest >= a.fewest and left >= lo and (e.number not in best or left < best[e.number][0]):
            best[e.number] = (left, k, v)
    for e in chosen:
        if e.number in best:
            left, k, v = best[e.number]
            print(f'level {e.number:3}: tightest is [{k}] at {round(100 * left)} % left')
    if a.apply:
        with open(CURVE, encoding='utf-8') as f:
            text = f.read().split('\n')
        for e in chosen:
            if e.number not in best or best[e.number][1] == 0:
                continue
            v = best[e.number][2]
            i = e.lineno - 1
            body, bar, title = text[i].partition('|')
            words = body.split()
            line = ' '.join(words[:3] + [f'{key}={val}' for key, val in v.knobs.items()])
            text[i] = line.ljust(72) + ' ' + bar + title if bar else line
        with open(CURVE, 'w', encoding='utf-8') as f:
            f.write('\n'.join(text))
        print('level_tool: curve.txt updated; run make and calibrate for those levels')
    return 0


def cmd_status(a, entries):
    written = load_json(WRITTEN)
    changed = [e.number for e in entries if hand_changed(e.number, written)]
    missing = [e.number for e in entries if not os.path.exists(os.path.join(OUT, f'{e.number}.tmx'))]
    for n in changed:
        print(f'level {n}: changed by hand')
    for n in missing:
        print(f'level {n}: no file yet')
    return 1 if changed or missing else 0


def cmd_stars(a, entries):
    """Plays each level with its own moves and sets only its star thresholds from the winning scores.
    A file a person changed keeps its stars unless --force; then only the three values change."""
    written, cal = load_json(WRITTEN), load_json(CALIBRATION)
    chosen = pick(entries, a.levels)
    rows = check(a.binary, [e.number for e in chosen], jobs=a.jobs)
    for e in chosen:
        row = rows[e.number]
        wins = [sc for r, sc in zip(row['results'], row['scores']) if r == 'win']
        if not wins:
            print(f'level {e.number}: never won; stars left as they are')
            continue
        stars = star_thresholds(wins)
        by_hand = hand_changed(e.number, written)
        if by_hand and not a.force:
            print(f'level {e.number}: changed by hand; stars {stars} not written (--force writes them)')
            continue
        path = os.path.join(OUT, f'{e.number}.tmx')
        with open(path, encoding='utf-8') as f:
            data = with_stars(f.read(), stars).encode()
        with open(path, 'wb') as f:
            f.write(data)
        if not by_hand:
            written[str(e.number)] = sha(data)
        cal.setdefault(str(e.number), {})['stars'] = stars
        below = sum(sc < stars[0] for sc in wins)
        print(f'level {e.number:3}: stars {"/".join(map(str, stars))}, {below} of {len(wins)} wins without a star')
    save_json(WRITTEN, written)
    save_json(CALIBRATION, cal)
    return 0


def cmd_show(a, entries):
    e = entries[int(a.levels) - 1]
    g = layout(e)
    last = max([r for r in range(ml.ROWS) if any(v > 0 for v in g[r])] + [0])
    print(f'level {e.number}: {e.title} ({e.mode}, {e.pattern})')
    for r in range(last + 1):
        print((' ' if r % 2 else '') + ' '.join(ml.LETTERS[v] for v in g[r]))
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('command', choices=['make', 'calibrate', 'refine', 'stars', 'table', 'status', 'show', 'vary'])
    ap.add_argument('levels', nargs='?', help='N, N-M or a list like 3,7-9')
    ap.add_argument('--rounds', type=int, default=1, help='refine: rounds of play and correction')
    ap.add_argument('--lower', action='store_true', help='refine: also take moves away')
    ap.add_argument('--force', action='store_true', help='also rewrite files a person has changed')
    ap.add_argument('--try', dest='tries', help='vary: changes to try, like "seed=+100; rows=+4 random=0.1"')
    ap.add_argument('--apply', action='store_true', help='vary: write the tightest variant into curve.txt')
    ap.add_argument('--least', type=int, default=0, help='vary: the least share of moves left, in percent, to accept')
    ap.add_argument('--fewest', type=int, default=8, help='vary: the fewest moves a seed may win in (no lucky wins)')
    ap.add_argument('--binary', default=DEFAULT_BINARY, help='the hexpop program (default build/hexpop)')
    ap.add_argument('--jobs', type=int, default=MAX_JOBS, help=f'processes at a time (at most {MAX_JOBS})')
    a = ap.parse_args()
    a.jobs = max(1, min(a.jobs, MAX_JOBS))
    entries = read_curve()
    if a.command in ('calibrate', 'refine', 'stars', 'table', 'vary') and not os.path.exists(a.binary):
        print(f'level_tool: no {a.binary}; build the game first or pass --binary', file=sys.stderr)
        return 2
    return {'make': cmd_make, 'calibrate': cmd_calibrate, 'refine': cmd_refine, 'table': cmd_table, 'status': cmd_status,
            'show': cmd_show, 'vary': cmd_vary, 'stars': cmd_stars}[a.command](a, entries)


if __name__ == '__main__':
    sys.exit(main())
