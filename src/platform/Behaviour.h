#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace hx {

class Collider2D;
struct Collision2D;

// A component with game logic. The engine calls its hooks:
//   awake()        when created (before any start step); for an inactive object, on first activation
//   onEnable() / onDisable()
//   start()        once, before its first frame update or physics step, only while enabled
//   fixedUpdate()  every physics step while enabled; update() every frame while enabled
//   onTriggerEnter / onCollisionEnter / onCollisionStay   after the physics step, while the object is active
//   onApplicationPause(paused), onDestroy()
// Routines keep running while the behaviour is disabled; they stop when the object is deactivated or destroyed.
class Behaviour : public Component {
public:
    Behaviour() { behaviour_ = this; }
    Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_), missingHooks_(o.missingHooks_) {
        behaviour_ = this;
    }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void awake() {}
    virtual void start() {}
    // The engine calls these for every enabled behaviour each frame and step; reaching the empty one
    // tells it this type has none, and it stops asking.
    virtual void update() { missingHooks_ |= kNoUpdate; }
    virtual void fixedUpdate() { missingHooks_ |= kNoFixedUpdate; }
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider2D& /*other*/) {}
    virtual void onCollisionEnter(const Collision2D& /*collision*/) {}
    virtual void onCollisionStay(const Collision2D& /*collision*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}

    // Named operations: UI buttons, delayed calls, tween completions and animation events call these.
    // Return false for a name the behaviour does not know.
    virtual bool call(std::string_view /*operation*/) { return false; }

    // Lower values start (and update) earlier; equal values keep creation order. Read for the start
    // when the start is due, and for the updates once, on the first frame after the behaviour was made.
    virtual int executionOrder() const { return 0; }

    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    // Runs call(operation) after `delay` seconds of game time (on the frame phase).
    void invoke(std::string operation, float delay);
    void cancelInvoke(std::string_view operation = {});
    bool isInvoking(std::string_view operation = {}) const;

protected:
    // For a behaviour whose update has nothing left to do for good (a per-instance fact, unlike a
    // type without an update): the engine stops calling it, as it does for the empty one.
    void stopUpdates() { missingHooks_ |= kNoUpdate; }

private:
    friend class Engine;
    friend class GameObject;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // onEnable ran without a matching onDisable
    bool queuedStart_ = false;   // waiting in the engine's list of starts to run
    static constexpr std::uint8_t kNoUpdate = 1, kNoFixedUpdate = 2;
    std::uint8_t missingHooks_ = 0; // hooks found to be the empty ones above
    int order_ = 0;                 // executionOrder() as it stood when sorted into the update order
    std::uint64_t serial_ = 0;      // creation order, for stable ordering
};

} // namespace hx
