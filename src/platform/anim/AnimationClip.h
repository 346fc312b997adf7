#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/AnimationCurve.h"

namespace hx {

class GameObject;

// What a track of a clip drives. Positions, scale and rotation are local; colour and alpha go to the
// object's sprite, interface graphic or text mesh.
enum class AnimProperty {
    PositionX,
    PositionY,
    PositionZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    Rotation,
    ColorR,
    ColorG,
    ColorB,
    Alpha,
};

// One animated value: straight lines between (time, value) keys, or a smooth AnimationCurve.
// Before the first key and after the last the end values hold.
struct AnimationTrack {
    AnimProperty property = AnimProperty::PositionX;
    std::vector<std::pair<float, float>> keys; // linear keys, in time order
    std::optional<AnimationCurve> curve;       // used instead of `keys` when set

    float evaluate(float t) const;
};

// A sprite shown from `time` until the next frame (a flipbook).
struct SpriteFrame {
    float time = 0;
    std::string sprite;
};

// A named operation sent to the behaviours of the animated object when the clip passes `time`.
struct AnimationEvent {
    float time = 0;
    std::string operation;
};

// A named clip: its length in seconds, whether it loops, its tracks, sprite frames and events, and
// an operation sent to the object's behaviours at the end of each pass (`onEnd`, optional).
struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<SpriteFrame> frames;
    std::vector<AnimationEvent> events;
    std::string onEnd;

    // Builders: clip.linear(AnimProperty::ScaleX, {{0, 1}, {0.2f, 1.3f}}).event(0.2f, "Hit");
    AnimationClip& linear(AnimProperty p, std::initializer_list<std::pair<float, float>> keys);
    AnimationClip& smooth(AnimProperty p, AnimationCurve curve);
    AnimationClip& frame(float time, std::string sprite);
    AnimationClip& event(float time, std::string operation);

    // Puts the object in the pose of time t.
    void sample(GameObject& obj, float t) const;
};

} // namespace hx
