/*
 * Draws a polyline through the camera and edits its list of points. draw turns the points into
 * pixels in a kept buffer, then sends one line for a single colour or one line per segment for a
 * blend. screenPoints does the same conversion into a new vector and skips the visibility checks.
 */
#include "platform/anim/LineRenderer.h"

#include <nlohmann/json.hpp>

#include "platform/GameObject.h"
#include "platform/view/Camera.h"

namespace hx {

void LineRenderer::setPosition(int index, Vec3 p) {
    if (index < 0) return;
    // Writing past the end fills the gap with default points: index 4 on an empty list leaves five
    // points.
    if (std::size_t(index) >= positions.size()) positions.resize(std::size_t(index) + 1);
    positions[std::size_t(index)] = p;
}

void LineRenderer::setPositionCount(int n) {
    positions.resize(std::size_t(n < 0 ? 0 : n));
}

std::vector<Vec2f> LineRenderer::screenPoints(const Camera& camera) const {
    std::vector<Vec2f> out;
    out.reserve(positions.size());
    for (Vec3 p : positions) {
        // Without an object there is no transform to apply, so the points count as world space
        // whatever the flag says.
        Vec3 w = (useWorldSpace || !attached()) ? p : gameObject().transformPoint(p);
        Vec2 s = camera.worldToScreen(w);
        out.push_back({s.x, s.y});
    }
    return out;
}

void LineRenderer::draw(RenderContext& ctx) const {
    if (positions.size() < 2 || width <= 0) return;
    if (attached() && !gameObject().activeInHierarchy()) return;
    // Kept storage: drawing the aim line every frame allocates nothing.
    std::vector<Vec2f>& pts = scratch_;
    pts.clear();
    for (Vec3 p : positions) {
        Vec3 w = (useWorldSpace || !attached()) ? p : gameObject().transformPoint(p);
        Vec2 s = ctx.camera.worldToScreen(w);
        pts.push_back({s.x, s.y});
    }
    float px = width * ctx.camera.pixelsPerUnit();
    if (startColor == endColor) {
        if (startColor.a > 0) ctx.backend.drawLine(pts, px, startColor);
        return;
    }
    std::vector<Vec2f>& segment = segment_;
    segment.resize(2);
    // A blend along the line: each segment in the colour of its middle.
    std::size_t segments = pts.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        // Three points make two segments, coloured at t = 0.25 and 0.75. The pure end colours
        // therefore do not appear in a blend.
        float t = (float(i) + 0.5f) / float(segments);
        Color c{startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
                startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
        // Skips just this segment, since a line fading in or out may still have visible ones.
        if (c.a <= 0) continue;
        segment[0] = pts[i];
        segment[1] = pts[i + 1];
        ctx.backend.drawLine(segment, px, c);
    }
}

void LineRenderer::dumpFields(nlohmann::json& out) const {
    nlohmann::json pts = nlohmann::json::array();
    for (Vec3 p : positions) pts.push_back({p.x, p.y});
    out["positions"] = pts;
    out["width"] = width;
}

} // namespace hx
