#pragma once
#include <functional>
#include <string>

#include "platform/Behaviour.h"
#include "platform/ObjectRef.h"

namespace hx {

class GameObject;

// What runs when a tween reaches its end: a named operation on a behaviour ({ref, "newBall"}), a
// message to every behaviour of the moved object (TweenCompletion::message("OnMoveFinished")), and/or
// a function. The named part runs first. A target that is gone by then is skipped silently.
struct TweenCompletion {
    Ref<Behaviour> target;
    std::string operation;
    bool toMovedObject = false;
    std::function<void()> fn;

    TweenCompletion() = default;
    TweenCompletion(Ref<Behaviour> target_, std::string operation_)
        : target(target_), operation(std::move(operation_)) {}
    TweenCompletion(Behaviour* target_, std::string operation_) : target(target_), operation(std::move(operation_)) {}
    TweenCompletion(std::function<void()> fn_) : fn(std::move(fn_)) {}

    static TweenCompletion message(std::string operation_) {
        TweenCompletion c;
        c.operation = std::move(operation_);
        c.toMovedObject = true;
        return c;
    }

    bool empty() const { return operation.empty() && !fn; }
    void run(ObjectRef moved) const;
};

} // namespace hx
