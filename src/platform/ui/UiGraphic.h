#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/render/Color.h"
#include "platform/render/RenderBackend.h"
#include "platform/ui/PixelRect.h"
#include "platform/view/ArtHandle.h"

namespace hx {

// What a widget needs to draw itself: its rectangle in output pixels, output pixels per reference
// pixel along its height (canvas scale times the element's own scale) and its rotation.
struct UiDrawContext {
    RenderBackend& backend;
    PixelRect rect;
    float pixelScale = 1;
    float angle = 0;
};

// A visible interface element. A raycast target catches the pointer: isPointerOverUi is true over it
// and it hides what lies below from clicks.
class UiGraphic : public Component {
public:
    UiGraphic() = default;
    UiGraphic(const UiGraphic& o)
        : Component(o), color(o.color), raycastTarget(o.raycastTarget), enabled_(o.enabled_) {}

    Color color;
    bool raycastTarget = true;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

    virtual void drawUi(const UiDrawContext& ctx) const = 0;

protected:
    // Draws art (or, without a name, a flat rectangle) stretched over `rect`. `art`: the texture kept
    // from the last draw, if the caller keeps one.
    static void drawArt(const UiDrawContext& ctx, const PixelRect& rect, const std::string& sprite, Color tint,
                        float fill = 1, int fillMode = 0, ArtHandle* art = nullptr);
    mutable ArtHandle art_; // for drawArt; a copy starts without one

private:
    bool enabled_ = true;
};

} // namespace hx
