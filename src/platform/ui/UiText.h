#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/DrawTypes.h"
#include "platform/ui/UiGraphic.h"

namespace hx {

class RenderBackend;

// A text label drawn in its element's rectangle: aligned left, centred or right, vertically centred.
// fontSize and outlineWidth are in reference pixels. Plain text is no raycast target.
//
// The text is wrapped to the rectangle's width (at spaces, and between any two CJK characters) and,
// when a word is still too wide or the lines too tall, drawn smaller down to `minScale` of its size.
// A label with `translate` set holds its English text (with `context` when one English word has two
// meanings) and shows it in the language in use, changing with the language at once.
class UiText : public ComponentOf<UiText, UiGraphic> {
public:
    std::string text;
    float fontSize = 32;
    TextAlign alignment = TextAlign::Center;
    bool bold = true;
    Color outline{0, 0, 0, 0};
    float outlineWidth = 0;
    bool translate = false;
    std::string context;
    float minScale = 0.6f; // the floor of the shrinking, as a part of fontSize

    UiText() { raycastTarget = false; }
    explicit UiText(std::string text_, float fontSize_ = 32, Color color_ = {}) : UiText() {
        text = std::move(text_);
        fontSize = fontSize_;
        color = color_;
    }

    // The text as the player reads it: translated when `translate` is set.
    const std::string& shown() const;

    struct Layout {
        std::string lines; // the shown text with its line breaks
        float pixelSize = 0;
        Vec2f size;       // of the laid-out text, outline included
        bool fits = true; // inside the box at or above the floor size
    };
    // Lays `value` out in a box of boxW x boxH output pixels at `pixelSize`, measured by `backend`.
    static Layout layOut(RenderBackend& backend, std::string_view value, float pixelSize, float minPixelSize, bool bold,
                         float outlinePx, float boxW, float boxH);

    void drawUi(const UiDrawContext& ctx) const override;
    void dumpFields(nlohmann::json& out) const override;

private:
    mutable TextDraw scratch_;
    mutable std::string shown_, shownFrom_, shownContext_;
    mutable std::uint32_t shownGeneration_ = 0;
    // The last layout and what it was made for.
    mutable Layout layout_;
    mutable std::string laidOutText_;
    mutable float laidOutPx_ = -1, laidOutW_ = -1, laidOutH_ = -1;
    mutable std::uint32_t laidOutGeneration_ = 0;
};

} // namespace hx
