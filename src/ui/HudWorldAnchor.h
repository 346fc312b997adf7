#pragma once
#include "platform/GameObject.h"

// Keeps an interface element over a point of the world (the launcher's corner of the field), so the
// buttons beside the launcher stay beside it on any screen shape. The element must sit directly under
// its canvas's object; it is anchored at the canvas centre and moved every frame.
class HudWorldAnchor : public hx::ComponentOf<HudWorldAnchor, hx::Behaviour> {
public:
    hx::Vec3 world;    // the point to follow
    hx::Vec2 offset{}; // reference pixels from the point, y up

    void start() override { place(); }
    void update() override { place(); }
    int executionOrder() const override { return 50; } // after the camera has fitted the window

private:
    void place();
};
