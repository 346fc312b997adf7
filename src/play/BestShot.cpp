#include "play/BestShot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "balls/ball.h"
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
// Of shots alike, the straighter one: each side-wall bounce costs this much of a shot's worth. A
// bank shot is foreseen as well as a straight one, but the field it flies into is the one the
// player saw, and a field still being lifted after the last shot has moved on by then.
constexpr double kBounceCost = 0.2;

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
    for (const Direction& d : dirs) {
        const ShotPredictor::Landing landing = prepared.predict(from, d.dir, d.topTurn);
        if (landing.cell < 0) continue;
        int& k = byCell[std::size_t(landing.cell)];
        if (k < 0) worth[std::size_t(landing.cell)] = prepared.evaluate(landing.cell, color).value;
        const double value = worth[std::size_t(landing.cell)] - kBounceCost * landing.bounces;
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
    // The best; of equal ones, the first direction that reached it.
    return *std::max_element(candidates.begin(), candidates.end(),
                             [](const Aim& a, const Aim& b) { return a.value < b.value; });
}

} // namespace hexpop::BestShot
