#pragma once
#include "platform/GameObject.h"
#include "platform/Math.h"

// One dot of the aim line. It slides from its own place towards the next dot of its run and jumps
// back when it gets there, so the dotted path seems to flow away from the launcher. The last dot of a
// run has nowhere to slide to and hides itself.
class LinePoint : public hx::ComponentOf<LinePoint, hx::Behaviour> {
public:
    hx::Vec2 startPoint; // this dot's place on the path
    hx::Vec2 nextPoint;  // the next dot's place, or startPoint for the last dot of a run
    float speed = 5;     // world units per second

    void start() override;  // the first time the dot is shown it begins at the path's origin
    void update() override; // the crawl
};
