#include "platform/view/Camera.h"

#include "platform/Engine.h"
#include "platform/view/RenderSystem.h"

namespace hx {

Camera* Camera::main() {
    Engine* e = Engine::currentOrNull();
    if (!e) return nullptr;
    for (auto* o : e->findAllWithTag("MainCamera"))
        if (auto* c = o->getComponent<Camera>()) return c;
    return nullptr;
}

Vec2 Camera::viewportPixels() const {
    auto& rs = gameObject().engine().system<RenderSystem>();
    return {float(rs.viewportWidth()), float(rs.viewportHeight())};
}

float Camera::pixelsPerUnit() const {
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
    return {(world.x - c.x) * ppu + vp.x / 2, vp.y / 2 - (world.y - c.y) * ppu};
}

Vec3 Camera::screenToWorld(Vec2 screen) const {
    Vec2 vp = viewportPixels();
    float ppu = pixelsPerUnit();
    Vec3 c = gameObject().position();
    return {(screen.x - vp.x / 2) / ppu + c.x, (vp.y / 2 - screen.y) / ppu + c.y, 0};
}

} // namespace hx
