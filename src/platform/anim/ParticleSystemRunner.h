#pragma once
#include <vector>

#include "platform/EngineSystem.h"

namespace hx {

class ParticleSystem;

// Steps every particle emitter of an active object once per frame, after the frame updates.
class ParticleSystemRunner : public EngineSystem {
public:
    void add(ParticleSystem* p);
    void remove(ParticleSystem* p);
    void lateFrame(float dt) override;
    std::size_t size() const;

private:
    std::vector<ParticleSystem*> emitters_; // null = removed while stepping
    bool stepping_ = false;
};

} // namespace hx
