#pragma once
#include <string>

#include "platform/render/Color.h"

namespace hx {

// A point or size in output pixels: x to the right, y down.
struct Vec2f {
    float x = 0, y = 0;
    bool operator==(const Vec2f&) const = default;
};

using TextureId = int; // -1 = none

// A sprite quad in pixels: centre, size, rotation (degrees, counter-clockwise on screen), tint, flips.
// fill: the portion shown (0..1) for interface images with a fill amount. fillMode 0 = horizontal
// (left to right), 1 = vertical (bottom to top), 2 = radial (clockwise from the top).
struct SpriteDraw {
    TextureId texture = -1;
    Vec2f center;
    Vec2f size;
    float angle = 0;
    Color tint;
    bool flipX = false, flipY = false;
    float fill = 1;
    int fillMode = 0;
};

enum class TextAlign { Left, Center, Right };

// Text placed at `anchor`: the anchor is the vertical middle of the text and, by alignment, its left
// edge, centre or right edge. Lines are split at '\n'.
struct TextDraw {
    std::string text;
    Vec2f anchor;
    float pixelSize = 24;
    Color color;
    TextAlign align = TextAlign::Center;
    bool bold = true;
    Color outline{0, 0, 0, 0};
    float outlineWidth = 0;
    // The box an interface label was laid out in (output pixels, zero for world text), and whether
    // the text fitted it at a readable size.
    Vec2f boxTopLeft, boxSize;
    bool fits = true;
};

} // namespace hx
