#pragma once
#include "platform/Math.h"

namespace hx {

// A rectangle in output pixels: left/top corner, y down.
struct PixelRect {
    float left = 0, top = 0, width = 0, height = 0;

    float right() const { return left + width; }
    float bottom() const { return top + height; }
    Vec2 center() const { return {left + width * 0.5f, top + height * 0.5f}; }
    bool contains(Vec2 p) const { return p.x >= left && p.x <= right() && p.y >= top && p.y <= bottom(); }
    bool operator==(const PixelRect&) const = default;
};

} // namespace hx
