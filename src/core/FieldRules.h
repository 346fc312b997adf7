#pragma once
// The rules of the field that everything reading it shares: which cells touch, how big a group of
// one colour must be to burst, and what still hangs. The level's checks, the balls' own match and
// fall, and the shot predictor (the hint, the built-in player, the level checker) all take them
// from here, so a rule changed here changes for all of them.
#include <cstddef>
#include <vector>

namespace FieldRules {

// The field is rows of kColumns cells, row 0 at the top; cell (row, column) is entry column +
// kColumns * row. Odd rows sit half a cell to the right.
inline constexpr int kColumns = 11;

// A shot bursts the group of its colour it joins when the group, the shot included, has this many.
inline constexpr int kMinGroup = 3;
inline constexpr bool bursts(int groupSize) {
    return groupSize >= kMinGroup;
}

// The points of a burst group whose list holds `listed` entries (a ball the gathering reached twice
// is listed twice): 10 for the first, and for each one after it 10 and a bonus 10 larger than the
// last one's.
inline constexpr int burstPoints(int listed) {
    int points = 0, rate = 0;
    for (int i = 0; i < listed; ++i) {
        if (points >= 4) {
            rate += 10;
            points += rate;
        }
        points += 10;
    }
    return points;
}
// A ball burst on its own (a light, and the shot that set it off) is worth this much.
inline constexpr int kSinglePoints = 10;

// A ball whose centre lies at most this far below the top wall's centre hangs from the wall.
inline constexpr float kAnchorDrop = 0.5f;
inline constexpr bool hangsFromTop(float topWallY, float y) {
    return topWallY - y <= kAnchorDrop;
}

// The six cells around (row, column), in the order left, right, above (two), below (two); some may
// lie off the field. Of the rows above and below, an odd row touches its own column and the next,
// an even row the one before and its own.
struct Offset {
    int row, column;
};
inline constexpr std::size_t kNeighbourCount = 6;
inline void neighbourOffsets(int row, Offset (&out)[kNeighbourCount]) {
    const int shift = row % 2 == 1 ? 0 : -1;
    out[0] = {0, -1};
    out[1] = {0, 1};
    out[2] = {-1, shift};
    out[3] = {-1, shift + 1};
    out[4] = {1, shift};
    out[5] = {1, shift + 1};
}

// Calls f(cell) for each cell next to `cell` on a field of `count` cells (whole rows or not).
template <class F> void eachNeighbour(int count, int cell, F&& f) {
    if (cell < 0 || cell >= count) return;
    const int r = cell / kColumns, c = cell % kColumns;
    Offset around[kNeighbourCount];
    neighbourOffsets(r, around);
    for (const Offset& d : around) {
        const int rr = r + d.row, cc = c + d.column;
        if (rr < 0 || cc < 0 || cc >= kColumns) continue;
        const int i = cc + kColumns * rr;
        if (i < count) f(i);
    }
}

// What hangs: every ball that `anchor` holds on its own, and every ball joined to one of those
// through touching balls. `ball(i)` says cell i holds a ball still in play; `near(i, f)` calls f for
// each cell next to i (eachNeighbour, or a table made from it). `held` gets one entry per cell;
// `queue` is scratch space.
template <class Ball, class Anchor, class Near>
void hanging(int count, Ball&& ball, Anchor&& anchor, Near&& near, std::vector<char>& held, std::vector<int>& queue) {
    held.assign(std::size_t(count), 0);
    queue.clear();
    for (int i = 0; i < count; ++i)
        if (ball(i) && anchor(i)) {
            held[std::size_t(i)] = 1;
            queue.push_back(i);
        }
    for (std::size_t k = 0; k < queue.size(); ++k)
        near(queue[k], [&](int nb) {
            if (held[std::size_t(nb)] || !ball(nb)) return;
            held[std::size_t(nb)] = 1;
            queue.push_back(nb);
        });
}

template <class Ball, class Anchor>
void hanging(int count, Ball&& ball, Anchor&& anchor, std::vector<char>& held, std::vector<int>& queue) {
    hanging(
        count, ball, anchor, [count](int cell, auto&& f) { eachNeighbour(count, cell, f); }, held, queue);
}

} // namespace FieldRules
