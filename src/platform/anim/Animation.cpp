/*
 * Plays one clip at a time on an object and sends the clip's operations to it. play() picks a clip
 * and poses the object, then advance() moves the time on, samples the pose and sends the events
 * passed. Handlers may call play() or stop() in the middle of a step, so generation_ changes with
 * each of these and the step gives up once it no longer matches.
 */
#include "platform/anim/Animation.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/SendMessage.h"

namespace hx {

void Animation::addClip(AnimationClip clip) {
    // Events and frames are kept in time order, so they fire and show in that order.
    std::stable_sort(clip.events.begin(), clip.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(clip.frames.begin(), clip.frames.end(), [](auto& a, auto& b) { return a.time < b.time; });
    for (auto& c : clips_)
        if (c->name == clip.name) {
            // The clip being played is held by playing_, so replacing it here leaves the current
            // run on the old version until the next play().
            c = std::make_shared<const AnimationClip>(std::move(clip));
            return;
        }
    clips_.push_back(std::make_shared<const AnimationClip>(std::move(clip)));
}

const AnimationClip* Animation::clip(std::string_view name) const {
    for (auto& c : clips_)
        if (c->name == name) return c.get();
    return nullptr;
}

std::vector<std::string> Animation::clipNames() const {
    std::vector<std::string> out;
    for (auto& c : clips_) out.push_back(c->name);
    return out;
}

bool Animation::play(std::string_view name) {
    if (name.empty()) name = defaultClip;
    std::shared_ptr<const AnimationClip> found;
    // If defaultClip is empty too, the first clip matches. A defaultClip that names no clip makes
    // play() return false and leaves the current clip running.
    for (auto& c : clips_)
        if (name.empty() || c->name == name) {
            found = c;
            break;
        }
    if (!found) return false;
    playing_ = found;
    time_ = 0;
    ++generation_;
    // Only the pose is set here; events at time 0 go out with the first advance().
    if (attached()) found->sample(gameObject(), 0);
    return true;
}

void Animation::stop() {
    if (!playing_) return;
    playing_.reset();
    ++generation_;
}

bool Animation::isPlaying(std::string_view name) const {
    return playing_ && (name.empty() || playing_->name == name);
}

const std::string& Animation::playingClip() const {
    // The method returns a reference, so the empty answer needs a string that outlives the call.
    static const std::string none;
    return playing_ ? playing_->name : none;
}

void Animation::fireEvents(const AnimationClip& clip, float from, float to, bool includeEnd, unsigned generation) {
    for (const auto& e : clip.events) {
        if (generation != generation_) return;
        // The end is left out so that an event on the border of two steps fires once: one at 0.5
        // is skipped by 0.25 to 0.5 and sent by 0.5 to 0.75. The last step of a pass includes its
        // end, or an event at the clip's full length would be lost.
        bool inside = e.time >= from && (e.time < to || (includeEnd && e.time <= to));
        if (inside) sendMessage(gameObject(), e.operation);
    }
}

void Animation::advance(float dt) {
    if (!playing_ || !attached()) return;
    std::shared_ptr<const AnimationClip> clip = playing_; // stays alive whatever the handlers do
    const unsigned gen = generation_;
    GameObject& obj = gameObject();
    float len = clip->length > 0 ? clip->length : 0;
    float from = time_, to = time_ + dt * speed;
    // Each turn covers one pass. A looping clip of 1 s at 0.75 with a step of 0.5 sends the events
    // up to 1, then onEnd, and goes round again from 0 to 0.25.
    for (int pass = 0;; ++pass) {
        if (to < len) {
            // The time is stored before events go out, so a handler's play() can reset it without
            // being overwritten.
            time_ = to;
            clip->sample(obj, to);
            fireEvents(*clip, from, to, false, gen);
            return;
        }
        clip->sample(obj, len);
        fireEvents(*clip, from, len, true, gen);
        if (gen != generation_) return;
        // A clip without length ends here even if it loops, as its passes would never use up the
        // step.
        if (!clip->loop || len <= 0) {
            time_ = len;
            // Playing ends before onEnd is sent, so its handler can start the next clip and have
            // it last.
            playing_.reset();
            ++generation_;
            if (!clip->onEnd.empty()) sendMessage(obj, clip->onEnd);
            return;
        }
        if (!clip->onEnd.empty()) sendMessage(obj, clip->onEnd);
        if (gen != generation_) return;
        from = 0;
        to -= len;
        if (pass > 64) to = std::fmod(to, len); // a huge step: skip whole passes
    }
}

void Animation::onAttach() {
    gameObject().engine().system<AnimationSystem>().add(this);
    // On an inactive object the start is left to onActiveChanged().
    if (playAutomatically && gameObject().activeInHierarchy()) play();
}

void Animation::onDetach() {
    if (auto* s = gameObject().engine().findSystem<AnimationSystem>()) s->remove(this);
}

void Animation::onActiveChanged(bool active) {
    if (!active)
        stop();
    else if (playAutomatically)
        play();
}

void Animation::dumpFields(nlohmann::json& out) const {
    out["clips"] = clipNames();
    out["playing"] = playingClip();
}

} // namespace hx
