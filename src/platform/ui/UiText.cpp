/*
 * Fills a reused TextDraw from the label's settings and its pixel rectangle, then passes it to the
 * backend.
 */
#include "platform/ui/UiText.h"

#include <nlohmann/json.hpp>

namespace hx {

void UiText::drawUi(const UiDrawContext& ctx) const {
    if (text.empty() || color.a <= 0) return;
    TextDraw& t = scratch_; // kept, so the text's storage is reused from frame to frame
    t.text = text;
    Vec2 c = ctx.rect.center();
    // A rectangle from 100 to 300 gives x 100, 200 or 300 for left, centre or right.
    float x = alignment == TextAlign::Left ? ctx.rect.left : alignment == TextAlign::Right ? ctx.rect.right() : c.x;
    t.anchor = {x, c.y};
    t.pixelSize = fontSize * ctx.pixelScale;
    t.color = color;
    t.align = alignment;
    t.bold = bold;
    t.outline = outline;
    t.outlineWidth = outlineWidth * ctx.pixelScale;
    // Text under one pixel is skipped, such as size 32 at scale 0.02.
    if (t.pixelSize < 1) return;
    ctx.backend.drawText(t);
}

void UiText::dumpFields(nlohmann::json& out) const {
    out["text"] = text;
    out["fontSize"] = fontSize;
    out["color"] = {color.r, color.g, color.b, color.a};
}

} // namespace hx
