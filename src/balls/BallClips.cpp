#include "balls/BallClips.h"

#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"

namespace BallClips {

namespace {

constexpr float kTau = 6.2831853f;
constexpr int kKeysPerPeriod = 24; // straight lines between them look like a curve

// A track that rises from `rest` by `swell` and back as a raised cosine, `cycles` times over `period`,
// starting `lag` of the period late (holding `rest` until then).
hx::AnimationTrack breath(hx::AnimProperty property, float period, float rest, float swell, float lag = 0,
                          int cycles = 1) {
    hx::AnimationTrack track;
    track.property = property;
    const int keys = kKeysPerPeriod * cycles;
    for (int i = 0; i <= keys; ++i) {
        const float f = float(i) / float(keys);
        const float shifted = std::fmax(0.f, (f - lag) / (1 - lag));
        track.keys.emplace_back(f * period, rest + swell * 0.5f * (1 - std::cos(kTau * float(cycles) * shifted)));
    }
    return track;
}

} // namespace

hx::AnimationClip idle() {
    hx::AnimationClip clip;
    clip.name = std::string(Idle);
    clip.length = 2.4f;
    clip.loop = true;
    clip.tracks.push_back(breath(hx::AnimProperty::ScaleX, clip.length, 1, 0.06f));
    clip.tracks.push_back(breath(hx::AnimProperty::ScaleY, clip.length, 1, 0.05f, 0.08f));
    return clip;
}

hx::AnimationClip placeholderIdle() {
    hx::AnimationClip clip;
    clip.name = std::string(PlaceholderIdle);
    clip.length = 3.2f;
    clip.loop = true;
    clip.linear(hx::AnimProperty::Rotation, {{0, 0}, {0.8f, 6}, {1.6f, 0}, {2.4f, -6}, {3.2f, 0}});
    clip.tracks.push_back(breath(hx::AnimProperty::ScaleY, clip.length, 1, 0.03f, 0, 2)); // a breath per nod
    return clip;
}

hx::Animation& of(hx::GameObject& ball) {
    if (auto* made = ball.getComponent<hx::Animation>()) return *made;
    auto& anim = ball.addComponent<hx::Animation>();
    anim.defaultClip = std::string(Idle);
    anim.addClip(idle());
    anim.addClip(placeholderIdle());
    return anim;
}

void stopIdle(hx::GameObject& ball) {
    auto* anim = ball.getComponent<hx::Animation>();
    if (!anim || !anim->isPlaying(Idle)) return;
    anim->stop();
    ball.setLocalScale({1, 1, ball.localScale().z});
}

} // namespace BallClips
