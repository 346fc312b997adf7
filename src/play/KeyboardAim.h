#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"

// Aiming and shooting without a pointer. Left and right turn the aim, faster the longer they are held;
// up and down turn it by a fine step; space shoots; tab swaps the two launcher balls; 1, 2 and 3 use the
// boosts. The aim is handed to the game as the pointer held at a point along the aim and released on
// the shot, so the aim line and the launch take exactly the path of a finger.
// Sits on the aim line's object (its position is where the aim starts) and runs before everything else.
class KeyboardAim : public hx::ComponentOf<KeyboardAim, hx::Behaviour> {
public:
    // Turning speeds in degrees per second: from kSlowTurn when a key goes down, growing by kTurnGain
    // each second held, never above kFastTurn. A fine step is kFineStep degrees.
    static constexpr float kSlowTurn = 25, kTurnGain = 140, kFastTurn = 110, kFineStep = 0.5f;
    static constexpr float kMaxAngle = 80; // degrees either side of straight up
    static constexpr float kReach = 5;     // world units from the launcher to the held point

    // The new angle after dt seconds with the turn keys as given (-1 left, +1 right, 0 none), `heldFor`
    // the seconds the key has been held, `fine` -1/0/+1 steps this frame. Pure, for the tests.
    static float turn(float angle, int direction, float heldFor, int fine, float dt);

    int executionOrder() const override { return -100; }
    void update() override;

    float angle = 0; // degrees, + to the right of straight up
    bool aiming = false;

private:
    hx::Vec2 screenPoint() const;
    float heldFor_ = 0;
};
