#include "play/ShotPredictor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <optional>

#include "balls/ball.h"
#include "board/Grid.h"
#include "board/creatorBall.h"
#include "core/BallColor.h"
#include "core/FieldRules.h"
#include "core/ObjectNames.h"
#include "core/Tags.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "play/mainscript.h"

namespace hexpop {

namespace {

constexpr int kColumns = creatorBall::columns;
constexpr float kMarchStep = 0.02f; // path resolution of the fire ball
// The flight's steps: the physics steps 50 times a second and the ball flies at the slowest speed
// the flight allows, 15 a second. The launch pushes it toward the release point for one step first,
// which moves it a few thousandths.
constexpr float kStepLength = 15 * hx::Engine::kFixedDeltaTime;
constexpr float kFirstStep = 0.0028f;
// A step is looked at in pieces this long, each against the balls of the buckets around its start.
constexpr float kPieceLength = 0.06f;
// Where the physics stops a ball at a touch: the circles 0.015 closer than touching, the wall's
// face (it has a skin of 0.01) 0.295 from the ball's centre.
constexpr float kTouchApart = 2 * 0.3f - 0.015f;
constexpr float kWallReach = 0.3f + 0.01f - 0.015f;
constexpr float kMaxPath = 80; // longer paths are lost
constexpr float kBottomY = -6.5f;
constexpr float kLostHigh = 8.0f;
// The search follows the ball's own rule; it gives up at kSearchMax.
constexpr float kSearchStart = ball::kSearchInner, kSearchStep = ball::kSearchStep, kSearchMax = 3;
// A light's row blast takes the balls its horizontal line crosses (their shapes reach 0.3 from the centre).
constexpr float kLightRowHalf = 0.3f;
// The colour ball's blast circle (1) meets a ball's box as far out as its corner.
constexpr float kColourBlastReach = 1.25f;
constexpr int kFireLimit = 10;
constexpr float kFireOffScreen = 5;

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

// Whether a circle touches a box of half extents `half` turned by `turn` about its centre.
bool touchesBox(hx::Vec2 c, float radius, hx::Vec2 centre, hx::Vec2 half, Turn turn = {}) {
    const hx::Vec2 w = c - centre;
    const hx::Vec2 v{w.x * turn.c + w.y * turn.s, -w.x * turn.s + w.y * turn.c}; // into the box's frame
    float dx = std::max(std::abs(v.x) - half.x, 0.f);
    float dy = std::max(std::abs(v.y) - half.y, 0.f);
    return dx * dx + dy * dy <= radius * radius;
}
bool touchesSquare(hx::Vec2 c, float radius, hx::Vec2 centre, float half, Turn turn = {}) {
    return touchesBox(c, radius, centre, {half, half}, turn);
}

bool isColour(const std::string& tag) {
    return BallColors::fromTag(tag).has_value();
}

// The box around the slots that `keep` accepts; false when it accepts none (the box is then untouched).
template <class Keep>
bool boundsOf(const std::vector<ShotPredictor::Slot>& slots, Keep keep, hx::Vec2& lo, hx::Vec2& hi) {
    bool any = false;
    for (const auto& s : slots) {
        if (!keep(s)) continue;
        if (!any) lo = hi = s.pos;
        lo = {std::min(lo.x, s.pos.x), std::min(lo.y, s.pos.y)};
        hi = {std::max(hi.x, s.pos.x), std::max(hi.y, s.pos.y)};
        any = true;
    }
    return any;
}

// The field's balls sorted into square buckets one touch distance wide, so that a step of the flight
// looks only at the balls in the nine buckets around it. Each bucket keeps the balls of its nine
// buckets in one list (bucket rows, then bucket columns, then cell order), built once for all the
// steps of all the shots on one field; a ring of buckets around the balls' box holds those of its
// edge, and a point beyond the ring touches nothing.
class BallBuckets {
public:
    BallBuckets(const std::vector<ShotPredictor::Slot>& slots, float angle) : slots_(slots), turn_(angle) {
        if (!boundsOf(
                slots, [](const ShotPredictor::Slot& s) { return !s.tag.empty(); }, lo_, hi_))
            return;
        w_ = int((hi_.x - lo_.x) / kSize) + 1;
        h_ = int((hi_.y - lo_.y) / kSize) + 1;
        // Each bucket's own balls in cell order, as one list with where each bucket's part begins.
        const std::size_t buckets = std::size_t(w_) * std::size_t(h_);
        std::vector<int> ownStart(buckets + 1, 0), own;
        std::vector<int> bucketOf(slots.size(), -1);
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (!slots[i].tag.empty()) {
                bucketOf[i] = row(slots[i].pos.y) * w_ + column(slots[i].pos.x);
                ++ownStart[std::size_t(bucketOf[i]) + 1];
            }
        for (std::size_t k = 0; k < buckets; ++k) ownStart[k + 1] += ownStart[k];
        own.resize(std::size_t(ownStart[buckets]));
        std::vector<int> fill(ownStart.begin(), ownStart.end() - 1);
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (bucketOf[i] >= 0) own[std::size_t(fill[std::size_t(bucketOf[i])]++)] = int(i);
        // The list of ring bucket (c, r), c from -1 to w, r from -1 to h.
        start_.assign(std::size_t(w_ + 2) * std::size_t(h_ + 2) + 1, 0);
        near_.reserve(own.size() * 9);
        for (int r = -1; r <= h_; ++r)
            for (int c = -1; c <= w_; ++c) {
                for (int rr = std::max(r - 1, 0); rr <= std::min(r + 1, h_ - 1); ++rr)
                    for (int cc = std::max(c - 1, 0); cc <= std::min(c + 1, w_ - 1); ++cc) {
                        const std::size_t k = std::size_t(rr) * std::size_t(w_) + std::size_t(cc);
                        near_.insert(near_.end(), own.begin() + ownStart[k], own.begin() + ownStart[k + 1]);
                    }
                start_[ring(c, r) + 1] = int(near_.size());
            }
    }
    bool touches(hx::Vec2 p) const {
        const int* b = nullptr;
        const int* e = nullptr;
        if (!around(p, b, e)) return false;
        for (; b != e; ++b)
            if (touches(p, slots_[std::size_t(*b)].pos)) return true;
        return false;
    }
    // How far a flying ball at `p` is from touching any ball, at the least, along both axes: a touch
    // needs a ball within kSize along both, so a ball that moves no farther than this along either
    // axis touches none on the way. Balls outside the nine buckets around `p` lie a whole bucket
    // beyond the edge of its own, so that edge bounds them all.
    float clearance(hx::Vec2 p) const {
        if (w_ == 0) return std::numeric_limits<float>::max();
        const float gap = std::max(std::max(lo_.x - kSize - p.x, p.x - hi_.x - kSize),
                                   std::max(lo_.y - kSize - p.y, p.y - hi_.y - kSize));
        if (gap > 0) return gap;
        const int c = column(p.x), r = row(p.y);
        if (c < -1 || c > w_ || r < -1 || r > h_) return 0;
        const float x0 = lo_.x + float(c) * kSize, y0 = lo_.y + float(r) * kSize;
        float clear = std::min(std::min(p.x - x0, x0 + kSize - p.x), std::min(p.y - y0, y0 + kSize - p.y));
        const std::size_t k = ring(c, r);
        for (int i = start_[k]; i < start_[k + 1]; ++i) {
            const hx::Vec2 q = slots_[std::size_t(near_[std::size_t(i)])].pos;
            clear = std::min(clear, std::max(std::abs(p.x - q.x), std::abs(p.y - q.y)) - kSize);
        }
        return clear;
    }
    // Calls f(cell) for every ball of the nine buckets around `p`: all those within kSize of it
    // along both axes, and some more.
    template <class F> void eachNear(hx::Vec2 p, F&& f) const {
        const int* b = nullptr;
        const int* e = nullptr;
        if (!around(p, b, e)) return;
        for (; b != e; ++b) f(*b);
    }
    // Every ball a flying ball at `p` touches.
    void touching(hx::Vec2 p, std::vector<int>& out) const {
        out.clear();
        const int* b = nullptr;
        const int* e = nullptr;
        if (!around(p, b, e)) return;
        for (; b != e; ++b)
            if (touches(p, slots_[std::size_t(*b)].pos)) out.push_back(*b);
    }

private:
    // The balls of the nine buckets around `p`; false when there are none.
    bool around(hx::Vec2 p, const int*& b, const int*& e) const {
        if (w_ == 0) return false;
        // Below the ring of buckets under the lowest balls (most of a shot's way up) nothing is near.
        if (p.y < lo_.y - 2.5f * kSize) return false;
        const int c = column(p.x), r = row(p.y);
        if (c < -1 || c > w_ || r < -1 || r > h_) return false;
        const std::size_t k = ring(c, r);
        if (start_[k] == start_[k + 1]) return false;
        b = near_.data() + start_[k];
        e = near_.data() + start_[k + 1];
        return true;
    }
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
    int column(float x) const { return floorOf((x - lo_.x) / kSize); }
    int row(float y) const { return floorOf((y - lo_.y) / kSize); }
    // std::floor for the bucket numbers a field can have, without a call into the maths library.
    static int floorOf(float v) {
        const int t = int(v);
        return float(t) > v ? t - 1 : t;
    }
    std::size_t ring(int c, int r) const { return std::size_t(r + 1) * std::size_t(w_ + 2) + std::size_t(c + 1); }

    const std::vector<ShotPredictor::Slot>& slots_;
    Turn turn_;
    hx::Vec2 lo_{0, 0}, hi_{0, 0};
    int w_ = 0, h_ = 0;
    std::vector<int> start_; // where each ring bucket's list begins in near_, and one past the last
    std::vector<int> near_;
};

// The free cells sorted into square buckets a cell wide, for the search of the cell a stopped ball
// takes: it looks only at the buckets a search circle can reach.
class FreeCells {
public:
    explicit FreeCells(const std::vector<ShotPredictor::Slot>& slots) : slots_(slots) {
        if (!boundsOf(
                slots, [](const ShotPredictor::Slot& s) { return s.tag.empty() && near(s.pos); }, lo_, hi_))
            return;
        w_ = int((hi_.x - lo_.x) / kSize) + 1;
        h_ = int((hi_.y - lo_.y) / kSize) + 1;
        // Each bucket's cells in cell order, as one list with where each bucket's part begins.
        const std::size_t buckets = std::size_t(w_) * std::size_t(h_);
        start_.assign(buckets + 1, 0);
        for (const auto& slot : slots)
            if (slot.tag.empty() && near(slot.pos)) ++start_[index(slot.pos) + 1];
        for (std::size_t k = 0; k < buckets; ++k) start_[k + 1] += start_[k];
        cells_.resize(std::size_t(start_[buckets]));
        std::vector<int> fill(start_.begin(), start_.end() - 1);
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slots[i].tag.empty() && near(slots[i].pos)) cells_[std::size_t(fill[index(slots[i].pos)]++)] = int(i);
    }
    // Calls f(cell) for every free cell whose centre lies within `reach` of `p` along both axes (and
    // for a few more).
    template <class F> void within(hx::Vec2 p, float reach, F&& f) const {
        if (w_ == 0) return;
        const int c0 = std::max(int(std::floor((p.x - reach - lo_.x) / kSize)), 0);
        const int c1 = std::min(int(std::floor((p.x + reach - lo_.x) / kSize)), w_ - 1);
        const int r0 = std::max(int(std::floor((p.y - reach - lo_.y) / kSize)), 0);
        const int r1 = std::min(int(std::floor((p.y + reach - lo_.y) / kSize)), h_ - 1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const std::size_t k = std::size_t(r) * std::size_t(w_) + std::size_t(c);
                for (int i = start_[k]; i < start_[k + 1]; ++i) f(cells_[std::size_t(i)]);
            }
    }

private:
    static constexpr float kSize = 1.0f;
    // A cell that is gone sits far away and is never reached.
    static bool near(hx::Vec2 p) { return std::abs(p.x) < 1e5f && std::abs(p.y) < 1e5f; }
    std::size_t index(hx::Vec2 p) const {
        const int c = std::clamp(int((p.x - lo_.x) / kSize), 0, w_ - 1);
        const int r = std::clamp(int((p.y - lo_.y) / kSize), 0, h_ - 1);
        return std::size_t(r) * std::size_t(w_) + std::size_t(c);
    }
    const std::vector<ShotPredictor::Slot>& slots_;
    hx::Vec2 lo_{0, 0}, hi_{0, 0};
    int w_ = 0, h_ = 0;
    std::vector<int> start_, cells_;
};

int searchCell(const ShotPredictor::Field& field, const FreeCells& freeCells, hx::Vec2 stop, float& searched) {
    // As the ball does it: the highest free cell touching a small circle, the circle growing until
    // one is found; of equal heights the later cell.
    const Turn turn(field.angle);
    // A cell's box reaches no farther from its centre than its corner.
    const float kCorner = field.cellHalf.length() + 0.01f;
    for (float radius = kSearchStart; radius <= kSearchMax;
         radius += (radius == kSearchStart ? kSearchStep - kSearchStart : kSearchStep)) {
        int best = -1;
        searched = radius;
        const float reach = radius + kCorner;
        freeCells.within(stop, reach, [&](int i) {
            const ShotPredictor::Slot& s = field.slots[std::size_t(i)];
            if (std::abs(s.pos.x - stop.x) > reach || std::abs(s.pos.y - stop.y) > reach) return;
            if (!touchesBox(stop, radius, s.pos, field.cellHalf, turn)) return;
            if (best < 0) {
                best = i;
                return;
            }
            const float by = field.slots[std::size_t(best)].pos.y;
            if (s.pos.y > by || (s.pos.y == by && i > best)) best = i;
        });
        if (best >= 0) return best;
    }
    return -1;
}

// The cells next to `cell`, without a list on the heap: the searches over the field ask for them for
// every ball they pass.
template <class F> void eachNeighbour(int count, int cell, F&& f) {
    FieldRules::eachNeighbour(count, cell, f);
}

// Each cell's neighbours on a field of `count` cells, then -1: the same for every field of that size,
// so worked out once (a table stays where it is while others are added).
const std::vector<std::array<int, 6>>& neighbourTable(int count) {
    static thread_local std::map<int, std::vector<std::array<int, 6>>> tables;
    auto& table = tables[count];
    if (int(table.size()) != count) {
        table.assign(std::size_t(count), {});
        for (int i = 0; i < count; ++i) {
            auto& list = table[std::size_t(i)];
            list.fill(-1);
            int k = 0;
            eachNeighbour(count, i, [&](int nb) { list[std::size_t(k++)] = nb; });
        }
    }
    return table;
}

// The field's balls as small numbers, with each cell's neighbours and whether it touches the top
// wall, worked out once for every shot a decision looks at: the colour checks and the search for
// what still hangs then compare numbers, not names.
class Board {
public:
    Board(const ShotPredictor::Field& field) : field_(field), n_(int(field.slots.size())) {
        names_.push_back(std::string());
        code_.resize(std::size_t(n_));
        anchorAtTop_.resize(std::size_t(n_));
        for (int i = 0; i < n_; ++i) {
            const ShotPredictor::Slot& s = field.slots[std::size_t(i)];
            code_[std::size_t(i)] = intern(s.tag);
            if (s.rainbow && !s.tag.empty()) rainbow_.push_back(i);
            anchorAtTop_[std::size_t(i)] = FieldRules::hangsFromTop(field.topWallY, s.pos.y);
            if (s.tag == Tags::CenterBall) {
                centre_ = s.pos;
                hasCentre_ = true;
            }
        }
        centreCode_ = present(std::string(Tags::CenterBall));
        lightCode_ = present(std::string(Tags::Light));
        allHeld_ = everyBallHangs();
    }
    // The number of a tag; one no ball of the field has when it is not there.
    int find(const std::string& tag) const {
        if (tag.empty()) return 0;
        for (std::size_t k = 1; k < names_.size(); ++k)
            if (names_[k] == tag) return int(k);
        return int(names_.size());
    }

    // The number of a tag some ball of the field has, or -1.
    int present(const std::string& tag) const {
        const int k = find(tag);
        return k < int(names_.size()) ? k : -1;
    }
    int centreCode() const { return centreCode_; }

    struct Settled {
        std::vector<int> codes;
        std::vector<int> group;
        std::vector<char> removed, held, seen;
        std::vector<int> queue;
        bool bursts = false;
    };

    // The shot of `color` in `cell`: its colour group, what bursts with it (a light next to it takes
    // its row) and what still hangs. `held` is left out when the shot bursts nothing and `anyway`
    // is false.
    void settle(int cell, const std::string& color, Settled& st, bool anyway = true) const {
        const std::size_t n = std::size_t(n_);
        const int colour = find(color);
        const bool plain = isColour(color);
        st.codes = code_;
        st.codes[std::size_t(cell)] = colour;
        if (plain)
            for (int i : rainbow_) st.codes[std::size_t(i)] = colour;
        st.group.assign(1, cell);
        st.seen.assign(n, 0);
        st.seen[std::size_t(cell)] = 1;
        if (plain)
            for (std::size_t k = 0; k < st.group.size(); ++k)
                for (int nb : nbs_[std::size_t(st.group[k])]) {
                    if (nb < 0) break;
                    if (!st.seen[std::size_t(nb)] && st.codes[std::size_t(nb)] == colour) {
                        st.seen[std::size_t(nb)] = 1;
                        st.group.push_back(nb);
                    }
                }
        st.removed.assign(n, 0);
        st.bursts = plain && FieldRules::bursts(int(st.group.size()));
        if (st.bursts)
            for (int i : st.group) st.removed[std::size_t(i)] = 1;
        for (int nb : nbs_[std::size_t(cell)]) {
            if (nb < 0) break;
            if (st.codes[std::size_t(nb)] != lightCode_ || st.removed[std::size_t(nb)]) continue;
            st.bursts = true;
            st.removed[std::size_t(cell)] = st.removed[std::size_t(nb)] = 1;
            const float y = field_.slots[std::size_t(nb)].pos.y;
            for (std::size_t i = 0; i < n; ++i)
                if (st.codes[i] != 0 && st.codes[i] != centreCode_ &&
                    std::abs(field_.slots[i].pos.y - y) <= kLightRowHalf)
                    st.removed[i] = 1;
        }
        if (st.bursts || anyway) hangingOf(st.codes, st.removed, st.held, st.queue);
    }

    ShotPredictor::Outcome evaluate(int cell, const std::string& color) const;
    int pointsOf(int cell, const std::string& color, const Settled& st) const;
    // The tag of a number `settle` wrote: `color` for the one no ball of the field has.
    const std::string& name(int code, const std::string& color) const {
        return code < int(names_.size()) ? names_[std::size_t(code)] : color;
    }

private:
    // What still hangs of the balls `codes` once the `removed` are gone: from the top wall, or from
    // the centre ball of a round field.
    void hangingOf(const std::vector<int>& codes, const std::vector<char>& removed, std::vector<char>& held,
                   std::vector<int>& queue) const {
        const bool round = field_.mode == ModeGame::Rounded;
        FieldRules::hanging(
            n_, [&](int i) { return codes[std::size_t(i)] != 0 && !removed[std::size_t(i)]; },
            [&](int i) { return round ? codes[std::size_t(i)] == centreCode_ : bool(anchorAtTop_[std::size_t(i)]); },
            [&](int cell, auto&& f) {
                for (int nb : nbs_[std::size_t(cell)]) {
                    if (nb < 0) break;
                    f(nb);
                }
            },
            held, queue);
    }
    bool everyBallHangs() const {
        std::vector<char> none(std::size_t(n_), 0), held;
        std::vector<int> queue;
        hangingOf(code_, none, held, queue);
        for (int i = 0; i < n_; ++i)
            if (code_[std::size_t(i)] != 0 && !held[std::size_t(i)]) return false;
        return true;
    }
    int intern(const std::string& tag) {
        if (tag.empty()) return 0;
        // Balls of one colour come in runs: the last tag is looked at first.
        if (lastInterned_ > 0 && names_[std::size_t(lastInterned_)] == tag) return lastInterned_;
        const int k = lastInterned_ = find(tag);
        if (k == int(names_.size())) names_.push_back(tag);
        return k;
    }
    bool countsForGoal(int cell) const {
        if (field_.mode == ModeGame::Vertical) return cell / kColumns == 0;
        if (field_.mode == ModeGame::Animals) return field_.slots[std::size_t(cell)].target;
        return false;
    }

    const ShotPredictor::Field& field_;
    int n_;
    std::vector<std::string> names_; // a tag by its number; 0 is the free cell
    std::vector<int> code_;
    const std::vector<std::array<int, 6>>& nbs_ = neighbourTable(n_); // the neighbours, then -1
    std::vector<char> anchorAtTop_;
    std::vector<int> rainbow_;
    int centreCode_ = -1, lightCode_ = -1;
    // Every ball of the field hangs (from the top wall, or from the centre ball of a round field).
    // Then a shot that bursts nothing leaves every ball but its own hanging: one more ball only
    // joins more of them.
    bool allHeld_ = false;
    int lastInterned_ = 0;
    hx::Vec2 centre_{0, 0};
    bool hasCentre_ = false;
};

// What a settled shot that bursts scores. The game gathers a group from the shot's touching balls of
// its colour, each with all it reaches in turn, and lists a touching ball a second time when an
// earlier one's gathering has reached it already: of the touching balls that are joined to each
// other without the shot, every one but the first is listed twice, and each entry scores. A light
// next to the shot bursts on its own, and with it the shot when its colour did not burst it.
int Board::pointsOf(int cell, const std::string& color, const Settled& st) const {
    int points = 0;
    const bool colourBurst = isColour(color) && FieldRules::bursts(int(st.group.size()));
    if (colourBurst) {
        static thread_local std::vector<int> part; // the joined part of a group member, -1 not yet seen
        static thread_local std::vector<int> queue;
        part.assign(std::size_t(n_), -2);
        for (int i : st.group) part[std::size_t(i)] = -1;
        part[std::size_t(cell)] = -2; // the gathering never goes back through the shot
        int listed = int(st.group.size()), parts = 0;
        for (int first : nbs_[std::size_t(cell)]) {
            if (first < 0) break;
            if (part[std::size_t(first)] >= 0) {
                ++listed; // joined to an earlier touching ball: listed again
                continue;
            }
            if (part[std::size_t(first)] != -1) continue;
            part[std::size_t(first)] = parts;
            queue.assign(1, first);
            for (std::size_t k = 0; k < queue.size(); ++k)
                for (int nb : nbs_[std::size_t(queue[k])]) {
                    if (nb < 0) break;
                    if (part[std::size_t(nb)] != -1) continue;
                    part[std::size_t(nb)] = parts;
                    queue.push_back(nb);
                }
            ++parts;
        }
        points += FieldRules::burstPoints(listed);
    }
    bool shotGone = colourBurst;
    for (int nb : nbs_[std::size_t(cell)]) {
        if (nb < 0) break;
        if (st.codes[std::size_t(nb)] != lightCode_) continue;
        points += FieldRules::kSinglePoints;
        if (!shotGone) points += FieldRules::kSinglePoints;
        shotGone = true;
    }
    return points;
}

// What a ball of `color` in `cell` gains: what bursts, what falls, what counts for the goal.
ShotPredictor::Outcome Board::evaluate(int cell, const std::string& color) const {
    ShotPredictor::Outcome out;
    if (cell < 0 || cell >= n_) {
        out.value = -100;
        return out;
    }
    static thread_local Settled st;
    // A shot that bursts nothing on a field where every ball hangs drops nothing: the count of what
    // falls is left out.
    settle(cell, color, st, !allHeld_);
    const auto& codes = st.codes;
    if (st.bursts) {
        out.burst = int(std::count(st.removed.begin(), st.removed.end(), 1));
        out.points = pointsOf(cell, color, st);
    }

    double aroundCentre = 0;
    for (int i = 0; i < n_ && (st.bursts || !allHeld_); ++i) {
        const int c = codes[std::size_t(i)];
        if (c == 0 || c == centreCode_) continue;
        const bool gone = st.removed[std::size_t(i)] || !st.held[std::size_t(i)];
        if (!gone || (i == cell && !st.bursts)) continue; // a shot that just hangs on is no gain
        if (!st.removed[std::size_t(i)]) ++out.dropped;
        if (countsForGoal(i)) ++out.targets;
        if (field_.mode == ModeGame::Rounded && hasCentre_) {
            float dist = (field_.slots[std::size_t(i)].pos - centre_).length();
            aroundCentre += 2.0 / (1.0 + dist);
        }
    }

    out.value = out.burst + 1.5 * out.dropped + 6.0 * out.targets + 3.0 * aroundCentre;
    if (!st.bursts) {
        // Build towards a later burst: next to balls of its colour, away from the others, and best of
        // all next to a goal ball of its colour, which the next ball of that colour then frees.
        const int colour = find(color);
        int same = 0, other = 0, goal = 0;
        for (int nb : nbs_[std::size_t(cell)]) {
            if (nb < 0) break;
            const int t = codes[std::size_t(nb)];
            if (t == 0) continue;
            if (t == colour)
                ++same;
            else
                ++other;
        }
        for (int i : st.group)
            if (i != cell && countsForGoal(i)) ++goal;
        out.value = 0.8 * same - 0.15 * other + 0.6 * goal;
    }
    // A ball placed low brings the end nearer.
    const float y = field_.slots[std::size_t(cell)].pos.y;
    if (y < -1.5f) out.value -= (-1.5f - y) * 2;
    return out;
}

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
                f.angle = cell->rotation(); // the cells turn with the field
                if (auto* box = cell->getComponent<hx::BoxCollider2D>()) {
                    const hx::Vec3 scale = cell->lossyScale();
                    f.cellHalf = {std::abs(box->size().x * scale.x) / 2, std::abs(box->size().y * scale.y) / 2};
                }
                turnSeen = true;
            }
            Grid* grid = cell->getComponent<Grid>();
            hx::GameObject* held = grid ? grid->Busy() : nullptr;
            if (held && !held->destroyPending()) {
                ball* b = held->getComponent<ball>();
                if (!b || !b->Destroyed()) {
                    s.tag = held->tag().empty() ? std::string(Tags::Empty) : held->tag();
                    s.target = b && b->isTarget;
                    s.rainbow = ObjectNames::contains(held->name(), ObjectNames::Rainbow);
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
    eachNeighbour(int(field.slots.size()), cell, [&](int i) { out.push_back(i); });
    return out;
}

// Each part is made when it is first asked for: a field the next ball is tried on often needs no
// flight at all (no direction's path passes a changed cell), and a boost ball's field no board.
struct ShotPredictor::Prepared::Parts {
    const Field& field;
    std::optional<BallBuckets> balls;
    std::optional<FreeCells> freeCells;
    std::optional<Board> board;
    explicit Parts(const Field& f) : field(f) {}
    const BallBuckets& ballsNow() {
        if (!balls) balls.emplace(field.slots, field.angle);
        return *balls;
    }
    const FreeCells& freeCellsNow() {
        if (!freeCells) freeCells.emplace(field.slots);
        return *freeCells;
    }
    const Board& boardNow() {
        if (!board) board.emplace(field);
        return *board;
    }
};

ShotPredictor::Outcome ShotPredictor::Prepared::evaluate(int cell, const std::string& color) const {
    return parts_->boardNow().evaluate(cell, color);
}

ShotPredictor::Prepared::Prepared(const Field& field) : field_(field), parts_(std::make_unique<Parts>(field)) {}
ShotPredictor::Prepared::~Prepared() = default;

ShotPredictor::Landing ShotPredictor::predict(const Field& field, hx::Vec2 from, hx::Vec2 direction, bool topTurn) {
    return Prepared(field).predict(from, direction, topTurn);
}

namespace {

// How far a ball at `w` from a circle's centre flies along `d` before it comes within `apart` of
// it; infinity when it never does, or is that near already, or flies away.
float toTouch(hx::Vec2 w, hx::Vec2 d, float apart) {
    const float b = w.x * d.x + w.y * d.y;
    const float c = w.x * w.x + w.y * w.y - apart * apart;
    const float disc = b * b - c;
    if (b >= 0 || c < 0 || disc < 0) return std::numeric_limits<float>::infinity();
    return -b - std::sqrt(disc);
}

// The direction `d` turned back off a round thing whose centre lies along -`away` (both shapes
// give all of the touch back).
hx::Vec2 mirrored(hx::Vec2 d, hx::Vec2 away) {
    const hx::Vec2 n = away / away.length();
    return d - n * (2 * (d.x * n.x + d.y * n.y));
}

} // namespace

// The flight as the physics steps it. Every step the ball moves kStepLength (the launch's push is
// far below the slowest speed the flight allows, so the ball flies at that speed), the first one
// only the push's own step. A side wall or a field ball's circle met on the way turns the ball back
// where they touch, and it flies the rest of the step on; the touch of a field ball's circle, and a
// touch of the shapes found at the start of a step (the touch squares report only then), stops the
// ball at the end of that step, where it searches its cell.
ShotPredictor::Landing ShotPredictor::Prepared::predict(hx::Vec2 from, hx::Vec2 direction, bool topTurn,
                                                        std::vector<hx::Vec2>* corners) const {
    const Field& field = field_;
    Landing out;
    if (corners) corners->assign(1, from);
    const float len = direction.length();
    if (len <= 0) return out;
    hx::Vec2 d = direction / len;
    hx::Vec2 p = from;
    const auto turn = [&] {
        if (corners) corners->push_back(p);
    };
    const auto end = [&]() -> const Landing& {
        if (corners) corners->push_back(p);
        return out;
    };
    const float side = field.wallX - kWallReach;
    const float topStop = field.topWallY - 0.15f - kBallRadius;
    const bool round = field.mode == ModeGame::Rounded;
    bool turnedAtTop = !topTurn;
    const BallBuckets& balls = parts_->ballsNow();
    static thread_local std::vector<int> touched;
    // Whether the ball at p meets a black hole among what it touches: what the game meets first, as
    // far as the predictor can tell, and the ball is lost.
    const auto swallowedAt = [&](hx::Vec2 at) {
        balls.touching(at, touched);
        for (int i : touched)
            if (field.slots[std::size_t(i)].tag == Tags::BlackHole) return true;
        return false;
    };
    for (float walked = 0; walked < kMaxPath;) {
        const float stepLength = walked == 0 ? kFirstStep : kStepLength;
        // What the ball touches where the last step left it is found as this step begins.
        const bool near = balls.clearance(p) <= stepLength + 0.05f;
        bool contact = near && balls.touches(p);
        if (contact && swallowedAt(p)) {
            out.swallowed = true;
            out.stop = p;
            return end();
        }
        if (!round && p.y >= topStop) contact = true;
        for (float left = stepLength; left > 0;) {
            const float piece = std::min(left, kPieceLength);
            float t = piece;
            int hitBall = -1;
            bool hitWall = false;
            if (d.x > 0 && p.x + d.x * piece >= side) {
                t = std::max((side - p.x) / d.x, 0.f);
                hitWall = true;
            } else if (d.x < 0 && p.x + d.x * piece <= -side) {
                t = std::max((-side - p.x) / d.x, 0.f);
                hitWall = true;
            }
            if (near)
                balls.eachNear(p, [&](int i) {
                    const float s = toTouch(p - field.slots[std::size_t(i)].pos, d, kTouchApart);
                    if (s <= t) {
                        t = std::max(s, 0.f);
                        hitBall = i;
                        hitWall = false;
                    }
                });
            // A spider sitting on its place turns the ball back as a wall does.
            int hitSpider = -1;
            for (std::size_t k = 0; k < field.obstacles.size(); ++k) {
                const Obstacle& o = field.obstacles[k];
                const float apart = o.radius + kBallRadius - 0.015f;
                const float s = toTouch(p - o.pos, d, apart);
                if (s <= t) {
                    t = std::max(s, 0.f);
                    hitSpider = int(k);
                    hitBall = -1;
                    hitWall = false;
                }
            }
            const hx::Vec2 q = p + d * t;
            p = q;
            left -= t;
            if (hitWall) {
                d.x = -d.x;
                ++out.bounces;
                turn();
            } else if (hitSpider >= 0) {
                d = mirrored(d, p - field.obstacles[std::size_t(hitSpider)].pos);
                turn();
            } else if (hitBall >= 0) {
                contact = true;
                if (field.slots[std::size_t(hitBall)].tag == Tags::BlackHole) {
                    out.swallowed = true;
                    out.stop = p;
                    return end();
                }
                d = mirrored(d, p - field.slots[std::size_t(hitBall)].pos);
                turn();
            }
        }
        walked += stepLength;
        if (contact) {
            out.stop = p;
            out.cell = searchCell(field, parts_->freeCellsNow(), p, out.searched);
            return end();
        }
        if (p.y <= kBottomY && d.y < 0) return end();
        if (round) {
            // Past the top of a round field nothing stops the ball any more.
            if (p.y >= kLostHigh && d.y > 0) return end();
            if (p.y >= field.roundedTopY && d.y > 0 && !turnedAtTop) {
                d.y = -d.y;
                turnedAtTop = true;
                turn();
            }
        }
    }
    return end();
}

bool ShotPredictor::unaffected(const Landing& landing, const std::vector<hx::Vec2>& corners,
                               const std::vector<hx::Vec2>& changed) {
    // A ball is touched only within kSize of the flying ball along both axes, so farther than its
    // diagonal from every point of the path it is never touched; a cell is searched only as far as
    // the circle that found one, and its square reaches out to its corner. A little more for the
    // rounding of the sums of the march.
    constexpr float kTouch = 0.93f + 0.05f;
    constexpr float kCorner = 0.5f * std::numbers::sqrt2_v<float> + 0.05f; // no cell's box reaches farther
    if (corners.empty()) return false;
    const bool stopped = landing.cell >= 0 || landing.searched > 0;
    for (const hx::Vec2& q : changed) {
        if (stopped && (q - landing.stop).length() <= landing.searched + kCorner) return false;
        for (std::size_t k = 0; k + 1 < corners.size(); ++k) {
            const hx::Vec2 a = corners[k], ab = corners[k + 1] - a;
            const float len2 = ab.x * ab.x + ab.y * ab.y;
            float t = len2 > 0 ? ((q.x - a.x) * ab.x + (q.y - a.y) * ab.y) / len2 : 0;
            t = std::clamp(t, 0.f, 1.f);
            if ((q - (a + ab * t)).length() <= kTouch) return false;
        }
        if (corners.size() == 1 && (q - corners[0]).length() <= kTouch) return false;
    }
    return true;
}

// Whether a ball in a cell counts for the level's goal: a top-row ball of a vertical level, a marked
// ball of an animals level.
bool ShotPredictor::countsForGoal(const Field& field, int cell) {
    const Slot& s = field.slots[std::size_t(cell)];
    if (field.mode == ModeGame::Vertical) return cell / kColumns == 0;
    if (field.mode == ModeGame::Animals) return s.target;
    return false;
}

// What still hangs: from the top wall, or from the centre ball of a round field.
std::vector<char> ShotPredictor::hanging(const Field& field, const std::vector<std::string>& tags,
                                         const std::vector<char>& removed) {
    std::vector<char> held;
    std::vector<int> queue;
    FieldRules::hanging(
        int(tags.size()), [&](int i) { return !tags[std::size_t(i)].empty() && !removed[std::size_t(i)]; },
        [&](int i) {
            return field.mode == ModeGame::Rounded
                       ? tags[std::size_t(i)] == Tags::CenterBall
                       : FieldRules::hangsFromTop(field.topWallY, field.slots[std::size_t(i)].pos.y);
        },
        held, queue);
    return held;
}

// A boost's gain: the balls it bursts, the balls left hanging from nothing, and what counts for the goal.
ShotPredictor::Outcome ShotPredictor::outcomeOf(const Field& field, const std::vector<char>& removed) {
    Outcome out;
    std::vector<std::string> tags(field.slots.size());
    for (std::size_t i = 0; i < tags.size(); ++i) tags[i] = field.slots[i].tag;
    const std::vector<char> held = hanging(field, tags, removed);
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (tags[i].empty() || tags[i] == Tags::CenterBall) continue;
        if (removed[i])
            ++out.burst;
        else if (!held[i])
            ++out.dropped;
        else
            continue;
        if (countsForGoal(field, int(i))) ++out.targets;
    }
    out.value = out.burst + 1.5 * out.dropped + 6.0 * out.targets;
    return out;
}

ShotPredictor::Outcome ShotPredictor::predictBoost(const Field& field, hx::Vec2 from, hx::Vec2 direction, int boost,
                                                   bool topTurn) {
    return Prepared(field).predictBoost(from, direction, boost, topTurn);
}

ShotPredictor::Outcome ShotPredictor::Prepared::predictBoost(hx::Vec2 from, hx::Vec2 direction, int boost,
                                                             bool topTurn) const {
    const Field& field = field_;
    Outcome lost;
    lost.value = -100;
    const std::size_t n = field.slots.size();
    std::vector<char> removed(n, 0);
    auto spared = [&](std::size_t i) {
        const std::string& t = field.slots[i].tag;
        return t == Tags::CenterBall || ObjectNames::contains(t, Tags::Animal) || ObjectNames::contains(t, Tags::Empty);
    };
    if (boost == 1) {
        // The colour ball stops as any ball does and bursts what its blast circle reaches.
        const Landing landing = predict(from, direction, topTurn);
        if (landing.swallowed || landing.cell < 0) return lost;
        for (std::size_t i = 0; i < n; ++i)
            if (!field.slots[i].tag.empty() && !spared(i) &&
                (field.slots[i].pos - landing.stop).length() <= kColourBlastReach)
                removed[i] = 1;
        return outcomeOf(field, removed);
    }
    if (boost != 2) return lost;
    // The fire ball flies through: each ball it touches costs one of its ten, the first nine burst, and
    // it stops at the tenth, at the top wall of a hanging field, or leaves the screen.
    const float len = direction.length();
    if (len <= 0) return lost;
    hx::Vec2 d = direction / len, p = from;
    const float side = field.wallX - kBallRadius;
    const float topStop = field.topWallY - 0.15f - kBallRadius;
    bool turnedAtTop = !topTurn;
    int limit = kFireLimit;
    const BallBuckets& balls = parts_->ballsNow();
    std::vector<char> met(n, 0);
    std::vector<int> touched;
    for (float walked = 0; walked < kMaxPath && limit > 0; walked += kMarchStep) {
        p += d * kMarchStep;
        if ((p.x <= -side && d.x < 0) || (p.x >= side && d.x > 0)) d.x = -d.x;
        if (p.y <= kBottomY && d.y < 0) break;
        if (p.y >= kFireOffScreen || p.y <= -kFireOffScreen * 2) break;
        if (field.mode == ModeGame::Rounded) {
            if (p.y >= field.roundedTopY && d.y > 0 && !turnedAtTop) {
                d.y = -d.y;
                turnedAtTop = true;
            }
        } else if (p.y >= topStop) {
            break;
        }
        balls.touching(p, touched);
        for (int i : touched) {
            const std::size_t k = std::size_t(i);
            if (met[k] || spared(k)) continue;
            met[k] = 1;
            if (field.slots[k].tag == Tags::BlackHole) {
                limit = 0; // swallowed where it stands; what burst so far stays burst
                break;
            }
            if (--limit >= 1) removed[k] = 1;
            if (limit <= 0) break;
        }
    }
    return outcomeOf(field, removed);
}

ShotPredictor::Outcome ShotPredictor::evaluate(const Field& field, int cell, const std::string& color) {
    return Board(field).evaluate(cell, color);
}

ShotPredictor::Field ShotPredictor::resolve(const Field& field, int cell, const std::string& color) {
    return Prepared(field).resolve(cell, color);
}

ShotPredictor::Field ShotPredictor::Prepared::resolve(int cell, const std::string& color) const {
    const Field& field = field_;
    Field after = field;
    if (cell < 0 || cell >= int(field.slots.size())) return after;
    const Board& board = parts_->boardNow();
    static thread_local Board::Settled st;
    board.settle(cell, color, st);
    const int centre = board.centreCode();
    for (std::size_t i = 0; i < after.slots.size(); ++i) {
        Slot& s = after.slots[i];
        const bool gone = st.removed[i] || (!st.held[i] && st.codes[i] != centre);
        s.tag = gone ? std::string() : board.name(st.codes[i], color);
        if (gone) s.target = false;
    }
    return after;
}

} // namespace hexpop
