#pragma once
#include <span>
#include <vector>

#include "platform/render/DrawTypes.h"

namespace hx {

// Triangles for what SDL cannot draw in one call: thick lines and radially filled sprites.
class Geometry {
public:
    struct Vertex {
        Vec2f pos; // output pixels
        Vec2f uv;  // texture coordinates, v down (SDL's convention)
    };
    // Rotates `local` (pixels, y down) counter-clockwise on screen by `degrees`, about the origin.
    static Vec2f rotate(Vec2f local, float degrees);
    // A triangle list (three points per triangle) for a polyline `width` pixels thick, with round
    // joins at the inner points and flat ends.
    static std::vector<Vec2f> polyline(const std::vector<Vec2f>& points, float width);
    // The same into `out` (cleared first), reusing its storage.
    static void polyline(std::span<const Vec2f> points, float width, std::vector<Vec2f>& out);
    // A triangle list covering the part of the sprite's quad swept clockwise from the top through
    // fill * 360 degrees, with texture coordinates that follow the flips.
    static std::vector<Vertex> radialFill(const SpriteDraw& s);
    static void radialFill(const SpriteDraw& s, std::vector<Vertex>& out);
};

} // namespace hx
