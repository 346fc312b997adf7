#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/anim/AnimationClip.h"

namespace hx {

// Named clips on one object, one playing at a time, advanced on game time after the frame updates.
//   - play(name) starts a clip from time 0 (restarting it if it was playing) and poses the object at
//     once; an empty name plays `defaultClip` (or the first clip).
//   - A non-looping clip poses its last frame, sends its last events, stops, then sends `onEnd`.
//     A looping clip sends `onEnd` at the end of each pass and goes on.
//   - Each event is sent once per pass of the clip: at the frame whose time span reaches it.
//   - With playAutomatically the default clip starts whenever the object becomes active; the clip
//     stops when the object is deactivated. stop() leaves the pose as it is.
// Clips are shared between copies of a template: addClip stores them immutable.
class Animation : public ComponentOf<Animation> {
public:
    std::string defaultClip;
    bool playAutomatically = false;
    float speed = 1;

    void addClip(AnimationClip clip);
    const AnimationClip* clip(std::string_view name) const;
    std::vector<std::string> clipNames() const;

    bool play(std::string_view name = {});
    void stop();
    bool isPlaying(std::string_view name = {}) const;
    const std::string& playingClip() const; // empty when stopped
    float time() const { return time_; }

    // Moves the playing clip on by dt seconds (the animation system calls this every frame).
    void advance(float dt);

    void onAttach() override;
    void onDetach() override;
    void onActiveChanged(bool active) override;
    void dumpFields(nlohmann::json& out) const override;

private:
    void fireEvents(const AnimationClip& clip, float from, float to, bool includeEnd, unsigned generation);
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    std::shared_ptr<const AnimationClip> playing_;
    float time_ = 0;
    unsigned generation_ = 0; // bumped by play/stop, so a handler's play/stop ends the current step
};

} // namespace hx
