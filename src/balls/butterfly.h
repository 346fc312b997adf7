#pragma once
#include "platform/GameObject.h"

// A butterfly that crosses the screen above the field in a straight line, from the side its spawner
// chose, and is gone past x = -4 or x = 4. A flying shot ball that touches it makes it disappear.
class butterfly : public hx::ComponentOf<butterfly, hx::Behaviour> {
public:
    static constexpr float kDistance = 18; // its flight's destination lies this far across
    static constexpr float kArcadeSpeed = 0.3f;

    hx::Vec3 tempPosition;  // where the flight started
    hx::Vec3 targetPrepare; // where it is heading
    bool isPaused = false;  // the controller's, taken at start
    float startTime = 0;
    bool arcadeMode = false; // the controller's, taken at start: the flight goes at 0.3 of the rate
    int revertButterFly = 1; // 1: from the right side; anything else: from the left (set by the spawner)

    void start() override;
    void update() override; // the off-screen rule
    void onTriggerEnter(hx::Collider2D& other) override;
    void dumpFields(nlohmann::json& out) const override;

    // Starts a flight from where it is to v (its own depth kept): a straight line covered at one
    // unit of the way per second, or 0.3 in arcade mode, until it is within 1 of v or paused.
    void bounceTo(hx::Vec3 v);
    void flyTo(hx::Vec3 v) { bounceTo(v); }

    // A short flash where it was taken (template data, may be none).
    hx::ObjectRef takenEffect;

private:
    hx::Routine flight();
    bool taken_ = false;
};
