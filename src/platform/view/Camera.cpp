/*
 * Finds the main camera and converts between world units and output pixels. Cameras enter a shared
 * list on attach and leave it on detach, and main picks from it for the current engine. The
 * conversions rest on pixelsPerUnit, which follows the render system's viewport, so their results
 * change with the output size.
 */
#include "platform/view/Camera.h"

#include <vector>

#include "platform/Engine.h"
#include "platform/view/RenderSystem.h"

namespace hx {

namespace {
// The cameras of live objects, of every engine alive (a test may hold two).
std::vector<Camera*>& liveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

void Camera::onAttach() {
    liveCameras().push_back(this);
}

void Camera::onDetach() {
    std::erase(liveCameras(), this);
}

// The oldest active object tagged "MainCamera" that has a camera, and its first camera.
Camera* Camera::main() {
    Engine* e = Engine::currentOrNull();
    if (!e) return nullptr;
    const GameObject* best = nullptr;
    for (const Camera* c : liveCameras()) {
        const GameObject& o = c->gameObject();
        if (&o.engine() != e || !o.activeInHierarchy() || o.destroyPending() || !o.compareTag("MainCamera")) continue;
        // The list is in order of attachment, so age is decided by the creation serial.
        if (!best || o.creationSerial() < best->creationSerial()) best = &o;
    }
    return best ? best->getComponent<Camera>() : nullptr;
}

Vec2 Camera::viewportPixels() const {
    auto& rs = gameObject().engine().system<RenderSystem>();
    return {float(rs.viewportWidth()), float(rs.viewportHeight())};
}

float Camera::pixelsPerUnit() const {
    // An output 960 high with orthographicSize 6 gives 80 pixels per unit.
    return viewportPixels().y / (2 * orthographicSize);
}

float Camera::visibleWidth() const {
    Vec2 vp = viewportPixels();
    return vp.x / pixelsPerUnit();
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    Vec2 vp = viewportPixels();
    float ppu = pixelsPerUnit();
    Vec3 c = gameObject().position();
    // With that scale, a 540x960 output and the camera at the origin, world (1, 2) maps to pixel
    // (350, 320).
    return {(world.x - c.x) * ppu + vp.x / 2, vp.y / 2 - (world.y - c.y) * ppu};
}

Vec3 Camera::screenToWorld(Vec2 screen) const {
    Vec2 vp = viewportPixels();
    float ppu = pixelsPerUnit();
    Vec3 c = gameObject().position();
    return {(screen.x - vp.x / 2) / ppu + c.x, (vp.y / 2 - screen.y) / ppu + c.y, 0};
}

} // namespace hx
