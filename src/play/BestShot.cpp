#include "play/BestShot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "balls/ball.h"
#include "board/Grid.h"
#include "core/BallColor.h"
#include "platform/GameObject.h"
#include "platform/view/Camera.h"
#include "play/ShotPredictor.h"
#include "play/mainscript.h"

namespace hexpop::BestShot {

namespace {

constexpr int kAngles = 121;                       // candidate directions, evenly between the two limits
constexpr double kLowAngle = 12, kHighAngle = 168; // flatter climbs are steepened by the flight rule
constexpr float kReleaseHeight = 2.0f;             // above 0, so a round field turns the ball at its top
constexpr float kLaunchLine = -1.5f;               // releases at or below it aim at nothing
constexpr float kScreenMargin = 0.05f;
constexpr std::size_t kLookahead = 6; // best shots looked at again with the next ball
constexpr double kNextWeight = 0.5;   // the next shot counts, but is less sure

hx::GameObject* heldIn(const hx::ObjectRef& slotRef) {
    hx::GameObject* slot = slotRef.get();
    Grid* grid = slot ? slot->getComponent<Grid>() : nullptr;
    return grid ? grid->Busy() : nullptr;
}

struct Direction {
    hx::Vec2 dir, release;
    bool topTurn = true;
};

// The candidate directions that can be shot from `from` by a release on the screen.
std::vector<Direction> directions(hx::Vec2 from) {
    hx::Vec2 screenHalf{4, 6};
    if (hx::Camera* cam = hx::Camera::main()) {
        const hx::Vec3 c = cam->gameObject().position();
        const hx::Vec2 seen{cam->visibleWidth() / 2 - std::abs(c.x), cam->visibleHeight() / 2 + c.y};
        if (std::isfinite(seen.x) && std::isfinite(seen.y) && seen.x > 0 && seen.y > 0) screenHalf = seen;
    }
    std::vector<Direction> out;
    for (int i = 0; i < kAngles; ++i) {
        const double deg = kLowAngle + (kHighAngle - kLowAngle) * i / (kAngles - 1);
        const double rad = deg * std::numbers::pi / 180;
        const hx::Vec2 dir{float(std::cos(rad)), float(std::sin(rad))};
        const std::optional<hx::Vec2> release = releasePoint(from, dir, screenHalf);
        // The ball turns at the top of a round field only when released above the middle.
        if (release) out.push_back({dir, *release, release->y > 0});
    }
    return out;
}

// The best value a ball of `color` can get on `field`, or 0 when it reaches nothing.
// The shots of every direction on the field as it is now: where each lands and the path it takes.
struct Sweep {
    std::vector<ShotPredictor::Landing> landings;
    std::vector<std::vector<hx::Vec2>> paths;
};

// The best value a ball of `color` can get on `after`, a field that differs from the one of `sweep`
// in a few cells, or 0 when it reaches nothing. A direction whose path passes none of the changed
// cells lands as it did.
double bestValue(const ShotPredictor::Field& before, const ShotPredictor::Field& field, const Sweep& sweep,
                 hx::Vec2 from, const std::vector<Direction>& dirs, const std::string& color) {
    std::vector<hx::Vec2> changed;
    for (std::size_t i = 0; i < field.slots.size(); ++i)
        if (field.slots[i].tag != before.slots[i].tag) changed.push_back(field.slots[i].pos);
    std::optional<double> best;
    std::vector<char> tried(field.slots.size(), 0);
    const ShotPredictor::Prepared prepared(field);
    for (std::size_t j = 0; j < dirs.size(); ++j) {
        const Direction& d = dirs[j];
        const ShotPredictor::Landing landing = ShotPredictor::unaffected(sweep.landings[j], sweep.paths[j], changed)
                                                   ? sweep.landings[j]
                                                   : prepared.predict(from, d.dir, d.topTurn);
        if (landing.cell < 0 || tried[std::size_t(landing.cell)]) continue;
        tried[std::size_t(landing.cell)] = 1;
        const double v = prepared.evaluate(landing.cell, color).value;
        if (!best || v > *best) best = v;
    }
    return best.value_or(0);
}

} // namespace

std::optional<hx::Vec2> releasePoint(hx::Vec2 from, hx::Vec2 dir, hx::Vec2 screenHalf) {
    if (dir.y <= 0) return std::nullopt;
    // As high as the aim allows, up to kReleaseHeight, without leaving the screen at the side.
    float reach = (kReleaseHeight - from.y) / dir.y;
    const float side = screenHalf.x - kScreenMargin;
    if (dir.x != 0) {
        const float toSide = ((dir.x > 0 ? side : -side) - from.x) / dir.x;
        if (toSide > 0) reach = std::min(reach, toSide);
    }
    const hx::Vec2 release = from + dir * reach;
    if (release.y <= kLaunchLine + kScreenMargin || release.y >= screenHalf.y - kScreenMargin) return std::nullopt;
    return release;
}

std::optional<Aim> choose(const std::vector<int>& avoid) {
    mainscript* controller = mainscript::Instance;
    hx::GameObject* held = controller ? controller->catapultBall() : nullptr;
    if (!held) return std::nullopt;
    const hx::Vec2 from = held->position().xy();
    const std::string color = held->tag();
    const ShotPredictor::Field field = ShotPredictor::capture();
    const ShotPredictor::Prepared prepared(field);
    const std::vector<Direction> dirs = directions(from);

    // A boost ball: where it bursts the most, and what falls from that.
    if (const ball* b = held->getComponent<ball>(); b && b->boost() != 0) {
        std::optional<Aim> best;
        for (const Direction& d : dirs) {
            const ShotPredictor::Outcome o = prepared.predictBoost(from, d.dir, b->boost(), d.topTurn);
            if (o.value > -100 && (!best || o.value > best->value)) best = Aim{d.release, -1, o.value};
        }
        if (best) return best;
    }

    // Every cell the ball can reach, by the straightest direction that reaches it.
    std::vector<Aim> candidates;
    std::vector<int> byCell(field.slots.size(), -1);
    std::vector<double> worth(field.slots.size(), 0); // what a cell is worth, once it has been reached
    Sweep sweep;
    sweep.landings.resize(dirs.size());
    sweep.paths.resize(dirs.size());
    for (std::size_t j = 0; j < dirs.size(); ++j) {
        const Direction& d = dirs[j];
        const ShotPredictor::Landing landing = sweep.landings[j] =
            prepared.predict(from, d.dir, d.topTurn, &sweep.paths[j]);
        if (landing.cell < 0) continue;
        int& k = byCell[std::size_t(landing.cell)];
        if (k < 0) worth[std::size_t(landing.cell)] = prepared.evaluate(landing.cell, color).value;
        // Of equal shots, the straighter one: fewer bounces, fewer surprises.
        const double value = worth[std::size_t(landing.cell)] - 0.05 * landing.bounces;
        if (k >= 0 && candidates[std::size_t(k)].value >= value) continue;
        if (k < 0) {
            k = int(candidates.size());
            candidates.push_back({});
        }
        candidates[std::size_t(k)] = Aim{d.release, landing.cell, value};
    }
    if (candidates.empty()) return std::nullopt;
    if (!avoid.empty()) {
        std::vector<Aim> others;
        for (const Aim& a : candidates)
            if (std::find(avoid.begin(), avoid.end(), a.cell) == avoid.end()) others.push_back(a);
        if (!others.empty()) candidates.swap(others);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Aim& a, const Aim& b) { return a.value > b.value; });

    // A player also sees the next ball: of the best few shots, the one that leaves it the most.
    hx::GameObject* next = heldIn(controller->boxSecond);
    if (!next || !BallColors::fromTag(next->tag())) return candidates.front();
    const std::size_t look = std::min(candidates.size(), kLookahead);
    std::size_t chosen = 0;
    double chosenTotal = 0;
    for (std::size_t i = 0; i < look; ++i) {
        const Aim& a = candidates[i];
        const ShotPredictor::Field after = prepared.resolve(a.cell, color);
        const double total = a.value + kNextWeight * bestValue(field, after, sweep, from, dirs, next->tag());
        if (i == 0 || total > chosenTotal) {
            chosen = i;
            chosenTotal = total;
        }
    }
    return candidates[chosen];
}

} // namespace hexpop::BestShot
