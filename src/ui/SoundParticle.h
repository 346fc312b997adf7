#pragma once
#include <string_view>

#include "platform/GameObject.h"

// Sounds for the moments of a display animation, called by name from the scene data (animation
// events): "Stop" plays the opening swish, "Hit" the star hit, both at full volume on the effects.
class SoundParticle : public hx::ComponentOf<SoundParticle, hx::Behaviour> {
public:
    void Stop();
    void Hit();
    bool call(std::string_view operation) override;
};
