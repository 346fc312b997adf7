#!/usr/bin/env python3
"""Writes the level map's landscape tiles, its stepping stones and marker, and the house-ad art
(data/art/map_*.svg, data/art/ad_*.svg). Seeded, so the same files come out every time."""
import math
import os
import random
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data", "art")
W, H = 920, 800  # a tile: 9.2 x 8 world units
GRASS_TOP, GRASS_BOTTOM = "#79d453", "#79d453"  # edges match so tiles stack without a seam


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n<defs>{defs}</defs>\n{body}</svg>\n')


def grass_base(rng):
    parts = [f'<rect x="0" y="0" width="{W}" height="{H}" fill="#79d453"/>']
    # soft lighter and darker patches of grass
    for _ in range(14):
        x, y = rng.uniform(0, W), rng.uniform(60, H - 60)
        rx, ry = rng.uniform(60, 160), rng.uniform(25, 60)
        c = rng.choice(["#86dc5e", "#6cc948", "#8fe066", "#68c244"])
        parts.append(f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{rx:.0f}" ry="{ry:.0f}" fill="{c}" opacity="0.7"/>')
    # grass tufts
    for _ in range(40):
        x, y = rng.uniform(10, W - 10), rng.uniform(20, H - 20)
        parts.append(f'<path d="M{x-8:.0f} {y:.0f}Q{x-6:.0f} {y-14:.0f} {x-2:.0f} {y-18:.0f}M{x:.0f} {y:.0f}'
                     f'Q{x+1:.0f} {y-16:.0f} {x+4:.0f} {y-22:.0f}M{x+7:.0f} {y:.0f}Q{x+8:.0f} {y-12:.0f} '
                     f'{x+13:.0f} {y-15:.0f}" fill="none" stroke="#4fa83a" stroke-width="3" stroke-linecap="round"/>')
    return parts


def flowers(rng, n, xs=(0, W)):
    parts = []
    for _ in range(n):
        x, y = rng.uniform(*xs), rng.uniform(30, H - 30)
        petal = rng.choice(["#ffffff", "#ff7aa8", "#ffd21f", "#b58cff"])
        for a in range(5):
            ang = a * 2 * math.pi / 5
            parts.append(f'<circle cx="{x + 7*math.cos(ang):.1f}" cy="{y + 7*math.sin(ang):.1f}" r="5.5" fill="{petal}"/>')
        parts.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="4.5" fill="#ffb000"/>')
    return parts


def round_tree(x, y, s=1.0):
    return (f'<ellipse cx="{x}" cy="{y + 8*s:.0f}" rx="{46*s:.0f}" ry="{12*s:.0f}" fill="#2f7a2a" opacity="0.35"/>'
            f'<rect x="{x - 8*s:.0f}" y="{y - 40*s:.0f}" width="{16*s:.0f}" height="{48*s:.0f}" rx="5" fill="#7a4a22" '
            f'stroke="#4a2a10" stroke-width="3"/>'
            f'<circle cx="{x}" cy="{y - 70*s:.0f}" r="{48*s:.0f}" fill="#2f9a3a" stroke="#1f6a28" stroke-width="4"/>'
            f'<circle cx="{x - 16*s:.0f}" cy="{y - 86*s:.0f}" r="{24*s:.0f}" fill="#5cc456"/>'
            f'<circle cx="{x + 20*s:.0f}" cy="{y - 60*s:.0f}" r="{9*s:.0f}" fill="#ff4a4a"/>'
            f'<circle cx="{x - 24*s:.0f}" cy="{y - 50*s:.0f}" r="{8*s:.0f}" fill="#ff4a4a"/>')


def pine(x, y, s=1.0):
    p = [f'<ellipse cx="{x}" cy="{y + 6*s:.0f}" rx="{38*s:.0f}" ry="{10*s:.0f}" fill="#2f6a2a" opacity="0.35"/>',
         f'<rect x="{x - 7*s:.0f}" y="{y - 24*s:.0f}" width="{14*s:.0f}" height="{30*s:.0f}" fill="#6a3e1c" stroke="#40220c" stroke-width="3"/>']
    for i, (w, h) in enumerate([(52, 50), (42, 46), (30, 40)]):
        by = y - 20*s - i * 34*s
        p.append(f'<path d="M{x - w*s:.0f} {by:.0f}L{x} {by - h*s - 20*s:.0f}L{x + w*s:.0f} {by:.0f}Z" '
                 f'fill="#2a8a4a" stroke="#175a30" stroke-width="4" stroke-linejoin="round"/>')
        p.append(f'<path d="M{x - w*s*0.55:.0f} {by - 6*s:.0f}L{x} {by - h*s - 12*s:.0f}L{x - 6*s:.0f} {by - 6*s:.0f}Z" fill="#4ab86a"/>')
    return "".join(p)


def rock(x, y, s=1.0):
    return (f'<path d="M{x - 34*s:.0f} {y:.0f}Q{x - 30*s:.0f} {y - 30*s:.0f} {x - 4*s:.0f} {y - 34*s:.0f}'
            f'Q{x + 30*s:.0f} {y - 34*s:.0f} {x + 36*s:.0f} {y:.0f}Z" fill="#a8a8b8" stroke="#5a5a70" stroke-width="4"/>'
            f'<path d="M{x - 18*s:.0f} {y - 20*s:.0f}Q{x - 6*s:.0f} {y - 30*s:.0f} {x + 10*s:.0f} {y - 28*s:.0f}" '
            f'fill="none" stroke="#e0e0ea" stroke-width="5" stroke-linecap="round"/>')


def mushroom(x, y):
    return (f'<rect x="{x - 6}" y="{y - 16}" width="12" height="18" rx="4" fill="#fff2dc" stroke="#8a6a4a" stroke-width="2"/>'
            f'<path d="M{x - 20} {y - 14}Q{x} {y - 44} {x + 20} {y - 14}Z" fill="#f03a3a" stroke="#8a1a1a" stroke-width="3"/>'
            f'<circle cx="{x - 7}" cy="{y - 24}" r="4" fill="#fff"/><circle cx="{x + 7}" cy="{y - 20}" r="3" fill="#fff"/>')


def side_spots(rng, n, y0=80, y1=H - 40):
    """Places for decorations along both edges, clear of the path in the middle."""
    spots = []
    for i in range(n):
        left = i % 2 == 0
        x = rng.uniform(40, 140) if left else rng.uniform(W - 140, W - 40)
        y = y0 + (y1 - y0) * (i + rng.uniform(0.1, 0.9)) / n
        spots.append((x, y))
    spots.sort(key=lambda p: p[1])
    return spots


def tile_meadow(rng):
    p = grass_base(rng) + flowers(rng, 26)
    for (x, y) in side_spots(rng, 6):
        p.append(round_tree(int(x), int(y), rng.uniform(0.8, 1.05)))
    # the signpost at the start of the path, left of the first level (the map's round buttons sit in the
    # bottom right corner), pointing at it with three of the game's balls painted on its board
    x0 = 300
    p.append(f'<rect x="{x0 + 52}" y="640" width="14" height="110" rx="4" fill="#7a4a22" stroke="#4a2a10" stroke-width="3"/>'
             f'<path d="M{x0} 640L{x0 + 140} 640L{x0 + 164} 668L{x0 + 140} 696L{x0} 696Z" fill="#e8b860" stroke="#7a4a22" stroke-width="5" stroke-linejoin="round"/>')
    for i, (c, dark) in enumerate([("#f03a3a", "#8a1a1a"), ("#ffd21f", "#a07a00"), ("#2f8cff", "#1450a8")]):
        p.append(f'<circle cx="{x0 + 34 + 38 * i}" cy="668" r="14" fill="{c}" stroke="{dark}" stroke-width="3"/>'
                 f'<circle cx="{x0 + 29 + 38 * i}" cy="663" r="4" fill="#ffffff" opacity="0.8"/>')
    p.append(rock(250, 740, 0.8))
    return p


def tile_forest(rng):
    p = grass_base(rng) + flowers(rng, 10)
    for (x, y) in side_spots(rng, 10):
        p.append(pine(int(x), int(y), rng.uniform(0.75, 1.0)))
    for _ in range(5):
        x = rng.choice([rng.uniform(150, 220), rng.uniform(W - 220, W - 150)])
        p.append(mushroom(int(x), int(rng.uniform(100, H - 60))))
    return p


def tile_lake(rng):
    p = grass_base(rng) + flowers(rng, 14)
    p.append('<path d="M-20 180C80 150 200 190 220 300C240 420 170 520 60 560C10 578 -20 570 -20 560Z" '
             'fill="#5ab8e8" stroke="#3a8ac0" stroke-width="8"/>'
             '<path d="M10 250C60 230 120 250 140 290" fill="none" stroke="#bfeaff" stroke-width="10" stroke-linecap="round" opacity="0.8"/>'
             '<path d="M30 420C70 410 110 420 130 440" fill="none" stroke="#bfeaff" stroke-width="8" stroke-linecap="round" opacity="0.7"/>'
             '<ellipse cx="120" cy="350" rx="30" ry="12" fill="#3cc43c" stroke="#1f7a2a" stroke-width="3"/>'
             '<circle cx="128" cy="344" r="7" fill="#ff7aa8"/>')
    for rx in (200, 214, 228):
        p.append(f'<path d="M{rx} 560L{rx - 4} 500" stroke="#3a7a2a" stroke-width="4" stroke-linecap="round"/>'
                 f'<ellipse cx="{rx - 4}" cy="496" rx="5" ry="14" fill="#8a5a2a"/>')
    for (x, y) in side_spots(rng, 8):
        if x > W / 2:
            p.append(round_tree(int(x), int(y), rng.uniform(0.8, 1.0)))
    p.append(rock(150, 700, 0.9))
    return p


def tile_hills(rng):
    p = grass_base(rng)
    p.append('<path d="M-10 300C150 200 300 230 420 300C300 320 120 330 -10 330Z" fill="#94e06a" opacity="0.9"/>'
             '<path d="M500 560C640 470 800 480 930 540L930 600C800 590 640 600 500 600Z" fill="#94e06a" opacity="0.9"/>')
    p += flowers(rng, 20)
    for (x, y) in side_spots(rng, 8):
        if rng.random() < 0.5:
            p.append(rock(int(x), int(y), rng.uniform(0.7, 1.1)))
        else:
            p.append(round_tree(int(x), int(y), rng.uniform(0.75, 0.95)))
    # sunflowers
    for (x, y) in [(180, 160), (760, 380), (150, 620)]:
        p.append(f'<path d="M{x} {y}L{x} {y + 60}" stroke="#3a8a2a" stroke-width="6"/>')
        for a in range(10):
            ang = a * math.pi / 5
            p.append(f'<ellipse cx="{x + 18*math.cos(ang):.0f}" cy="{y + 18*math.sin(ang):.0f}" rx="11" ry="6" '
                     f'transform="rotate({a*36} {x + 18*math.cos(ang):.0f} {y + 18*math.sin(ang):.0f})" fill="#ffd21f"/>')
        p.append(f'<circle cx="{x}" cy="{y}" r="13" fill="#8a4a1a"/>')
    return p


def tile_castle(rng):
    sky = ('<linearGradient id="sky" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="520">'
           '<stop offset="0" stop-color="#7cc8ff"/><stop offset="1" stop-color="#dff6ff"/></linearGradient>')
    p = grass_base(rng)[:1]
    p += grass_base(rng)[1:]
    p.append('<rect x="0" y="0" width="920" height="540" fill="url(#sky)"/>')
    p.append('<g transform="translate(0,160)">')
    p.append('<path d="M0 360C160 300 320 330 460 350C620 370 780 300 920 330L920 420L0 420Z" fill="#a4e47a"/>'
             '<path d="M0 400C200 370 360 400 520 410C700 420 820 380 920 390L920 460L0 460Z" fill="#79d453"/>')
    p.append('<g fill="#ffffff" opacity="0.95" transform="translate(0,150)"><ellipse cx="150" cy="90" rx="80" ry="30"/><ellipse cx="200" cy="70" rx="50" ry="34"/>'
             '<ellipse cx="720" cy="140" rx="90" ry="28"/><ellipse cx="680" cy="120" rx="46" ry="30"/></g>')
    # the castle on the hill
    c = ('<g stroke="#5a4a7a" stroke-width="5" stroke-linejoin="round">'
         '<rect x="370" y="210" width="180" height="150" fill="#e8e0f8"/>'
         '<rect x="330" y="170" width="60" height="190" fill="#d8cff0"/><rect x="530" y="170" width="60" height="190" fill="#d8cff0"/>'
         '<path d="M322 172L360 100L398 172Z" fill="#f04a8a"/><path d="M522 172L560 100L598 172Z" fill="#f04a8a"/>'
         '<path d="M420 212L460 130L500 212Z" fill="#a64df0"/>'
         '<path d="M430 360L430 300Q460 270 490 300L490 360Z" fill="#8a5a2a"/>'
         '<rect x="350" y="210" width="20" height="28" rx="8" fill="#5ab8e8"/><rect x="550" y="210" width="20" height="28" rx="8" fill="#5ab8e8"/>'
         '</g>'
         '<path d="M360 100L360 70L386 80L360 90" fill="#ffd21f" stroke="#a05000" stroke-width="3"/>'
         '<path d="M560 100L560 70L586 80L560 90" fill="#ffd21f" stroke="#a05000" stroke-width="3"/>')
    p.append(c)
    p.append('</g>')
    p += [f for f in flowers(rng, 12) if float(f.split('cy="')[1].split('"')[0]) > 600]
    for (x, y) in side_spots(rng, 4, 680, H - 20):
        p.append(round_tree(int(x), int(y), rng.uniform(0.8, 1.0)))
    return p, sky


def write(name, text):
    with open(os.path.join(OUT, name), "w") as f:
        f.write(text)


def main():
    for name, fn, seed in [("map_meadow", tile_meadow, 1), ("map_forest", tile_forest, 2),
                           ("map_lake", tile_lake, 3), ("map_hills", tile_hills, 4)]:
        write(name + ".svg", svg(W, H, "\n".join(fn(random.Random(seed))) + "\n"))
    body, defs = tile_castle(random.Random(5))
    write("map_castle.svg", svg(W, H, "\n".join(body) + "\n", defs))

    write("map_path_stone.svg", svg(40, 30,
          '<ellipse cx="20" cy="17" rx="18" ry="11" fill="#8a6a3a" opacity="0.45"/>'
          '<ellipse cx="20" cy="14" rx="17" ry="11" fill="#f2dca4" stroke="#b88a4a" stroke-width="2.5"/>'
          '<ellipse cx="15" cy="11" rx="7" ry="3" fill="#fff6d8"/>\n'))

    grad = ('<radialGradient id="b" gradientUnits="userSpaceOnUse" cx="40" cy="38" r="50">'
            '<stop offset="0" stop-color="#bfe0ff"/><stop offset="0.5" stop-color="#2f8cff"/><stop offset="1" stop-color="#1450a8"/></radialGradient>')
    write("map_marker.svg", svg(100, 120,
          '<ellipse cx="50" cy="112" rx="30" ry="7" fill="#1a3a10" opacity="0.35"/>'
          '<path d="M50 112L34 84L66 84Z" fill="#1450a8"/>'
          '<circle cx="50" cy="52" r="40" fill="url(#b)" stroke="#0c3070" stroke-width="4"/>'
          '<ellipse cx="36" cy="46" rx="10" ry="13" fill="#ffffff"/><ellipse cx="64" cy="46" rx="10" ry="13" fill="#ffffff"/>'
          '<circle cx="38" cy="49" r="5.5" fill="#1a1a3a"/><circle cx="62" cy="49" r="5.5" fill="#1a1a3a"/>'
          '<circle cx="40" cy="46" r="2" fill="#ffffff"/><circle cx="64" cy="46" r="2" fill="#ffffff"/>'
          '<path d="M38 68Q50 78 62 68" fill="none" stroke="#0c2050" stroke-width="4" stroke-linecap="round"/>'
          '<path d="M22 30C26 18 38 12 50 12C62 12 74 18 78 30C64 24 36 24 22 30Z" fill="#ffffff" opacity="0.45"/>'
          '<path d="M30 16L50 -2L70 16Z" fill="#f03a3a" stroke="#8a1a1a" stroke-width="3" stroke-linejoin="round"/>'
          '<circle cx="50" cy="0" r="5" fill="#ffd21f"/>\n', grad))

    write_ads()


def ball(x, y, r, color, dark):
    return (f'<circle cx="{x}" cy="{y}" r="{r}" fill="{color}" stroke="{dark}" stroke-width="{max(2, r//10)}"/>'
            f'<ellipse cx="{x - r*0.35:.0f}" cy="{y - r*0.4:.0f}" rx="{r*0.38:.0f}" ry="{r*0.24:.0f}" fill="#ffffff" opacity="0.55"/>')


COLORS = [("#2f8cff", "#1450a8"), ("#3cc43c", "#1f7a2a"), ("#f03a3a", "#8a1a1a"), ("#a64df0", "#5a1a9a"), ("#ffd21f", "#a07000")]


def poster(bg1, bg2, art):
    defs = (f'<linearGradient id="bg" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="720">'
            f'<stop offset="0" stop-color="{bg1}"/><stop offset="1" stop-color="{bg2}"/></linearGradient>'
            '<radialGradient id="glow" gradientUnits="userSpaceOnUse" cx="240" cy="250" r="240">'
            '<stop offset="0" stop-color="#ffffff" stop-opacity="0.55"/><stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    rays = "".join(f'<path d="M240 250L{240 + 600*math.cos(a*math.pi/9):.0f} {250 + 600*math.sin(a*math.pi/9):.0f}'
                   f'L{240 + 600*math.cos((a+0.5)*math.pi/9):.0f} {250 + 600*math.sin((a+0.5)*math.pi/9):.0f}Z" '
                   f'fill="#ffffff" opacity="0.08"/>' for a in range(18))
    body = (f'<rect x="0" y="0" width="480" height="720" rx="36" fill="url(#bg)"/>{rays}'
            '<circle cx="240" cy="250" r="240" fill="url(#glow)"/>' + art +
            '<rect x="20" y="430" width="440" height="270" rx="28" fill="#1a1040" opacity="0.45"/>'
            '<rect x="6" y="6" width="468" height="708" rx="32" fill="none" stroke="#ffffff" stroke-width="8" opacity="0.85"/>\n')
    return svg(480, 720, body, defs)


def write_ads():
    rng = random.Random(9)
    # round levels: the cherry monster inside a ring of balls
    ring = "".join(ball(int(240 + 150*math.cos(a*math.pi/6)), int(250 + 150*math.sin(a*math.pi/6)), 34, *COLORS[a % 5])
                   for a in range(12))
    monster = ('<circle cx="240" cy="250" r="92" fill="#e02a4a" stroke="#7a0a20" stroke-width="7"/>'
               '<path d="M240 160Q250 110 290 96" fill="none" stroke="#2f7a2a" stroke-width="9" stroke-linecap="round"/>'
               '<ellipse cx="296" cy="96" rx="26" ry="12" fill="#3cc43c" stroke="#1f6a28" stroke-width="4"/>'
               '<ellipse cx="205" cy="235" rx="20" ry="26" fill="#fff"/><ellipse cx="275" cy="235" rx="20" ry="26" fill="#fff"/>'
               '<circle cx="210" cy="242" r="11" fill="#1a1a3a"/><circle cx="270" cy="242" r="11" fill="#1a1a3a"/>'
               '<path d="M205 290Q240 320 275 290" fill="#7a0a20" stroke="#7a0a20" stroke-width="6" stroke-linejoin="round"/>'
               '<ellipse cx="205" cy="200" rx="30" ry="14" fill="#ffffff" opacity="0.4"/>')
    write("ad_round_levels.svg", poster("#6a3ad0", "#2a1470", ring + monster))

    # boosts: a fire ball and a colour bomb
    fire = ('<path d="M150 330C90 300 80 220 130 170C130 210 150 220 160 220C150 170 180 120 230 100'
            'C220 150 250 170 270 190C290 210 290 260 260 300C240 330 190 345 150 330Z" fill="#ff7a1f" stroke="#a03000" stroke-width="6"/>'
            '<path d="M160 310C130 290 125 250 150 225C155 250 175 255 185 250C180 220 200 195 225 180'
            'C225 215 250 230 250 260C250 290 200 320 160 310Z" fill="#ffd21f"/>')
    bomb = ('<circle cx="330" cy="290" r="70" fill="#2a2a40" stroke="#0a0a18" stroke-width="6"/>'
            + "".join(f'<circle cx="{330 + 38*math.cos(a*2*math.pi/5):.0f}" cy="{290 + 38*math.sin(a*2*math.pi/5):.0f}" r="14" fill="{COLORS[a][0]}"/>' for a in range(5))
            + '<path d="M360 225Q380 190 410 185" fill="none" stroke="#8a6a4a" stroke-width="8" stroke-linecap="round"/>'
            '<circle cx="414" cy="182" r="12" fill="#ffd21f"/><circle cx="414" cy="182" r="6" fill="#ffffff"/>')
    sparks = "".join(f'<circle cx="{rng.uniform(40, 440):.0f}" cy="{rng.uniform(40, 400):.0f}" r="{rng.uniform(3, 7):.0f}" fill="#fff6b0"/>' for _ in range(18))
    write("ad_boosts.svg", poster("#ff9a3a", "#b0381a", sparks + fire + bomb))

    # the map: a path of buttons with stars
    path = ('<path d="M120 410C60 330 160 300 240 290C330 280 420 230 360 160C320 110 200 120 170 70" fill="none" '
            'stroke="#f2dca4" stroke-width="34" stroke-linecap="round"/>')
    buttons = ""
    for i, (x, y) in enumerate([(120, 400), (240, 290), (360, 175), (175, 75)]):
        buttons += (f'<circle cx="{x}" cy="{y}" r="36" fill="#ffffff" stroke="#3a2a6a" stroke-width="4"/>'
                    f'<circle cx="{x}" cy="{y}" r="28" fill="#f04a8a" stroke="#a0184e" stroke-width="3"/>')
        if i < 3:
            for k in range(3):
                sx, sy = x - 26 + 26*k, y - 46 - (8 if k == 1 else 0)
                pts = " ".join(f'{sx + (11 if j % 2 == 0 else 5)*math.cos(-math.pi/2 + j*math.pi/5):.1f},'
                               f'{sy + (11 if j % 2 == 0 else 5)*math.sin(-math.pi/2 + j*math.pi/5):.1f}' for j in range(10))
                buttons += f'<polygon points="{pts}" fill="#ffd21f" stroke="#a05000" stroke-width="2"/>'
    trees = "".join(round_tree(x, y, 0.6) for x, y in [(60, 200), (420, 380), (430, 90)])
    write("ad_map.svg", poster("#8fe066", "#2f8a3a", trees + path + buttons))

    def strip(c1, c2, icons):
        defs = (f'<linearGradient id="s" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="84">'
                f'<stop offset="0" stop-color="{c1}"/><stop offset="1" stop-color="{c2}"/></linearGradient>')
        return svg(540, 84, f'<rect x="0" y="0" width="540" height="84" fill="url(#s)"/>'
                   '<rect x="0" y="0" width="540" height="10" fill="#ffffff" opacity="0.25"/>'
                   '<rect x="0" y="80" width="540" height="4" fill="#000000" opacity="0.25"/>' + icons + "\n", defs)
    write("ad_banner_levels.svg", strip("#f04a8a", "#a0184e",
                                        ball(44, 42, 26, *COLORS[0]) + ball(90, 50, 18, *COLORS[4])))
    write("ad_banner_boosts.svg", strip("#ff9a3a", "#c04a10",
                                        '<path d="M30 66C10 54 12 30 28 20C28 32 34 34 38 34C36 22 44 10 58 6C56 20 64 26 70 32'
                                        'C76 42 72 58 60 66C52 72 40 72 30 66Z" fill="#ffd21f" stroke="#a03000" stroke-width="3"/>'))


main()
