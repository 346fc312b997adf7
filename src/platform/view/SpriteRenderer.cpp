/*
 * Turns an object's world position, scale and rotation into one SpriteDraw in output pixels, and
 * samples the same art, tinted alike, without needing a backend.
 */
#include "platform/view/SpriteRenderer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/GameObject.h"
#include "platform/render/ArtLibrary.h"
#include "platform/view/Camera.h"

namespace hx {

void SpriteRenderer::draw(RenderContext& ctx) const {
    if (!sprite) return;
    const GameObject& o = gameObject();
    Vec3 scale = o.lossyScale();
    float ppu = ctx.camera.pixelsPerUnit();
    // The size is kept positive here; the sign of the scale comes back as a flip below.
    float w = std::abs(sprite.size.x * scale.x) * ppu, h = std::abs(sprite.size.y * scale.y) * ppu;
    if (w < 0.5f || h < 0.5f) return;
    Vec2 c = ctx.camera.worldToScreen(o.position());
    SpriteDraw d;
    // Rounded up, so a sprite 0.6 pixels wide asks for a texture of 1 pixel and not 0.
    d.texture = art_.get(ctx.backend, sprite.name, int(std::ceil(w)), int(std::ceil(h)));
    d.center = {c.x, c.y};
    d.size = {w, h};
    d.angle = o.rotation();
    d.tint = color;
    // A negative scale mirrors the sprite, so together with flipX the two cancel out.
    d.flipX = flipX != (scale.x < 0);
    d.flipY = flipY != (scale.y < 0);
    ctx.backend.drawSprite(d);
}

std::optional<Color> SpriteRenderer::sampleColor(float u, float v) const {
    if (!sprite) return std::nullopt;
    auto c = ArtLibrary::sample(sprite.name, u, v);
    if (!c) return std::nullopt;
    return Color{c->r * color.r, c->g * color.g, c->b * color.b, c->a * color.a};
}

void SpriteRenderer::dumpFields(nlohmann::json& out) const {
    out["sprite"] = sprite.name;
    out["order"] = sortingOrder;
    out["sortingLayer"] = sortingLayer;
}

} // namespace hx
