#include "platform/anim/SendMessage.h"

#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace hx {

int sendMessage(GameObject& obj, std::string_view operation) {
    int accepted = 0;
    ObjectRef self = obj.ref();
    // By index: a handler may add components; stop if the object went away meanwhile.
    for (std::size_t i = 0; self.alive() && i < obj.components().size(); ++i)
        if (auto* b = obj.components()[i]->asBehaviour())
            if (b->call(operation)) ++accepted;
    return accepted;
}

} // namespace hx
