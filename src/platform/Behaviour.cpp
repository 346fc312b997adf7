/*
 * Turns a behaviour's switches, routines and delayed calls into requests to the engine and its
 * scheduler. Without an owning object, setEnabled() still stores the flag, while the other calls
 * do nothing and the queries answer false.
 */
#include "platform/Behaviour.h"

#include "platform/Engine.h"
#include "platform/RoutineScheduler.h"

namespace hx {

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The engine's update list mirrors this flag, so it is told before the hooks run and even
    // while the object is inactive; a behaviour enabled now is then ready when the object is
    // activated.
    if (attached()) gameObject().engine().behaviourSwitched(*this);
    if (!attached() || !gameObject().live_ || !gameObject().activeInHierarchy()) return;
    Engine& e = gameObject().engine();
    if (enabled)
        e.behaviourActivated(*this);
    else
        e.behaviourDeactivated(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && attached() && gameObject().activeInHierarchy();
}

RoutineId Behaviour::startRoutine(Routine routine) {
    if (!attached() || !gameObject().activeInHierarchy()) return {}; // inactive objects run no routines
    return gameObject().engine().scheduler().start(*this, std::move(routine));
}

void Behaviour::stopRoutine(RoutineId id) {
    if (attached()) gameObject().engine().scheduler().stop(id);
}

void Behaviour::stopAllRoutines() {
    if (attached()) gameObject().engine().scheduler().stopAllOf(this);
}

void Behaviour::invoke(std::string operation, float delay) {
    if (!attached()) return;
    Engine& e = gameObject().engine();
    // The due time is absolute: at time 10 a delay of 0.5 gives 10.5.
    e.scheduler().invoke(*this, std::move(operation), e.time() + double(delay), e.frameCount() + 1);
}

void Behaviour::cancelInvoke(std::string_view operation) {
    if (attached()) gameObject().engine().scheduler().cancelInvoke(this, operation);
}

bool Behaviour::isInvoking(std::string_view operation) const {
    return attached() && gameObject().engine().scheduler().isInvoking(this, operation);
}

} // namespace hx
