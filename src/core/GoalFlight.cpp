/*
 * Builds the curve that a goal object follows to the display and moves a ball along it, one step
 * per frame, as a routine.
 */
#include "core/GoalFlight.h"

#include "platform/Engine.h"

namespace GoalFlight {

namespace {
constexpr float kBallDip = 1;
constexpr float kFlightEnd = 0.6f;
constexpr float kSpinPerFrame = -10; // degrees, clockwise on screen
} // namespace

Path::Path(hx::Vec3 from, hx::Vec2 to, float dip) : x{{0, from.x}, {PathTime, to.x}}, y{{0, from.y}, {PathTime, to.y}} {
    // The middle key makes the dip: from y = 1 with dip 1, y reaches 0 at 0.2 s, then climbs to 6.
    y.addKey(DipTime, from.y - dip);
}

hx::GameObject* createTargetStar(hx::Engine& e, hx::Vec3 at) {
    hx::GameObject* star = e.templateByPath(TargetStarTemplate);
    if (!star) return nullptr;
    hx::GameObject& s = e.instantiate(*star, at);
    s.setRotation(0);
    return &s;
}

hx::Routine dipAndFly(hx::Engine& e, hx::ObjectRef who) {
    hx::GameObject* start = who.get();
    if (!start) co_return;
    const Path path(start->position(), GoalDisplay, kBallDip);
    const double startTime = e.time();
    for (;;) {
        // The ball may be destroyed while the routine waits, so the reference is resolved again
        // each frame.
        hx::GameObject* o = who.get();
        if (!o) co_return;
        const float elapsed = float(e.time() - startTime);
        o->setPosition(path.at(elapsed));
        o->rotate(kSpinPerFrame);
        co_await hx::EndOfFrame{};
        // Uses the time measured before the wait, so the last position set lasts until the frame's
        // end.
        if (elapsed >= kFlightEnd) break;
    }
    if (hx::GameObject* o = who.get()) e.destroy(*o);
}

} // namespace GoalFlight
