#pragma once
#include <string>

#include "platform/render/DrawTypes.h"
#include "platform/ui/UiGraphic.h"

namespace hx {

// A text label drawn in its element's rectangle: aligned left, centred or right, vertically centred.
// fontSize and outlineWidth are in reference pixels. Plain text is no raycast target.
class UiText : public ComponentOf<UiText, UiGraphic> {
public:
    std::string text;
    float fontSize = 32;
    TextAlign alignment = TextAlign::Center;
    bool bold = true;
    Color outline{0, 0, 0, 0};
    float outlineWidth = 0;

    UiText() { raycastTarget = false; }
    explicit UiText(std::string text_, float fontSize_ = 32, Color color_ = {}) : UiText() {
        text = std::move(text_);
        fontSize = fontSize_;
        color = color_;
    }

    void drawUi(const UiDrawContext& ctx) const override;
    void dumpFields(nlohmann::json& out) const override;

private:
    mutable TextDraw scratch_;
};

} // namespace hx
