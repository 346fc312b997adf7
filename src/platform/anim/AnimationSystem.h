#pragma once
#include <vector>

#include "platform/EngineSystem.h"

namespace hx {

class Animation;

// Advances every Animation of an active object once per frame, after the frame updates.
class AnimationSystem : public EngineSystem {
public:
    void add(Animation* a);
    void remove(Animation* a);
    void lateFrame(float dt) override;
    std::size_t size() const;

private:
    std::vector<Animation*> animations_; // null = removed while stepping
    bool stepping_ = false;
};

} // namespace hx
