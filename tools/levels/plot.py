"""A small chart as a PNG: win rate and median moves left against the level number. Standard library only."""
import struct
import zlib

W, H = 900, 420
LEFT, RIGHT, TOP, BOTTOM = 60, 20, 40, 50
WIN = (40, 160, 70)
MOVES = (40, 100, 220)
GRID = (225, 225, 225)
INK = (40, 40, 40)

# 3 x 5 digits and the few letters the labels need
GLYPHS = {
    '0': '111101101101111', '1': '010110010010111', '2': '111001111100111', '3': '111001111001111',
    '4': '101101111001001', '5': '111100111001111', '6': '111100111101111', '7': '111001001001001',
    '8': '111101111101111', '9': '111101111001111', '%': '101001010100101', ' ': '000000000000000',
    '-': '000000111000000', 'L': '100100100100111', 'E': '111100110100111', 'V': '101101101101010',
    'W': '101101101111101', 'I': '111010010010111', 'N': '110101101101101', 'M': '101111111101101',
    'O': '111101101101111', 'S': '111100111001111', 'F': '111100110100100', 'T': '111010010010010',
    'R': '110101110101101', 'A': '010101111101101', 'D': '110101101101110', 'K': '101110100110101',
}


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray([255] * (w * h * 3))

    def put(self, x, y, rgb):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            self.px[i:i + 3] = bytes(rgb)

    def rect(self, x0, y0, x1, y1, rgb):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.put(x, y, rgb)

    def line(self, x0, y0, x1, y1, rgb, width=2):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps + 1):
            t = i / steps
            x, y = round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t)
            self.rect(x - width // 2, y - width // 2, x - width // 2 + width, y - width // 2 + width, rgb)

    def text(self, x, y, s, rgb, scale=2):
        for ch in s.upper():
            g = GLYPHS.get(ch, GLYPHS[' '])
            for k, bit in enumerate(g):
                if bit == '1':
                    self.rect(x + (k % 3) * scale, y + (k // 3) * scale, x + (k % 3 + 1) * scale,
                              y + (k // 3 + 1) * scale, rgb)
            x += 4 * scale

    def png(self):
        raw = b''.join(b'\x00' + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3]) for y in range(self.h))

        def chunk(kind, data):
            return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
        return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def write_png(path, points):
    """points: (level, win share 0..1, moves-left share 0..1), in level order."""
    c = Canvas(W, H)
    last = max(n for n, _, _ in points)
    pw, ph = W - LEFT - RIGHT, H - TOP - BOTTOM

    def at(n, v):
        return LEFT + (n - 1) / max(1, last - 1) * pw, TOP + (1 - v) * ph
    for pct in range(0, 101, 20):
        _, y = at(1, pct / 100)
        c.line(LEFT, y, LEFT + pw, y, GRID, 1)
        c.text(LEFT - 40, int(y) - 5, f'{pct:3}%', INK)
    for n in range(10, last + 1, 10):
        x, _ = at(n, 0)
        c.line(x, TOP, x, TOP + ph, GRID, 1)
        c.text(int(x) - 8, TOP + ph + 10, str(n), INK)
    for floor, upto in ((0.8, last), (1.0, 10)):   # the win-rate floors, dotted
        for n in range(1, upto + 1):
            x, y = at(n, floor)
            if n % 2:
                c.rect(int(x), int(y), int(x) + 3, int(y) + 1, (200, 120, 120))
    c.line(LEFT, TOP + ph, LEFT + pw, TOP + ph, INK, 1)
    c.line(LEFT, TOP, LEFT, TOP + ph, INK, 1)
    for colour, k in ((MOVES, 2), (WIN, 1)):
        prev = None
        for p in points:
            x, y = at(p[0], p[k])
            if prev:
                c.line(prev[0], prev[1], x, y, colour, 2)
            c.rect(int(x) - 2, int(y) - 2, int(x) + 3, int(y) + 3, colour)
            prev = (x, y)
    c.rect(LEFT + 10, 12, LEFT + 30, 18, WIN)
    c.text(LEFT + 36, 10, 'WIN RATE', INK)
    c.rect(LEFT + 160, 12, LEFT + 180, 18, MOVES)
    c.text(LEFT + 186, 10, 'MEDIAN MOVES LEFT', INK)
    c.text(LEFT + pw // 2 - 20, H - 18, 'LEVEL', INK)
    with open(path, 'wb') as f:
        f.write(c.png())
