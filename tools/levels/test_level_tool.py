#!/usr/bin/env python3
"""Tests of the level tool's own rules: the map properties it writes, how it reads the checker's table,
and how it turns the moves each seed used into a level's moves. Needs what the tool needs; run with
`python3 -m unittest` in this folder (CTest runs it too)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import level_tool as lt  # noqa: E402


def entry(number=30, mode='vertical', pattern='bands', **knobs):
    return lt.Entry(number, mode, pattern, {k: str(v) for k, v in knobs.items()}, 'Test', 1)


class PropertiesTest(unittest.TestCase):
    def text(self, e):
        return lt.tmx_text(e, lt.level_of(e, 40, [100, 200, 300]))

    def test_bonuses_key_writes_the_map_property_and_nothing_else_changes(self):
        plain = self.text(entry(rows=8, colors=4))
        with_bonuses = self.text(entry(rows=8, colors=4, bonuses=1))
        line = '<property name="BONUSES" type="int" value="1"/>'
        self.assertNotIn('BONUSES', plain)
        self.assertIn(line, with_bonuses)
        self.assertEqual(with_bonuses.replace('  ' + line + '\n', ''), plain, 'the layout is the same')
        self.assertNotIn('BONUSES', self.text(entry(rows=8, colors=4, bonuses=0)))

    def test_bonuses_other_than_zero_or_one_are_refused(self):
        with self.assertRaises(SystemExit):
            self.text(entry(rows=8, colors=4, bonuses=2))


class TableTest(unittest.TestCase):
    ROW = ('   12  Vertical  win loss win              2/3     5 0 7          900 300 1200    102  '
           '800/1000/1300         20   25%')

    def test_a_checker_row_is_read_seed_by_seed(self):
        row = lt.parse_table('level  mode ...\n' + self.ROW + '\n')[12]
        self.assertEqual(row['mode'], 'Vertical')
        self.assertEqual(row['results'], ['win', 'loss', 'win'])
        self.assertEqual(row['moves_left'], [5, 0, 7])
        self.assertEqual(row['scores'], [900, 300, 1200])
        self.assertEqual(row['stars'], [1, 0, 2])
        self.assertEqual(row['thresholds'], [800, 1000, 1300])
        self.assertEqual(row['moves'], 20)
        self.assertAlmostEqual(row['left_share'], 0.25)
        self.assertFalse(row['below'])
        self.assertTrue(lt.parse_table(self.ROW + '  BELOW the 80 % floor')[12]['below'])


class MovesTest(unittest.TestCase):
    def test_moves_win_the_curves_share_and_leave_at_least_its_room(self):
        # level 90 asks for 80 % of the seeds: the 16th fewest of 20 seeds' moves is enough.
        used = list(range(21, 41))
        win, left = lt.targets(90)
        moves = lt.moves_for(90, used)
        self.assertGreaterEqual(sum(u <= moves for u in used), 16)
        self.assertGreaterEqual(moves, lt.percentile(used, 50) / (1 - left))
        self.assertEqual(moves, 36)
        self.assertIsNone(lt.moves_for(90, [10] * 15 + [None] * 5), 'fewer than 16 won even with moves to spare')
        # levels 1-10 must win every seed, with a margin
        self.assertGreater(lt.moves_for(5, [4, 6, 9]), 9)
        self.assertIsNone(lt.moves_for(5, [4, None, 9]))

    def test_room_at_the_floor_counts_lost_seeds_as_leaving_nothing(self):
        used = list(range(21, 41))  # 16 of them win with 36 moves
        moves, share, fewest = lt.room_at_floor(90, used)
        self.assertEqual((moves, fewest), (36, 21))
        left = sorted(max(moves - u, 0) if u <= moves else 0 for u in used)
        self.assertAlmostEqual(share, (left[9] + left[10]) / 2 / moves)
        self.assertIsNone(lt.room_at_floor(90, [None] * 20))


class StarsTest(unittest.TestCase):
    def test_every_winning_score_earns_a_star_and_the_thresholds_rise(self):
        cases = [
            list(range(1000, 3000, 100)),  # a wide spread
            [8440, 8450, 8460, 8470, 8500, 8520, 8600, 8680] * 2,  # a narrow one, as many levels have
            [50],  # one win, tiny score
        ]
        for wins in cases:
            s1, s2, s3 = lt.star_thresholds(wins)
            self.assertLessEqual(s1, 0.75 * min(wins), wins)
            self.assertTrue(all(w >= s1 for w in wins), 'a win without a star locks the next level')
            self.assertLess(s1, s2)
            self.assertLess(s2, s3)

    def test_only_the_three_star_values_of_a_file_change(self):
        text = lt.tmx_text(entry(rows=8, colors=4), lt.level_of(entry(rows=8, colors=4), 40, [100, 200, 300]))
        out = lt.with_stars(text, [1111, 2222, 3333])
        self.assertIn('<property name="STAR1" type="int" value="1111"/>', out)
        self.assertIn('<property name="STAR3" type="int" value="3333"/>', out)
        self.assertEqual(out.replace('"1111"', '"100"').replace('"2222"', '"200"').replace('"3333"', '"300"'), text)
        with self.assertRaises(SystemExit):
            lt.with_stars(text.replace('STAR2', 'STARS'), [1, 2, 3])


if __name__ == '__main__':
    unittest.main()
