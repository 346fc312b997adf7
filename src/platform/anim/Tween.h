#pragma once
#include "platform/Math.h"
#include "platform/anim/Ease.h"
#include "platform/anim/TweenCompletion.h"
#include "platform/anim/TweenSystem.h"

namespace hx {

class GameObject;

// The tweening package: moves, scales and turns a scene object over a time with an easing, and runs
// a completion when it arrives. See TweenSystem for the rules (replacement, destroyed objects).
//   Tween::moveTo(ball, slot.position(), 0.3f, Ease::Linear, {bouncerRef, "newBall"});
//   Tween::moveBy(meshes, {0, 0.5f, 0}, 0.3f, Ease::Linear, TweenCompletion::message("OnMoveFinished"));
class Tween {
public:
    static TweenId moveTo(GameObject& obj, Vec3 target, float seconds, Ease ease = Ease::Linear,
                          TweenCompletion done = {});
    static TweenId moveBy(GameObject& obj, Vec3 delta, float seconds, Ease ease = Ease::Linear,
                          TweenCompletion done = {});
    static TweenId moveLocalTo(GameObject& obj, Vec3 target, float seconds, Ease ease = Ease::Linear,
                               TweenCompletion done = {});
    static TweenId scaleTo(GameObject& obj, Vec3 scale, float seconds, Ease ease = Ease::Linear,
                           TweenCompletion done = {});
    static TweenId rotateBy(GameObject& obj, float degrees, float seconds, Ease ease = Ease::Linear,
                            TweenCompletion done = {});

    static void stopAll(const GameObject& obj);
    static bool isTweening(const GameObject& obj);
    static bool stop(TweenId id);
};

} // namespace hx
