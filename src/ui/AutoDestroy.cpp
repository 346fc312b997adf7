/*
 * Starts a timed wait whenever the object is enabled and deactivates the object when it ends.
 */
#include "ui/AutoDestroy.h"

void AutoDestroy::onEnable() {
    startRoutine(hideLater());
}

hx::Routine AutoDestroy::hideLater() {
    co_await hx::WaitSeconds{seconds};
    gameObject().setActive(false);
}
