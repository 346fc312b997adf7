#pragma once
#include <array>
#include <cstdint>

namespace hx {

// The game's seedable random source. It runs its own generator (xoshiro256**, seeded through
// splitmix64) and its own range mapping, so a seed gives the same numbers with every compiler and
// standard library; recorded scripts and replays depend on that.
class Random {
public:
    explicit Random(std::uint64_t seed = 1);
    void seed(std::uint64_t s);

    std::uint64_t next();            // the raw 64-bit output
    int range(int lo, int hi);       // lo <= r < hi, uniform; lo (and no draw) when hi <= lo
    float range(float lo, float hi); // lo <= r <= hi; with hi < lo the result lies in [hi, lo]
    float value();                   // 0 <= r <= 1

    static Random& shared(); // the game's one random source (seeded from --seed)

private:
    std::array<std::uint64_t, 4> s_{};
};

} // namespace hx
