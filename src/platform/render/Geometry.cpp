/*
 * Turns thick lines and partly filled sprites into triangle lists by plain arithmetic, with no
 * renderer involved. A line becomes two triangles per segment plus discs at its inner points; a
 * radial fill becomes a fan around the sprite's centre. The overloads that return a vector call
 * the ones that clear and refill the caller's buffer, and no state is kept between calls.
 */
#include "platform/render/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hx {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

Vec2f add(Vec2f a, Vec2f b) {
    return {a.x + b.x, a.y + b.y};
}
Vec2f sub(Vec2f a, Vec2f b) {
    return {a.x - b.x, a.y - b.y};
}
Vec2f mul(Vec2f a, float s) {
    return {a.x * s, a.y * s};
}
} // namespace

Vec2f Geometry::rotate(Vec2f p, float degrees) {
    // Screen y points down, so counter-clockwise on screen is the mirror of the usual formula.
    const float r = degrees * kPi / 180.f, c = std::cos(r), s = std::sin(r);
    // For example, (1, 0) turned by 90 degrees becomes (0, -1), which is up on screen.
    return {p.x * c + p.y * s, -p.x * s + p.y * c};
}

std::vector<Vec2f> Geometry::polyline(const std::vector<Vec2f>& points, float width) {
    std::vector<Vec2f> tris;
    polyline(std::span<const Vec2f>(points), width, tris);
    return tris;
}

void Geometry::polyline(std::span<const Vec2f> points, float width, std::vector<Vec2f>& tris) {
    tris.clear();
    // Written as !(width > 0) so that a NaN width is rejected too.
    if (points.size() < 2 || !(width > 0)) return;
    const float half = width * 0.5f;
    tris.reserve(points.size() * 6);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec2f a = points[i], b = points[i + 1];
        const Vec2f d = sub(b, a);
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // Repeated points make a segment with no direction; skipping it avoids a division by zero
        // below.
        if (!(len > 1e-4f)) continue;
        // The segment's normal, scaled to half the width. From (0, 0) to (10, 0) at width 4 it is
        // (0, 2), so the quad spans y from -2 to 2.
        const Vec2f n{-d.y / len * half, d.x / len * half};
        const Vec2f a0 = add(a, n), a1 = sub(a, n), b0 = add(b, n), b1 = sub(b, n);
        tris.insert(tris.end(), {a0, b0, b1, a0, b1, a1});
    }
    // Round joins: a small disc at each inner point hides the notches between segments.
    if (width >= 2.f) {
        // Wider lines get rounder discs: width 4 uses 8 slices, width 15 uses 15, and width 30
        // stops at 24.
        const int steps = std::clamp(static_cast<int>(width), 8, 24);
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            const Vec2f c = points[i];
            for (int k = 0; k < steps; ++k) {
                const float t0 = 2 * kPi * k / steps, t1 = 2 * kPi * (k + 1) / steps;
                tris.insert(tris.end(), {c, add(c, {std::cos(t0) * half, std::sin(t0) * half}),
                                         add(c, {std::cos(t1) * half, std::sin(t1) * half})});
            }
        }
    }
}

std::vector<Geometry::Vertex> Geometry::radialFill(const SpriteDraw& s) {
    std::vector<Vertex> out;
    radialFill(s, out);
    return out;
}

void Geometry::radialFill(const SpriteDraw& s, std::vector<Vertex>& out) {
    out.clear();
    const float fill = std::clamp(std::isfinite(s.fill) ? s.fill : 1.f, 0.f, 1.f);
    if (fill <= 0) return;
    const float end = fill * 2 * kPi;
    // Sweep angles: the start, every corner of the quad passed, and the end.
    float angles[6] = {0};
    // Splitting the sweep at the corners keeps each triangle's outer side on one straight edge of
    // the quad. A fill of 0.5 gives 0, 45, 135 and 180 degrees, so three triangles; a full one
    // uses all six slots.
    size_t count = 1;
    for (float corner : {0.25f * kPi, 0.75f * kPi, 1.25f * kPi, 1.75f * kPi})
        if (corner < end) angles[count++] = corner;
    angles[count++] = end;

    auto vertexAt = [&](Vec2f local) { // local: unit quad, -0.5..0.5, y down
        float u = local.x + 0.5f, v = local.y + 0.5f;
        // Flips change the texture coordinates only, so the sweep stays clockwise on screen for a
        // mirrored sprite.
        if (s.flipX) u = 1 - u;
        if (s.flipY) v = 1 - v;
        const Vec2f px = rotate({local.x * s.size.x, local.y * s.size.y}, s.angle);
        return Vertex{add(s.center, px), {u, v}};
    };
    auto edgePoint = [](float theta) { // clockwise from the top, on the quad's edge
        const Vec2f d{std::sin(theta), -std::cos(theta)};
        // Dividing by the larger component pushes the direction out to the unit square: 45 degrees
        // gives (0.5, -0.5), the top right corner. That component is at least about 0.707, so the
        // divisor is never zero.
        return mul(d, 0.5f / std::max(std::fabs(d.x), std::fabs(d.y)));
    };
    const Vertex centre = vertexAt({0, 0});
    for (size_t i = 0; i + 1 < count; ++i) {
        if (angles[i + 1] - angles[i] < 1e-6f) continue;
        out.push_back(centre);
        out.push_back(vertexAt(edgePoint(angles[i])));
        out.push_back(vertexAt(edgePoint(angles[i + 1])));
    }
}

} // namespace hx
