/*
 * Handles a button's press, release and click. A press shrinks the object and remembers its
 * resting scale; release, deactivation or a click restores it. A click then runs onClick and after
 * it the named operation, which is offered to behaviours until one accepts.
 */
#include "platform/ui/UiButton.h"

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/UiSystem.h"

namespace hx {

// The pressed state is not copied, so a copy starts unpressed with a resting scale of 1.
UiButton::UiButton(const UiButton& o)
    : ComponentOf(o), interactable(o.interactable), target(o.target), targetObject(o.targetObject),
      targetType(o.targetType), operation(o.operation), argument(o.argument), onClick(o.onClick),
      pressedScale(o.pressedScale), back(o.back) {}

bool UiButton::clickable() const {
    return interactable && attached() && gameObject().activeInHierarchy() && !gameObject().destroyPending();
}

void UiButton::press() {
    // A second press would store the shrunken scale as the resting one: 0.92 would become 0.8464
    // and release would not get back to 1.
    if (pressed_ || !attached()) return;
    pressed_ = true;
    restScale_ = gameObject().localScale();
    gameObject().setLocalScale(restScale_ * pressedScale);
}

void UiButton::release() {
    if (!pressed_) return;
    pressed_ = false;
    if (attached()) gameObject().setLocalScale(restScale_);
}

void UiButton::onActiveChanged(bool active) {
    if (!active) release();
}

bool UiButton::click() {
    if (!clickable()) return false;
    // The scale is restored before any handler runs, so handlers see the object at its resting
    // size.
    release();
    Engine& e = gameObject().engine();
    e.events().add("click", {{"object", gameObject().name()}});
    UiSystem& ui = e.system<UiSystem>();
    // Taken before the handler runs, so that afterwards it can tell whether the object survived.
    ObjectRef self = object();
    UiSystem::ClickScope scope(ui, this);
    if (onClick) {
        auto fn = onClick; // the handler may replace onClick while it runs
        fn();
    }
    if (!operation.empty() && self.alive()) callNamed();
    return true;
}

bool UiButton::callNamed() {
    // A set target decides alone: if it refuses the operation, no other behaviour is tried.
    if (Behaviour* b = target.get()) return b->call(operation);
    auto tryObject = [&](GameObject& o) {
        // By index: a handler may add components to the object.
        for (std::size_t i = 0; i < o.components().size(); ++i) {
            auto* b = o.components()[i]->asBehaviour();
            if (!b || (!targetType.empty() && b->typeName() != targetType)) continue;
            if (b->call(operation)) return true;
        }
        return false;
    };
    if (!targetObject.empty()) {
        GameObject* o = gameObject().engine().find(targetObject);
        return o && tryObject(*o);
    }
    // The nearest object wins: this one is tried first, then each parent up to the root.
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (tryObject(*o)) return true;
    return false;
}

void UiButton::dumpFields(nlohmann::json& out) const {
    out["interactable"] = interactable;
    out["operation"] = operation;
    if (!argument.empty()) out["argument"] = argument;
    if (back) out["back"] = true;
}

} // namespace hx
