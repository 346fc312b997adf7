#pragma once
#include "platform/Math.h"

namespace hx {

// Where an interface element sits, in its canvas's reference pixels (origin at the canvas centre,
// y up). `origin` is the element's pivot; the element's own coordinates are scaled by `scale` into
// canvas coordinates; its rectangle in its own coordinates starts at `rectMin` (relative to the pivot)
// and is `rectSize` large. `angle` is the summed rotation, used for drawing only.
struct UiFrame {
    Vec2 origin;
    Vec2 scale{1, 1};
    Vec2 rectMin;
    Vec2 rectSize;
    float angle = 0;

    // The rectangle in canvas coordinates (min corner, size), normalised for negative scales.
    Vec2 canvasMin() const {
        Vec2 a = toCanvas(rectMin), b = toCanvas(rectMin + rectSize);
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    Vec2 canvasSize() const { return {std::fabs(rectSize.x * scale.x), std::fabs(rectSize.y * scale.y)}; }
    Vec2 toCanvas(Vec2 local) const { return {origin.x + local.x * scale.x, origin.y + local.y * scale.y}; }
};

} // namespace hx
