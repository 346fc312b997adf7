#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/render/Color.h"
#include "platform/view/Renderable.h"

namespace hx {

// A polyline in the world: points (world space, or the object's local space when useWorldSpace is
// off), a width in world units and a colour that blends from startColor to endColor along the line.
class LineRenderer : public ComponentOf<LineRenderer, Renderable> {
public:
    std::vector<Vec3> positions;
    float width = 0.1f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
    bool useWorldSpace = true;

    void setPositions(std::vector<Vec3> points) { positions = std::move(points); }
    void setPosition(int index, Vec3 p); // grows the list when needed
    int positionCount() const { return int(positions.size()); }
    void setPositionCount(int n);
    void setColor(Color c) { startColor = endColor = c; }

    // The points in output pixels for a camera.
    std::vector<Vec2f> screenPoints(const Camera& camera) const;
    void draw(RenderContext& ctx) const override;
    void dumpFields(nlohmann::json& out) const override;

private:
    mutable std::vector<Vec2f> scratch_, segment_; // reused by draw
};

} // namespace hx
