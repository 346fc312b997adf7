/*
 * Keeps keys sorted by time and interpolates between neighbours. The constructor sorts and addKey
 * inserts in place, so smoothing can look one index to either side and evaluate can search by
 * halves.
 */
#include "platform/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace hx {

namespace {

bool earlier(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

float slope(const Keyframe& a, const Keyframe& b) {
    const float dt = b.time - a.time;
    // Keys sharing a time have no slope; 0 avoids the division.
    return dt > 0 ? (b.value - a.value) / dt : 0.f;
}

} // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) {
    // Stable, so keys with equal times keep their given order and the last of them starts the next
    // segment.
    std::stable_sort(keys_.begin(), keys_.end(), earlier);
}

int AnimationCurve::addKey(float time, float value) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), Keyframe{time, value}, earlier);
    if (at != keys_.end() && at->time == time) return -1;
    const int index = static_cast<int>(at - keys_.begin());
    keys_.insert(at, Keyframe{time, value});
    // Only the new key is smoothed; its neighbours keep their tangents.
    smoothTangents(index);
    return index;
}

void AnimationCurve::smoothTangents(int index, float weight) {
    if (index < 0 || index >= static_cast<int>(keys_.size())) return;
    const auto i = static_cast<std::size_t>(index);
    Keyframe& k = keys_[i];
    const bool hasPrev = i > 0, hasNext = i + 1 < keys_.size();
    float m = 0;
    if (hasPrev && hasNext) {
        const float through = slope(keys_[i - 1], keys_[i + 1]);
        const float w = std::clamp(weight, -1.f, 1.f);
        const float side = w < 0 ? slope(keys_[i - 1], k) : slope(k, keys_[i + 1]);
        // For keys (0,0), (1,2), (3,3) the middle slope through both neighbours is 1 and the one
        // before is 2, so weight -0.5 gives 1.5.
        m = through + (side - through) * std::abs(w);
    } else if (hasPrev) {
        m = slope(keys_[i - 1], k);
    } else if (hasNext) {
        m = slope(k, keys_[i + 1]);
    }
    k.inTangent = k.outTangent = m;
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0.f;
    // NaN fails both comparisons below, and upper_bound would then return end.
    if (std::isnan(time)) return keys_.front().value;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;

    // The first key after `time` exists and is strictly later than the one before it.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe{time, 0}, earlier);
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // An infinite tangent means "step": hold the value until the next key.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;

    const float dt = b.time - a.time;
    const float t = (time - a.time) / dt;
    const float t2 = t * t, t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    // Tangents are per time unit while t runs from 0 to 1, hence the factor dt. With flat tangents
    // from 0 to 10, t = 0.25 gives 1.5625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace hx
