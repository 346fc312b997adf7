#include "balls/creatorButterFly.h"

#include "balls/butterfly.h"
#include "platform/Engine.h"

void creatorButterFly::start() {
    thePrefab = butterFly_hd;
}

hx::GameObject* creatorButterFly::createButterFly(int revertButterFly) {
    // A butterfly asked for before the spawner's first frame uses the template all the same.
    hx::GameObject* tmpl = thePrefab ? thePrefab.get() : butterFly_hd.get();
    if (!tmpl) return nullptr;
    // Upright, not turned with the spawner: "Creator" rides the round field, which turns.
    hx::GameObject& b = gameObject().engine().instantiate(*tmpl, tmpl->position());
    if (auto* fly = b.getComponent<butterfly>()) fly->revertButterFly = revertButterFly;
    return &b;
}
