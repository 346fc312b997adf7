/*
 * Flies a butterfly across the screen until a shot takes it or it leaves the view. start() places
 * it on the side given by revertButterFly, which must be set beforehand, and bounceTo() records
 * the start point, goal and time from which flight() works out each frame's position. update() and
 * onTriggerEnter() each end its life.
 */
#include "balls/butterfly.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "balls/BallLinks.h"
#include "balls/bonus.h"
#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "play/mainscript.h"

namespace {

constexpr float kStartX = 3;
constexpr float kStartZ = -20; // in front of the bonuses
constexpr int kLowestHeight = -2, kHighestHeight = 4;
constexpr float kArrived = 1;

} // namespace

void butterfly::start() {
    hx::GameObject& o = gameObject();
    if (mainscript* c = BallLinks::controller()) {
        isPaused = c->isPaused;
        arcadeMode = c->arcadeMode;
    }
    // The upper bound is exclusive, hence the + 1: heights are whole numbers from -2 to 4.
    const float h = float(bonus::random().range(kLowestHeight, kHighestHeight + 1));
    hx::Vec3 destination;
    if (revertButterFly == 1) {
        o.setPosition({kStartX, h, kStartZ});
        // From x = 3 the goal is x = -15, far beyond the edge at -4, so update() normally removes
        // it in mid-flight. The depth given here is replaced in bounceTo().
        destination = {kStartX - kDistance, h, o.localScale().z};
    } else {
        hx::Vec3 s = o.localScale();
        o.setLocalScale({-s.x, s.y, s.z}); // it faces right, the way it flies
        o.setPosition({-kStartX, h, kStartZ});
        destination = {-kStartX + kDistance, h, o.localScale().z};
    }
    bounceTo(destination);
}

void butterfly::bounceTo(hx::Vec3 v) {
    hx::GameObject& o = gameObject();
    targetPrepare = {v.x, v.y, o.position().z};
    tempPosition = o.position();
    startTime = float(o.engine().time());
    startRoutine(flight());
}

// Its place is a function of the time since the flight started, set every frame so that the
// movement is smooth whatever the frame rate.
hx::Routine butterfly::flight() {
    hx::GameObject& o = gameObject();
    const float k = arcadeMode ? kArcadeSpeed : 1;
    while (BallLinks::planeDistance(o.position(), targetPrepare) > kArrived && !isPaused) {
        // This is the share of the whole way, not a distance: 18 units take 1 s, or about 3.3 s at
        // the arcade rate of 0.3. The clamp below stops a late frame from overshooting the goal.
        const float t = (float(o.engine().time()) - startTime) * k;
        o.setPosition(tempPosition + (targetPrepare - tempPosition) * std::min(t, 1.f));
        co_await hx::NextFrame{};
    }
}

void butterfly::update() {
    hx::GameObject& o = gameObject();
    if (std::abs(o.position().x) > bonus::kScreenEdge) o.engine().destroy(o);
}

void butterfly::onTriggerEnter(hx::Collider2D& other) {
    // The flag is set before anything else happens, so a second touch adds no second event or
    // flash.
    if (taken_ || !bonus::isFlyingShot(other.gameObject())) return;
    taken_ = true;
    hx::GameObject& o = gameObject();
    o.engine().events().add("bonus", {{"name", o.name()}});
    bonus::showTaken(o, takenEffect);
    o.engine().destroy(o);
}

void butterfly::dumpFields(nlohmann::json& out) const {
    out["revertButterFly"] = revertButterFly;
    out["arcadeMode"] = arcadeMode;
}
