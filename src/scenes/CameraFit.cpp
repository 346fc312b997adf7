/*
 * Sizes the orthographic camera so that an area of width by height fits the window's shape.
 */
#include "scenes/CameraFit.h"

#include <algorithm>

#include "platform/view/Camera.h"

void CameraFit::fit() {
    auto* cam = gameObject().getComponent<hx::Camera>();
    if (!cam) return;
    hx::Vec2 px = cam->viewportPixels();
    if (px.x <= 0 || px.y <= 0) return;
    float aspect = px.x / px.y;
    // Half heights: a square window gives max(6, 4) = 6, a 1:2 portrait one max(6, 8) = 8.
    cam->orthographicSize = std::max(height / 2, width / aspect / 2);
}
