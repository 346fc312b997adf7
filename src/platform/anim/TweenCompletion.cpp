/*
 * Delivers a finished tween's message and callback, looking up the receiver through its reference
 * only at that moment.
 */
#include "platform/anim/TweenCompletion.h"

#include "platform/GameObject.h"
#include "platform/anim/SendMessage.h"

namespace hx {

void TweenCompletion::run(ObjectRef moved) const {
    if (!operation.empty()) {
        if (toMovedObject) {
            if (GameObject* o = moved.get()) sendMessage(*o, operation);
        } else if (Behaviour* b = target.get()) {
            b->call(operation);
        }
    }
    if (fn) fn();
}

} // namespace hx
