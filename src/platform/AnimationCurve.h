#pragma once
#include <initializer_list>
#include <vector>

namespace hx {

// One key of a curve. Tangents are slopes (value per time unit) leaving and entering the key.
struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

// A keyframed curve: cubic Hermite segments through the keys, holding the first value before the
// first key and the last value after the last one. Used for flight paths (spiders, rescued balls).
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys with their own tangents (0 = flat), put in time order.
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // Inserts a key in time order and smooths its tangents through its neighbours; returns its
    // index, or -1 (and changes nothing) when a key already sits at exactly that time.
    int addKey(float time, float value);
    // Sets both tangents of a key to one slope. Weight 0 takes the slope through the neighbours;
    // towards -1 it leans to the slope of the segment before, towards +1 to the one after.
    // A key at either end takes the slope of its only segment. Out-of-range indices are ignored.
    void smoothTangents(int index, float weight = 0);

    float evaluate(float time) const; // 0 for a curve without keys
    const std::vector<Keyframe>& keys() const { return keys_; }

private:
    std::vector<Keyframe> keys_;
};

} // namespace hx
