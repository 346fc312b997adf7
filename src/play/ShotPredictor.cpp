#include "play/ShotPredictor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "balls/ball.h"
#include "board/Grid.h"
#include "board/creatorBall.h"
#include "core/BallColor.h"
#include "core/ObjectNames.h"
#include "core/Tags.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/physics/CircleCollider2D.h"
#include "play/mainscript.h"

namespace hexpop {

namespace {

constexpr int kColumns = creatorBall::columns;
constexpr float kMarchStep = 0.02f; // path resolution
constexpr float kMaxPath = 80;      // longer paths are lost
constexpr float kBottomY = -6.5f;
constexpr float kLostHigh = 8.0f;
// The search and the anchor follow the ball's own rules; the search gives up at kSearchMax.
constexpr float kAnchorDrop = ball::kAnchorDrop;
constexpr float kSearchStart = ball::kSearchInner, kSearchStep = ball::kSearchStep, kSearchMax = 3;

// The turn of the field's squares as a cosine and sine, so the test below does no trigonometry.
struct Turn {
    float c = 1, s = 0;
    Turn() = default;
    explicit Turn(float degrees) : c(std::cos(degrees * hx::kDeg2Rad)), s(std::sin(degrees * hx::kDeg2Rad)) {}
};

// Whether an upright square and a square turned by `turn` overlap (separating axes: the four edge
// directions of the two squares).
bool squaresOverlap(hx::Vec2 a, float halfA, hx::Vec2 b, float halfB, Turn turn) {
    const hx::Vec2 d = b - a;
    const float spread = std::abs(turn.c) + std::abs(turn.s); // a square's reach along the other's axes
    if (std::abs(d.x) > halfA + halfB * spread || std::abs(d.y) > halfA + halfB * spread) return false;
    const float du = d.x * turn.c + d.y * turn.s, dv = -d.x * turn.s + d.y * turn.c;
    return std::abs(du) <= halfA * spread + halfB && std::abs(dv) <= halfA * spread + halfB;
}

// Whether a circle touches a square turned by `turn` about its centre.
bool touchesSquare(hx::Vec2 c, float radius, hx::Vec2 centre, float half, Turn turn = {}) {
    const hx::Vec2 w = c - centre;
    const hx::Vec2 v{w.x * turn.c + w.y * turn.s, -w.x * turn.s + w.y * turn.c}; // into the square's frame
    float dx = std::max(std::abs(v.x) - half, 0.f);
    float dy = std::max(std::abs(v.y) - half, 0.f);
    return dx * dx + dy * dy <= radius * radius;
}

bool isColour(const std::string& tag) {
    return BallColors::fromTag(tag).has_value();
}

// The field's balls sorted into square buckets one touch distance wide, so that a step of the flight
// looks only at the balls in the nine buckets around it.
class BallBuckets {
public:
    BallBuckets(const std::vector<ShotPredictor::Slot>& slots, float angle) : slots_(slots), turn_(angle) {
        bool any = false;
        for (const auto& s : slots) {
            if (s.tag.empty()) continue;
            if (!any) lo_ = hi_ = s.pos;
            lo_ = {std::min(lo_.x, s.pos.x), std::min(lo_.y, s.pos.y)};
            hi_ = {std::max(hi_.x, s.pos.x), std::max(hi_.y, s.pos.y)};
            any = true;
        }
        if (!any) return;
        w_ = int((hi_.x - lo_.x) / kSize) + 1;
        h_ = int((hi_.y - lo_.y) / kSize) + 1;
        cells_.resize(std::size_t(w_) * std::size_t(h_));
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (!slots[i].tag.empty()) cells_[index(column(slots[i].pos.x), row(slots[i].pos.y))].push_back(int(i));
    }
    bool touches(hx::Vec2 p) const {
        if (cells_.empty()) return false;
        const int c = column(p.x), r = row(p.y);
        for (int rr = std::max(r - 1, 0); rr <= std::min(r + 1, h_ - 1); ++rr)
            for (int cc = std::max(c - 1, 0); cc <= std::min(c + 1, w_ - 1); ++cc)
                for (int i : cells_[index(cc, rr)])
                    if (touches(p, slots_[std::size_t(i)].pos)) return true;
        return false;
    }

private:
    // The flying ball's shapes stay upright: its circle and its touch square. A field ball's circle
    // is the same at any turn, its box turns with the field. The flying square meeting the field
    // ball's circle reaches as far as the flying circle meeting a square of the circle's size.
    bool touches(hx::Vec2 p, hx::Vec2 centre) const {
        return touchesSquare(p, ShotPredictor::kBallRadius, centre, ShotPredictor::kBallHalf) ||
               squaresOverlap(p, ShotPredictor::kBallHalf, centre, ShotPredictor::kFieldBoxHalf, turn_);
    }

    // The farthest a touch reaches along an axis: the flying circle with an upright square, or the
    // flying square with a field box turned by 45 degrees (out to its corner).
    static constexpr float kSize =
        std::max(ShotPredictor::kBallRadius + ShotPredictor::kBallHalf,
                 ShotPredictor::kBallHalf + ShotPredictor::kFieldBoxHalf * std::numbers::sqrt2_v<float>);
    // Points far outside the balls' box land in a bucket at its edge or beyond, which holds nothing
    // near enough to touch.
    int column(float x) const { return int(std::floor((x - lo_.x) / kSize)); }
    int row(float y) const { return int(std::floor((y - lo_.y) / kSize)); }
    std::size_t index(int c, int r) const { return std::size_t(r) * std::size_t(w_) + std::size_t(c); }

    const std::vector<ShotPredictor::Slot>& slots_;
    Turn turn_;
    hx::Vec2 lo_{0, 0}, hi_{0, 0};
    int w_ = 0, h_ = 0;
    std::vector<std::vector<int>> cells_;
};

} // namespace

ShotPredictor::Field ShotPredictor::capture() {
    Field f;
    f.mode = LevelData::mode;
    creatorBall* builder = creatorBall::Instance;
    if (!builder) return f;
    if (mainscript* c = mainscript::Instance) {
        if (hx::GameObject* top = c->TopBorder.get()) f.topWallY = top->position().y;
        f.roundedTopY = c->topBorder;
        f.wallX = c->rightBorder + kBallRadius;
    }
    // The spiders sitting on their places. One on its way there lets shots through (its circle is a
    // trigger until it sits), and a leaving one has left its place.
    if (hx::GameObject* places = hx::Engine::current().find(ObjectNames::Spiders))
        for (hx::GameObject* place : places->children()) {
            if (place->childCount() == 0) continue;
            const hx::GameObject* spider = place->child(0);
            auto* circle = spider->getComponent<hx::CircleCollider2D>();
            if (circle && circle->enabled() && !circle->isTrigger())
                f.obstacles.push_back({spider->position().xy() + circle->offset(), circle->radius()});
        }
    bool turnSeen = false;
    f.slots.reserve(builder->squares.size());
    for (const auto& ref : builder->squares) {
        Slot s;
        hx::GameObject* cell = ref.get();
        if (cell) {
            s.pos = cell->position().xy();
            if (!turnSeen) {
                f.angle = cell->rotation();
                turnSeen = true;
            } // the cells turn with the field
            Grid* grid = cell->getComponent<Grid>();
            hx::GameObject* held = grid ? grid->Busy() : nullptr;
            if (held && !held->destroyPending()) {
                ball* b = held->getComponent<ball>();
                if (!b || !b->Destroyed()) {
                    s.tag = held->tag().empty() ? std::string(Tags::Empty) : held->tag();
                    s.target = b && b->isTarget;
                }
            }
        } else {
            s.pos = {1e6f, 1e6f}; // a cell that is gone is never reached
        }
        f.slots.push_back(std::move(s));
    }
    return f;
}

std::vector<int> ShotPredictor::neighbours(const Field& field, int cell) {
    std::vector<int> out;
    const int n = int(field.slots.size());
    if (cell < 0 || cell >= n) return out;
    const int r = cell / kColumns, c = cell % kColumns;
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
    const Turn turn(field.angle);
    for (float radius = kSearchStart; radius <= kSearchMax;
         radius += (radius == kSearchStart ? kSearchStep - kSearchStart : kSearchStep)) {
        int best = -1;
        for (int i = 0; i < int(field.slots.size()); ++i) {
            const Slot& s = field.slots[std::size_t(i)];
            if (!s.tag.empty() || !touchesSquare(stop, radius, s.pos, kCellHalf, turn)) continue;
            if (best < 0 || s.pos.y >= field.slots[std::size_t(best)].pos.y) best = i;
        }
        if (best >= 0) return best;
    }
    return -1;
}

ShotPredictor::Landing ShotPredictor::predict(const Field& field, hx::Vec2 from, hx::Vec2 direction, bool topTurn) {
    Landing out;
    const float len = direction.length();
    if (len <= 0) return out;
    hx::Vec2 d = direction / len;
    hx::Vec2 p = from;
    const float side = field.wallX - kBallRadius;
    const float topStop = field.topWallY - 0.15f - kBallRadius;
    bool turnedAtTop = !topTurn;
    const BallBuckets balls(field.slots, field.angle);
    for (float walked = 0; walked < kMaxPath; walked += kMarchStep) {
        p += d * kMarchStep;
        if (p.x <= -side && d.x < 0) {
            d.x = -d.x;
            ++out.bounces;
        }
        if (p.x >= side && d.x > 0) {
            d.x = -d.x;
            ++out.bounces;
        }
        if (p.y <= kBottomY && d.y < 0) return out;
        // Past the top of a round field nothing stops the ball any more.
        if (field.mode == ModeGame::Rounded && p.y >= kLostHigh && d.y > 0) return out;
        bool stop = false;
        if (field.mode == ModeGame::Rounded) {
            if (p.y >= field.roundedTopY && d.y > 0 && !turnedAtTop) {
                d.y = -d.y;
                turnedAtTop = true;
            }
        } else if (p.y >= topStop) {
            stop = true;
        }
        for (const Obstacle& o : field.obstacles)
            if ((p - o.pos).length() <= o.radius + kBallRadius) return out;
        if (balls.touches(p)) stop = true;
        if (stop) {
            out.stop = p;
            out.cell = searchCell(field, p);
            return out;
        }
    }
    return out;
}

// Whether a ball in a cell counts for the level's goal: a top-row ball of a vertical level, a marked
// ball of an animals level.
bool ShotPredictor::countsForGoal(const Field& field, int cell) {
    const Slot& s = field.slots[std::size_t(cell)];
    if (field.mode == ModeGame::Vertical) return cell / kColumns == 0;
    if (field.mode == ModeGame::Animals) return s.target;
    return false;
}

ShotPredictor::Settled ShotPredictor::settle(const Field& field, int cell, const std::string& color) {
    Settled st;
    const std::size_t n = field.slots.size();
    st.tags.resize(n);
    for (std::size_t i = 0; i < n; ++i) st.tags[i] = field.slots[i].tag;
    st.tags[std::size_t(cell)] = color;

    // The group of the shot's colour.
    st.group = {cell};
    std::vector<char> seen(n, 0);
    seen[std::size_t(cell)] = 1;
    if (isColour(color))
        for (std::size_t k = 0; k < st.group.size(); ++k)
            for (int nb : neighbours(field, st.group[k]))
                if (!seen[std::size_t(nb)] && st.tags[std::size_t(nb)] == color) {
                    seen[std::size_t(nb)] = 1;
                    st.group.push_back(nb);
                }
    st.removed.assign(n, 0);
    st.bursts = isColour(color) && st.group.size() >= 3;
    if (st.bursts)
        for (int i : st.group) st.removed[std::size_t(i)] = 1;

    // What still hangs: from the top wall, or from the centre ball of a round field.
    st.held.assign(n, 0);
    std::vector<int> queue;
    for (std::size_t i = 0; i < n; ++i) {
        if (st.tags[i].empty() || st.removed[i]) continue;
        bool anchor = field.mode == ModeGame::Rounded ? st.tags[i] == Tags::CenterBall
                                                      : field.topWallY - field.slots[i].pos.y <= kAnchorDrop;
        if (anchor) {
            st.held[i] = 1;
            queue.push_back(int(i));
        }
    }
    for (std::size_t k = 0; k < queue.size(); ++k)
        for (int nb : neighbours(field, queue[k]))
            if (!st.held[std::size_t(nb)] && !st.removed[std::size_t(nb)] && !st.tags[std::size_t(nb)].empty()) {
                st.held[std::size_t(nb)] = 1;
                queue.push_back(nb);
            }
    return st;
}

ShotPredictor::Outcome ShotPredictor::evaluate(const Field& field, int cell, const std::string& color) {
    Outcome out;
    const int n = int(field.slots.size());
    if (cell < 0 || cell >= n) {
        out.value = -100;
        return out;
    }
    const Settled st = settle(field, cell, color);
    const auto& tags = st.tags;
    if (st.bursts) out.burst = int(st.group.size());

    hx::Vec2 centre{0, 0};
    bool hasCentre = false;
    for (int i = 0; i < n; ++i)
        if (field.slots[std::size_t(i)].tag == Tags::CenterBall) {
            centre = field.slots[std::size_t(i)].pos;
            hasCentre = true;
        }

    double aroundCentre = 0;
    for (int i = 0; i < n; ++i) {
        if (tags[std::size_t(i)].empty() || tags[std::size_t(i)] == Tags::CenterBall) continue;
        const bool gone = st.removed[std::size_t(i)] || !st.held[std::size_t(i)];
        if (!gone || (i == cell && !st.bursts)) continue; // a shot that just hangs on is no gain
        if (!st.removed[std::size_t(i)]) ++out.dropped;
        if (countsForGoal(field, i)) ++out.targets;
        if (field.mode == ModeGame::Rounded && hasCentre) {
            float dist = (field.slots[std::size_t(i)].pos - centre).length();
            aroundCentre += 2.0 / (1.0 + dist);
        }
    }

    out.value = out.burst + 1.5 * out.dropped + 6.0 * out.targets + 3.0 * aroundCentre;
    if (!st.bursts) {
        // Build towards a later burst: next to balls of its colour, away from the others, and best of
        // all next to a goal ball of its colour, which the next ball of that colour then frees.
        int same = 0, other = 0, goal = 0;
        for (int nb : neighbours(field, cell)) {
            const std::string& t = tags[std::size_t(nb)];
            if (t.empty()) continue;
            if (t == color)
                ++same;
            else
                ++other;
        }
        for (int i : st.group)
            if (i != cell && countsForGoal(field, i)) ++goal;
        out.value = 0.8 * same - 0.15 * other + 0.6 * goal;
    }
    // A ball placed low brings the end nearer.
    const float y = field.slots[std::size_t(cell)].pos.y;
    if (y < -1.5f) out.value -= (-1.5f - y) * 2;
    return out;
}

ShotPredictor::Field ShotPredictor::resolve(const Field& field, int cell, const std::string& color) {
    Field after = field;
    if (cell < 0 || cell >= int(field.slots.size())) return after;
    const Settled st = settle(field, cell, color);
    for (std::size_t i = 0; i < after.slots.size(); ++i) {
        Slot& s = after.slots[i];
        const bool gone = st.removed[i] || (!st.held[i] && st.tags[i] != Tags::CenterBall);
        s.tag = gone ? std::string() : st.tags[i];
        if (gone) s.target = false;
    }
    return after;
}

} // namespace hexpop
