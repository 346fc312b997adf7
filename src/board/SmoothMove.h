#pragma once
#include "platform/GameObject.h"

// The behaviour of a target-star marker (on a child of the marker's root object). The marker rides
// with the field; one that appears during play counts its target and flies to the goal display.
class SmoothMove : public hx::ComponentOf<SmoothMove, hx::Behaviour> {
public:
    hx::Vec3 targetPos; // world position the marker flies to (the goal display)

    void start() override;

private:
    hx::Routine fly();
};
