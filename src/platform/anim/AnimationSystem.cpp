/*
 * Advances the playing animations of active objects once per frame, and lets event handlers add or
 * remove animations while that loop is running.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/anim/Animation.h"

namespace hx {

void AnimationSystem::add(Animation* a) {
    if (std::find(animations_.begin(), animations_.end(), a) == animations_.end()) animations_.push_back(a);
}

void AnimationSystem::remove(Animation* a) {
    auto it = std::find(animations_.begin(), animations_.end(), a);
    if (it == animations_.end()) return;
    // During a step the slot is only emptied, since erasing would shift the others and make the
    // loop skip one; lateFrame() clears empty slots at its end.
    if (stepping_)
        *it = nullptr;
    else
        animations_.erase(it);
}

std::size_t AnimationSystem::size() const {
    return std::size_t(
        std::count_if(animations_.begin(), animations_.end(), [](Animation* a) { return a != nullptr; }));
}

void AnimationSystem::lateFrame(float dt) {
    stepping_ = true;
    // Clips added by handlers start stepping next frame.
    const std::size_t n = animations_.size();
    // Looping by index matters, as an add() from a handler may reallocate the vector.
    for (std::size_t i = 0; i < n; ++i) {
        Animation* a = animations_[i];
        if (a && a->isPlaying() && a->gameObject().activeInHierarchy()) a->advance(dt);
    }
    stepping_ = false;
    std::erase(animations_, nullptr);
}

} // namespace hx
