/*
 * Draws a picture through the shared art routine, fitted to the art's aspect when asked, and can
 * size its element from the art's native size.
 */
#include "platform/ui/UiImage.h"

#include <nlohmann/json.hpp>

#include "platform/GameObject.h"
#include "platform/render/ArtLibrary.h"
#include "platform/ui/UiRect.h"

namespace hx {

std::optional<Vec2> UiImage::artSize() const {
    if (sprite.empty()) return std::nullopt;
    // The name is stored before the lookup, so missing art is remembered as missing and not looked
    // up again until sprite changes.
    if (aspectOf_ != sprite) {
        aspectOf_ = sprite;
        artSize_.reset();
        if (auto s = ArtLibrary::nativeSize(sprite); s && s->x > 0 && s->y > 0) artSize_ = Vec2{s->x, s->y};
    }
    return artSize_;
}

std::optional<float> UiImage::artAspect() const {
    auto s = artSize();
    if (!s) return std::nullopt;
    return s->x / s->y;
}

bool UiImage::setNativeSize() {
    if (!attached()) return false;
    auto art = artSize();
    if (!art) return false;
    UiRect* r = gameObject().getComponent<UiRect>();
    if (!r) r = &gameObject().addComponent<UiRect>();
    Vec2 now = r->size();
    // Art of 200x100 on an element 50 high gives 100x50.
    Vec2 want = now.y > 0 ? Vec2{now.y * art->x / art->y, now.y} : *art;
    r->setSize(want);
    return true;
}

void UiImage::drawUi(const UiDrawContext& ctx) const {
    PixelRect rect = ctx.rect;
    if (preserveAspect && rect.width > 0 && rect.height > 0)
        if (auto aspect = artAspect()) {
            float w = rect.width, h = rect.height;
            // Only the side that is too long shrinks: art of aspect 1 in a 200x100 rectangle
            // becomes 100x100, moved 50 in from the left.
            if (w / h > *aspect)
                w = h * *aspect;
            else
                h = w / *aspect;
            Vec2 c = rect.center();
            rect = {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
        }
    drawArt(ctx, rect, sprite, color, fillAmount, int(fillMethod), &art_);
}

void UiImage::dumpFields(nlohmann::json& out) const {
    out["sprite"] = sprite;
    out["fillAmount"] = fillAmount;
    out["color"] = {color.r, color.g, color.b, color.a};
}

} // namespace hx
