#include "platform/Random.h"

#include <algorithm>

namespace hx {

namespace {

std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

} // namespace

Random::Random(std::uint64_t s) {
    seed(s);
}

void Random::seed(std::uint64_t s) {
    // splitmix64 never yields four zero words in a row, so every seed (0 too) gives a live state.
    for (auto& word : s_) word = splitmix64(s);
}

std::uint64_t Random::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    // Reject the lowest (2^64 mod span) outputs so that every result is equally likely.
    const std::uint64_t threshold = (0 - span) % span;
    std::uint64_t r;
    do r = next();
    while (r < threshold);
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes both 0 and 1 reachable.
    constexpr float scale = 1.0f / 16777215.0f;
    return std::min(1.0f, static_cast<float>(next() >> 40) * scale);
}

float Random::range(float lo, float hi) {
    const float r = lo + (hi - lo) * value();
    return std::clamp(r, std::min(lo, hi), std::max(lo, hi));
}

Random& Random::shared() {
    static Random instance;
    return instance;
}

} // namespace hx
