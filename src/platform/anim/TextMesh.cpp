/*
 * Draws a text in the world by converting its position, height and outline width to pixels for the
 * render backend.
 */
#include "platform/anim/TextMesh.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/GameObject.h"
#include "platform/view/Camera.h"

namespace hx {

void TextMesh::draw(RenderContext& ctx) const {
    if (text.empty() || color.a <= 0 || !attached() || !gameObject().activeInHierarchy()) return;
    float ppu = ctx.camera.pixelsPerUnit();
    // Dropping the sign keeps the height positive when the object is flipped vertically.
    float scale = std::fabs(gameObject().lossyScale().y);
    TextDraw& t = scratch_; // kept, so the text's storage is reused from frame to frame
    t.text = text;
    Vec2 s = ctx.camera.worldToScreen(gameObject().position());
    t.anchor = {s.x, s.y};
    t.pixelSize = size * scale * ppu;
    // Skips text under one pixel tall: size 0.5 at scale 1 needs at least 2 pixels per unit.
    if (t.pixelSize < 1) return;
    t.color = color;
    t.align = alignment;
    t.bold = bold;
    t.outline = outline;
    t.outlineWidth = outlineWidth * scale * ppu;
    ctx.backend.drawText(t);
}

void TextMesh::dumpFields(nlohmann::json& out) const {
    out["text"] = text;
    out["size"] = size;
}

} // namespace hx
