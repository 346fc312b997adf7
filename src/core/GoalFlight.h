#pragma once
#include "platform/AnimationCurve.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"
#include "platform/Routine.h"

namespace hx {
class Engine;
class GameObject;
} // namespace hx

// The flight of whatever counts for the goal (a target ball, the rescued centre ball, a target star)
// to the goal display in the top right corner: a dip first, then the rise to the display.
namespace GoalFlight {

// Where the goal display stands on the field plane.
inline constexpr hx::Vec2 GoalDisplay{2.3f, 6.0f};
inline constexpr float PathTime = 0.5f; // the path reaches the display at this path time
inline constexpr float DipTime = 0.2f;  // and is lowest here

// The path from `from` to `to` (the display): straight across in x, and in y down by `dip` first,
// then up.
struct Path {
    Path(hx::Vec3 from, hx::Vec2 to, float dip);
    hx::Vec3 at(float pathTime) const { return {x.evaluate(pathTime), y.evaluate(pathTime), 0}; }
    hx::AnimationCurve x, y;
};

// The target star: one copy of the template "Prefabs/TargetStar" at `at`, upright; null when the scene
// has no such template. It counts its target and flies to the display by itself.
inline constexpr const char* TargetStarTemplate = "Prefabs/TargetStar";
hx::GameObject* createTargetStar(hx::Engine& e, hx::Vec3 at);

// A ball's flight: a dip of one unit, turning clockwise by 10 degrees a frame, along the path in game
// time; the ball is destroyed once 0.6 s have passed. Stops early when the ball is gone.
hx::Routine dipAndFly(hx::Engine& e, hx::ObjectRef who);

} // namespace GoalFlight
