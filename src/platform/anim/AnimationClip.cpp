/*
 * Builds clips and works out what they look like at a given time. The builder methods add tracks,
 * frames and events and return the clip for chaining; sample() evaluates each track at the time
 * asked for, writes the results to the object and picks the sprite frame. Sampling keeps no state
 * in the clip, so one clip can pose many objects. It sends no events either: those are left to the
 * player of the clip.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/anim/TextMesh.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiImage.h"
#include "platform/view/SpriteRenderer.h"

namespace hx {

float AnimationTrack::evaluate(float t) const {
    if (curve) return curve->evaluate(t);
    if (keys.empty()) return 0;
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    // This finds the first key later than t, and the key before it starts the segment. The two end
    // checks above make sure both exist. With keys (0, 1) and (0.2, 1.3), t = 0.1 lies halfway and
    // gives 1.15. Where two inner keys share a time, the later one counts from that time on, which
    // makes a jump.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const auto& k) { return v < k.first; });
    auto lo = hi - 1;
    float span = hi->first - lo->first;
    // Guards the division below against a segment of no length.
    if (span <= 0) return hi->second;
    return lo->second + (hi->second - lo->second) * ((t - lo->first) / span);
}

AnimationClip& AnimationClip::linear(AnimProperty p, std::initializer_list<std::pair<float, float>> k) {
    AnimationTrack track;
    track.property = p;
    track.keys.assign(k.begin(), k.end());
    // evaluate() searches by halves and needs the keys in time order; the stable sort keeps keys
    // of equal time as they were listed.
    std::stable_sort(track.keys.begin(), track.keys.end(), [](auto& a, auto& b) { return a.first < b.first; });
    tracks.push_back(std::move(track));
    return *this;
}

AnimationClip& AnimationClip::smooth(AnimProperty p, AnimationCurve c) {
    AnimationTrack track;
    track.property = p;
    track.curve = std::move(c);
    tracks.push_back(std::move(track));
    return *this;
}

AnimationClip& AnimationClip::frame(float time, std::string sprite) {
    // Inserting in order keeps the frames ready for the search in sample(); a frame with the time
    // of an earlier one goes after it and hides it.
    auto at =
        std::upper_bound(frames.begin(), frames.end(), time, [](float v, const SpriteFrame& f) { return v < f.time; });
    frames.insert(at, SpriteFrame{time, std::move(sprite)});
    return *this;
}

AnimationClip& AnimationClip::event(float time, std::string operation) {
    // Events are only appended here; Animation::addClip puts them in time order.
    events.push_back({time, std::move(operation)});
    return *this;
}

namespace {

// Passes the colour of each matching component by reference, so a track can change one channel and
// leave the other three.
template <class F> void forEachColor(GameObject& obj, F&& f) {
    for (auto& c : obj.components()) {
        if (auto* s = dynamic_cast<SpriteRenderer*>(c.get()))
            f(s->color);
        else if (auto* g = dynamic_cast<UiGraphic*>(c.get()))
            f(g->color);
        else if (auto* t = dynamic_cast<TextMesh*>(c.get()))
            f(t->color);
    }
}

} // namespace

void AnimationClip::sample(GameObject& obj, float t) const {
    // Tracks start from the object's present transform, so an axis without a track keeps its
    // value. The flags note which parts were driven, and the rest are not set at all. If two
    // tracks drive the same property, the later one wins.
    bool pos = false, scale = false, rot = false;
    Vec3 p = obj.localPosition(), s = obj.localScale();
    float r = obj.localRotation();
    for (const auto& tr : tracks) {
        float v = tr.evaluate(t);
        switch (tr.property) {
        case AnimProperty::PositionX:
            p.x = v;
            pos = true;
            break;
        case AnimProperty::PositionY:
            p.y = v;
            pos = true;
            break;
        case AnimProperty::PositionZ:
            p.z = v;
            pos = true;
            break;
        case AnimProperty::ScaleX:
            s.x = v;
            scale = true;
            break;
        case AnimProperty::ScaleY:
            s.y = v;
            scale = true;
            break;
        case AnimProperty::ScaleZ:
            s.z = v;
            scale = true;
            break;
        case AnimProperty::Rotation:
            r = v;
            rot = true;
            break;
        case AnimProperty::ColorR:
            forEachColor(obj, [v](Color& c) { c.r = v; });
            break;
        case AnimProperty::ColorG:
            forEachColor(obj, [v](Color& c) { c.g = v; });
            break;
        case AnimProperty::ColorB:
            forEachColor(obj, [v](Color& c) { c.b = v; });
            break;
        case AnimProperty::Alpha:
            forEachColor(obj, [v](Color& c) { c.a = v; });
            break;
        }
    }
    if (pos) obj.setLocalPosition(p);
    if (scale) obj.setLocalScale(s);
    if (rot) obj.setLocalRotation(r);
    if (!frames.empty()) {
        auto at =
            std::upper_bound(frames.begin(), frames.end(), t, [](float v, const SpriteFrame& f) { return v < f.time; });
        // Takes the last frame that has begun: with frames at 0, 0.1 and 0.2, time 0.15 shows the
        // second. Before the first frame's time the first is shown already.
        const SpriteFrame& f = at == frames.begin() ? frames.front() : *(at - 1);
        for (auto& c : obj.components()) {
            if (auto* sr = dynamic_cast<SpriteRenderer*>(c.get()))
                sr->sprite.name = f.sprite;
            else if (auto* img = dynamic_cast<UiImage*>(c.get()))
                img->sprite = f.sprite;
        }
    }
}

} // namespace hx
