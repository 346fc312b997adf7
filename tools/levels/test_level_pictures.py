#!/usr/bin/env python3
"""Tests of the level tool's pictures: the tile strip it writes for Tiled and the difficulty chart.
Needs Debian's python3-pil and python3-matplotlib; run with `python3 -m unittest` in this folder (CTest
runs it too)."""
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image  # noqa: E402

import make_levels as ml  # noqa: E402
import plot  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class TilesTest(unittest.TestCase):
    def test_the_tile_strip_has_the_pixels_of_the_shipped_tileset(self):
        made = Image.open(io.BytesIO(ml.tiles_png()))
        shipped = Image.open(os.path.join(ROOT, 'data', 'Levels', 'hexpop-tiles.png')).convert('RGBA')
        self.assertEqual(made.mode, 'RGBA')
        self.assertEqual(made.size, (ml.TILE_W * len(ml.TILE_NAMES), ml.TILE_H))
        self.assertEqual(made.size, shipped.size)
        self.assertEqual(made.tobytes(), shipped.tobytes())


class ChartTest(unittest.TestCase):
    def chart(self, points):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, 'levels.png')
            plot.write_png(path, points)
            with open(path, 'rb') as f:
                return f.read()

    def colour_share(self, data, rgb):
        pixels = Image.open(io.BytesIO(data)).convert('RGB').getdata()
        return sum(1 for p in pixels if all(abs(a - b) <= 8 for a, b in zip(p, rgb))) / len(pixels)

    def test_a_chart_of_the_right_size_shows_both_curves_and_reads_back_the_same(self):
        points = [(n, 1.0 if n <= 10 else 0.85, 0.3) for n in range(1, 101)]
        data = self.chart(points)
        image = Image.open(io.BytesIO(data))
        self.assertEqual(image.format, 'PNG')
        self.assertEqual(image.size, (plot.W, plot.H))
        win = tuple(int(plot.WIN[i:i + 2], 16) for i in (1, 3, 5))
        moves = tuple(int(plot.MOVES[i:i + 2], 16) for i in (1, 3, 5))
        self.assertGreater(self.colour_share(data, win), 0.001)
        self.assertGreater(self.colour_share(data, moves), 0.001)
        self.assertEqual(self.chart(points), data)  # no date or version in the file

    def test_the_curves_follow_the_figures(self):
        # The moves curve high on the chart, then low: its pixels move from the top half to the bottom.
        def top_share(points):
            image = Image.open(io.BytesIO(self.chart(points))).convert('RGB')
            moves = tuple(int(plot.MOVES[i:i + 2], 16) for i in (1, 3, 5))
            ys = [y for y in range(image.height) for x in range(0, image.width, 2)
                  if all(abs(a - b) <= 8 for a, b in zip(image.getpixel((x, y)), moves))]
            return sum(1 for y in ys if y < image.height / 2) / len(ys)
        self.assertGreater(top_share([(n, 0.0, 0.95) for n in range(1, 51)]), 0.9)
        self.assertLess(top_share([(n, 0.0, 0.05) for n in range(1, 51)]), 0.1)


if __name__ == '__main__':
    unittest.main()
