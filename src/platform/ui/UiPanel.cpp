/*
 * Draws a background by stretching its art, with the fill fixed at full, over the element's whole
 * rectangle.
 */
#include "platform/ui/UiPanel.h"

#include <nlohmann/json.hpp>

namespace hx {

void UiPanel::drawUi(const UiDrawContext& ctx) const {
    drawArt(ctx, ctx.rect, sprite, color, 1, 0, &art_);
}

void UiPanel::dumpFields(nlohmann::json& out) const {
    out["sprite"] = sprite;
    out["color"] = {color.r, color.g, color.b, color.a};
}

} // namespace hx
