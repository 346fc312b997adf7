/*
 * Predicts where a shot will land and how good that is, without touching the running game. capture
 * copies the board into a Field, predict marches the ball through that copy until it stops and
 * picks a cell, and evaluate scores a colour placed in that cell. A slot's index is also its grid
 * position, row times columns plus column, and an empty tag means a free cell; the steps rely on
 * both.
 */
#include "app/ShotPredictor.h"

#include <algorithm>
#include <cmath>

#include "balls/ball.h"
#include "board/Grid.h"
#include "board/creatorBall.h"
#include "core/BallColor.h"
#include "core/Tags.h"
#include "level/LevelData.h"
#include "play/mainscript.h"

namespace hexpop {

namespace {

constexpr int kColumns = creatorBall::columns;
constexpr float kMarchStep = 0.02f;   // path resolution
constexpr float kMaxPath = 80;        // longer paths are lost
constexpr float kBottomY = -6.5f;
constexpr float kAnchorDrop = 0.5f;   // a ball this close below the top wall hangs from it
// The search radii run 0.1, 0.2, 0.4, 0.6 and so on up to about 3, as only the first increase is
// the shorter 0.1.
constexpr float kSearchStart = 0.1f, kSearchStep = 0.2f, kSearchMax = 3;

// Whether a circle touches an axis-aligned square.
bool touchesSquare(hx::Vec2 c, float radius, hx::Vec2 centre, float half) {
    // Distance beyond the square's edge, zero while the centre is within its span: an offset of
    // 0.7 with a half size of 0.5 leaves 0.2.
    float dx = std::max(std::abs(c.x - centre.x) - half, 0.f);
    float dy = std::max(std::abs(c.y - centre.y) - half, 0.f);
    return dx * dx + dy * dy <= radius * radius;
}

bool isColour(const std::string& tag) { return BallColors::fromTag(tag).has_value(); }

} // namespace

ShotPredictor::Field ShotPredictor::capture() {
    Field f;
    f.mode = LevelData::mode;
    creatorBall* builder = creatorBall::Instance;
    if (!builder) return f;
    if (mainscript* c = mainscript::Instance) {
        if (hx::GameObject* top = c->TopBorder.get()) f.topWallY = top->position().y;
        f.roundedTopY = c->topBorder;
        // The border limits the ball's centre, so the wall is one radius further out; predict
        // takes the radius off again.
        f.wallX = c->rightBorder + kBallRadius;
    }
    f.slots.reserve(builder->squares.size());
    for (const auto& ref : builder->squares) {
        Slot s;
        hx::GameObject* cell = ref.get();
        if (cell) {
            s.pos = cell->position().xy();
            Grid* grid = cell->getComponent<Grid>();
            hx::GameObject* held = grid ? grid->Busy() : nullptr;
            if (held && !held->destroyPending()) {
                ball* b = held->getComponent<ball>();
                if (!b || !b->Destroyed()) {
                    // A ball without a tag gets the Empty tag, since a blank one would make its
                    // cell look free.
                    s.tag = held->tag().empty() ? std::string(Tags::Empty) : held->tag();
                    s.target = b && b->isTarget;
                }
            }
        } else {
            s.pos = {1e6f, 1e6f}; // a cell that is gone is never reached
        }
        // Added even for missing and free cells, or the later indices would no longer match their
        // rows and columns.
        f.slots.push_back(std::move(s));
    }
    return f;
}

std::vector<int> ShotPredictor::neighbours(const Field& field, int cell) {
    std::vector<int> out;
    const int n = int(field.slots.size());
    if (cell < 0 || cell >= n) return out;
    const int r = cell / kColumns, c = cell % kColumns;
    // Odd rows touch the same column and the next, even rows the one before and the same: row 1,
    // column 3 touches columns 3 and 4 of rows 0 and 2, while row 2, column 3 touches columns 2
    // and 3 of rows 1 and 3.
    const int shift = (r % 2 == 1) ? 0 : -1; // the columns of the rows above and below that touch
    const int around[6][2] = {{0, -1}, {0, 1}, {-1, shift}, {-1, shift + 1}, {1, shift}, {1, shift + 1}};
    for (const auto& d : around) {
        int rr = r + d[0], cc = c + d[1];
        if (rr < 0 || cc < 0 || cc >= kColumns) continue;
        int i = cc + kColumns * rr;
        if (i < n) out.push_back(i);
    }
    return out;
}

int ShotPredictor::searchCell(const Field& field, hx::Vec2 stop) {
    // As the ball does it: the highest free cell touching a small circle, the circle growing until
    // one is found; of equal heights the later cell.
    for (float radius = kSearchStart; radius <= kSearchMax; radius += (radius == kSearchStart ? kSearchStep - kSearchStart : kSearchStep)) {
        int best = -1;
        for (int i = 0; i < int(field.slots.size()); ++i) {
            const Slot& s = field.slots[std::size_t(i)];
            if (!s.tag.empty() || !touchesSquare(stop, radius, s.pos, kCellHalf)) continue;
            if (best < 0 || s.pos.y >= field.slots[std::size_t(best)].pos.y) best = i;
        }
        if (best >= 0) return best;
    }
    return -1;
}

ShotPredictor::Landing ShotPredictor::predict(const Field& field, hx::Vec2 from, hx::Vec2 direction) {
    Landing out;
    const float len = direction.length();
    if (len <= 0) return out;
    hx::Vec2 d = direction / len;
    hx::Vec2 p = from;
    const float side = field.wallX - kBallRadius;
    const float topStop = field.topWallY - 0.15f - kBallRadius;
    bool turnedAtTop = false;
    for (float walked = 0; walked < kMaxPath; walked += kMarchStep) {
        p += d * kMarchStep;
        // Checking the direction as well keeps a ball still past the border from being turned back
        // on the next step.
        if (p.x <= -side && d.x < 0) { d.x = -d.x; ++out.bounces; }
        if (p.x >= side && d.x > 0) { d.x = -d.x; ++out.bounces; }
        // A ball falling out at the bottom returns without a stop point or cell, as does one that
        // uses up kMaxPath.
        if (p.y <= kBottomY && d.y < 0) return out;
        bool stop = false;
        if (field.mode == ModeGame::Rounded) {
            // The round field has no top to stick to: the ball turns back there once and then
            // flies on until it hits a ball or falls out.
            if (p.y >= field.roundedTopY && d.y > 0 && !turnedAtTop) { d.y = -d.y; turnedAtTop = true; }
        } else if (p.y >= topStop) {
            stop = true;
        }
        for (const Slot& s : field.slots)
            if (!s.tag.empty() && touchesSquare(p, kBallRadius, s.pos, kBallHalf)) { stop = true; break; }
        if (stop) {
            out.stop = p;
            out.cell = searchCell(field, p);
            return out;
        }
    }
    return out;
}

ShotPredictor::Outcome ShotPredictor::evaluate(const Field& field, int cell, const std::string& color) {
    Outcome out;
    const int n = int(field.slots.size());
    if (cell < 0 || cell >= n) {
        out.value = -100;
        return out;
    }
    std::vector<std::string> tags(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) tags[std::size_t(i)] = field.slots[std::size_t(i)].tag;
    // The shot goes into a copy of the tags, so the same field can be used for other candidates.
    tags[std::size_t(cell)] = color;

    // The group of the shot's colour.
    std::vector<int> group{cell};
    std::vector<char> seen(std::size_t(n), 0);
    seen[std::size_t(cell)] = 1;
    if (isColour(color))
        for (std::size_t k = 0; k < group.size(); ++k)
            for (int nb : neighbours(field, group[k]))
                if (!seen[std::size_t(nb)] && tags[std::size_t(nb)] == color) {
                    seen[std::size_t(nb)] = 1;
                    // The group is its own work list: the outer loop goes on until no ball in it
                    // has an unseen neighbour of this colour.
                    group.push_back(nb);
                }
    std::vector<char> removed(std::size_t(n), 0);
    // The shot itself counts, so two connected balls of its colour are enough.
    const bool bursts = isColour(color) && group.size() >= 3;
    if (bursts) {
        out.burst = int(group.size());
        for (int i : group) removed[std::size_t(i)] = 1;
    }

    // What still hangs: from the top wall, or from the centre ball of a round field.
    std::vector<char> held(std::size_t(n), 0);
    std::vector<int> queue;
    for (int i = 0; i < n; ++i) {
        if (tags[std::size_t(i)].empty() || removed[std::size_t(i)]) continue;
        // Outside the round mode, with the top wall at 5, balls at a height of 4.5 or more are
        // anchors.
        bool anchor = field.mode == ModeGame::Rounded
                          ? tags[std::size_t(i)] == Tags::CenterBall
                          : field.topWallY - field.slots[std::size_t(i)].pos.y <= kAnchorDrop;
        if (anchor) { held[std::size_t(i)] = 1; queue.push_back(i); }
    }
    for (std::size_t k = 0; k < queue.size(); ++k)
        for (int nb : neighbours(field, queue[k]))
            if (!held[std::size_t(nb)] && !removed[std::size_t(nb)] && !tags[std::size_t(nb)].empty()) {
                held[std::size_t(nb)] = 1;
                queue.push_back(nb);
            }

    hx::Vec2 centre{0, 0};
    bool hasCentre = false;
    for (int i = 0; i < n; ++i)
        if (field.slots[std::size_t(i)].tag == Tags::CenterBall) { centre = field.slots[std::size_t(i)].pos; hasCentre = true; }

    double aroundCentre = 0;
    for (int i = 0; i < n; ++i) {
        if (tags[std::size_t(i)].empty() || tags[std::size_t(i)] == Tags::CenterBall) continue;
        const bool gone = removed[std::size_t(i)] || !held[std::size_t(i)];
        if (!gone || (i == cell && !bursts)) continue; // a shot that just hangs on is no gain
        if (!removed[std::size_t(i)]) ++out.dropped;
        const Slot& s = field.slots[std::size_t(i)];
        if (field.mode == ModeGame::Vertical && i / kColumns == 0) ++out.targets;
        if (field.mode == ModeGame::Animals && s.target) ++out.targets;
        if (field.mode == ModeGame::Rounded && hasCentre) {
            float dist = (s.pos - centre).length();
            // Losses near the centre weigh more: a ball 1 away adds 1, one 3 away adds 0.5.
            aroundCentre += 2.0 / (1.0 + dist);
        }
    }

    // Three burst, two dropped and one target give 3 + 3 + 6 = 12 outside the round mode.
    out.value = out.burst + 1.5 * out.dropped + 6.0 * out.targets + 3.0 * aroundCentre;
    if (!bursts) {
        // Build towards a later burst: next to balls of its colour, away from the others.
        int same = 0, other = 0;
        for (int nb : neighbours(field, cell)) {
            const std::string& t = tags[std::size_t(nb)];
            if (t.empty()) continue;
            if (t == color) ++same; else ++other;
        }
        // Replaces the sum above: two neighbours of the same colour and one other give 1.6 - 0.15
        // = 1.45.
        out.value = 0.8 * same - 0.15 * other;
    }
    // A ball placed low brings the end nearer.
    const float y = field.slots[std::size_t(cell)].pos.y;
    // Landing at -2.5 costs 2 points, burst or not.
    if (y < -1.5f) out.value -= (-1.5f - y) * 2;
    return out;
}

} // namespace hexpop
