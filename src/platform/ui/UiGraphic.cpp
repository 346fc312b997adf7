/*
 * Gives widgets one shared drawing routine: it skips what would be invisible, draws plain upright
 * rectangles directly and sends everything else through a sprite draw.
 */
#include "platform/ui/UiGraphic.h"

#include <cmath>

namespace hx {

void UiGraphic::drawArt(const UiDrawContext& ctx, const PixelRect& rect, const std::string& sprite, Color tint,
                        float fill, int fillMode, ArtHandle* art) {
    if (rect.width <= 0 || rect.height <= 0 || tint.a <= 0) return;
    // The rectangle call takes neither angle nor fill, so a rotated or partly filled flat colour
    // goes on below as a sprite with texture -1.
    if (sprite.empty() && ctx.angle == 0 && fill >= 1) {
        ctx.backend.drawRect({rect.left, rect.top}, {rect.width, rect.height}, tint);
        return;
    }
    SpriteDraw d;
    const int w = int(std::lround(rect.width)), h = int(std::lround(rect.height));
    d.texture = sprite.empty() ? -1 : art ? art->get(ctx.backend, sprite, w, h) : ctx.backend.texture(sprite, w, h);
    Vec2 c = rect.center();
    d.center = {c.x, c.y};
    d.size = {rect.width, rect.height};
    d.angle = ctx.angle;
    d.tint = tint;
    d.fill = clamp01(fill);
    d.fillMode = fillMode;
    ctx.backend.drawSprite(d);
}

} // namespace hx
