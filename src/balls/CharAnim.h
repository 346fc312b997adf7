#pragma once
#include "platform/GameObject.h"

namespace hx {
class Animation;
}

// The character behaviour of an animated creature: it finds the object's animator when the object
// first runs and plays its default clip (the butterfly's flutter, a bonus's turn). "Idle" is the
// operation an animation may send at the end of a pass; the creature keeps its clip going.
class CharAnim : public hx::ComponentOf<CharAnim, hx::Behaviour> {
public:
    hx::Animation* anim = nullptr;

    void start() override;
    void Idle() {}
    bool call(std::string_view operation) override;
};
