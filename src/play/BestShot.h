#pragma once
#include <optional>
#include <vector>

#include "platform/Math.h"

namespace hexpop {

// The best shot for the ball in the launcher now, as a good player would choose it: every direction
// a finger on the screen can give, each landing foreseen on the field as it stands, the straighter
// of shots alike. The built-in player shoots it; the hint draws it.
namespace BestShot {

struct Aim {
    hx::Vec2 release; // world point of the release
    int cell = -1;    // the cell the ball is expected to take
    double value = 0;
};

// None when there is no launcher ball or no direction reaches a free cell. The cells of `avoid` are
// taken only when nothing else is in reach (shots there came to nothing).
std::optional<Aim> choose(const std::vector<int>& avoid = {});

// Where a finger releases to shoot from `from` along `dir`: on the screen (half extents
// `screenHalf` about the middle), above the launch line, and above the middle when it can be.
// None when no point of the screen does.
std::optional<hx::Vec2> releasePoint(hx::Vec2 from, hx::Vec2 dir, hx::Vec2 screenHalf);

} // namespace BestShot

} // namespace hexpop
