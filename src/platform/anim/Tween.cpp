/*
 * Offers short calls for tweening an object, each handed on to the TweenSystem of that object's
 * engine. The starting calls differ only in the property they name and in whether the value is a
 * target or an offset.
 */
#include "platform/anim/Tween.h"

#include "platform/Engine.h"

namespace hx {

namespace {
TweenSystem& tweens(const GameObject& obj) {
    return obj.engine().system<TweenSystem>();
}
} // namespace

TweenId Tween::moveTo(GameObject& obj, Vec3 target, float seconds, Ease ease, TweenCompletion done) {
    return tweens(obj).start(obj, TweenProperty::Position, target, seconds, ease, std::move(done));
}

TweenId Tween::moveBy(GameObject& obj, Vec3 delta, float seconds, Ease ease, TweenCompletion done) {
    // The final true marks the value as an offset, which start adds to the position the object has
    // at that moment.
    return tweens(obj).start(obj, TweenProperty::Position, delta, seconds, ease, std::move(done), true);
}

TweenId Tween::moveLocalTo(GameObject& obj, Vec3 target, float seconds, Ease ease, TweenCompletion done) {
    return tweens(obj).start(obj, TweenProperty::LocalPosition, target, seconds, ease, std::move(done));
}

TweenId Tween::scaleTo(GameObject& obj, Vec3 scale, float seconds, Ease ease, TweenCompletion done) {
    return tweens(obj).start(obj, TweenProperty::Scale, scale, seconds, ease, std::move(done));
}

TweenId Tween::rotateBy(GameObject& obj, float degrees, float seconds, Ease ease, TweenCompletion done) {
    // An angle travels in the x component, where TweenSystem reads and writes rotation.
    return tweens(obj).start(obj, TweenProperty::Rotation, {degrees, 0, 0}, seconds, ease, std::move(done), true);
}

void Tween::stopAll(const GameObject& obj) {
    // Without a tween system nothing can be running, so there is nothing to stop.
    if (auto* t = obj.engine().findSystem<TweenSystem>()) t->stopAll(obj);
}

bool Tween::isTweening(const GameObject& obj) {
    auto* t = obj.engine().findSystem<TweenSystem>();
    return t && t->isTweening(obj);
}

bool Tween::stop(TweenId id) {
    // An id alone leads to no object, so the engine comes from the current one, if there is any.
    Engine* e = Engine::currentOrNull();
    auto* t = e ? e->findSystem<TweenSystem>() : nullptr;
    return t && t->stop(id);
}

} // namespace hx
