/*
 * Holds the registered emitters and steps those on active objects. An emitter may leave during a
 * pass, so remove then only blanks its slot, and lateFrame drops the blanks once the loop is over.
 */
#include "platform/anim/ParticleSystemRunner.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/anim/ParticleSystem.h"

namespace hx {

void ParticleSystemRunner::add(ParticleSystem* p) {
    if (std::find(emitters_.begin(), emitters_.end(), p) == emitters_.end()) emitters_.push_back(p);
}

void ParticleSystemRunner::remove(ParticleSystem* p) {
    auto it = std::find(emitters_.begin(), emitters_.end(), p);
    if (it == emitters_.end()) return;
    if (stepping_)
        *it = nullptr;
    else
        emitters_.erase(it);
}

std::size_t ParticleSystemRunner::size() const {
    return std::size_t(
        std::count_if(emitters_.begin(), emitters_.end(), [](ParticleSystem* p) { return p != nullptr; }));
}

void ParticleSystemRunner::lateFrame(float dt) {
    stepping_ = true;
    // Emitters added during the pass wait for the next frame. Indexing stays valid even if such an
    // addition reallocates the vector.
    const std::size_t n = emitters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        ParticleSystem* p = emitters_[i];
        if (p && p->gameObject().activeInHierarchy()) p->simulate(dt);
    }
    stepping_ = false;
    std::erase(emitters_, nullptr);
}

} // namespace hx
