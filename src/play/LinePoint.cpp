/*
 * Moves a dot in a straight line at a speed independent of frame rate, leaving its z unchanged.
 */
#include "play/LinePoint.h"

#include "platform/Engine.h"
#include "play/DrawLine.h"

void LinePoint::start() {
    hx::GameObject& o = gameObject();
    const hx::Vec2 origin = DrawLine::waypoints[0];
    o.setPosition({origin.x, origin.y, o.position().z});
}

void LinePoint::update() {
    hx::GameObject& o = gameObject();
    if (startPoint == nextPoint) o.setActive(false);

    const hx::Vec3 here = o.position();
    const hx::Vec2 gap = nextPoint - here.xy();
    const float step = speed * o.engine().deltaTime();
    const float left = gap.length();
    // At speed 5 a 0.02 s frame steps 0.1 units, so a gap of 0.08 counts as arrival. This also
    // keeps a zero gap out of the division below.
    if (left <= step) {
        // Arrived: start over from this dot's own place.
        o.setPosition({startPoint.x, startPoint.y, here.z});
        return;
    }
    const hx::Vec2 moved = here.xy() + gap * (step / left);
    o.setPosition({moved.x, moved.y, here.z});
}
