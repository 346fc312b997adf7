#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/Color.h"

namespace hx {

// An orthographic camera looking down the view axis. orthographicSize is half the visible height in
// world units; the visible width follows the output's aspect ratio.
class Camera : public ComponentOf<Camera> {
public:
    float orthographicSize = 6;
    Color background{0.1f, 0.12f, 0.2f, 1};

    static Camera* main();       // the first camera of an active object tagged "MainCamera"
    Vec2 viewportPixels() const; // the size of the output it draws to
    float pixelsPerUnit() const;
    Vec2 worldToScreen(Vec3 world) const;  // pixels, y down
    Vec3 screenToWorld(Vec2 screen) const; // z = 0
    float visibleWidth() const;            // world units
    float visibleHeight() const { return orthographicSize * 2; }

    // Every camera of a live object is listed, so main() never scans the scene for the tag.
    void onAttach() override;
    void onDetach() override;
};

} // namespace hx
