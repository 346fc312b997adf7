#pragma once

namespace hx {

class GameObject;

// A part of the engine that takes part in the frame (physics, tweens, animation, rendering, audio).
// Systems are called in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void beforePhysicsStep(float /*dt*/) {} // after the behaviours' physics-step code
    virtual void physicsStep(float /*dt*/) {}
    virtual void afterPhysicsStep() {}      // contact callbacks
    virtual void lateFrame(float /*dt*/) {} // after frame updates and routines: tweens, animation
    virtual void render() {}
    virtual void onObjectDestroyed(GameObject& /*obj*/) {}
    virtual void onSceneUnloaded() {}
};

} // namespace hx
