#pragma once
#include <optional>
#include <string>

#include "platform/Math.h"
#include "platform/ui/UiGraphic.h"

namespace hx {

// A picture: art tinted by `color`, optionally shown in part (fillAmount 0..1: left to right, bottom
// to top, or clockwise from the top) and optionally kept at the art's aspect inside the rectangle.
class UiImage : public ComponentOf<UiImage, UiGraphic> {
public:
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial = 2 };

    std::string sprite;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool preserveAspect = false;

    UiImage() = default;
    explicit UiImage(std::string sprite_, Color color_ = {}) : sprite(std::move(sprite_)) { color = color_; }

    // Sizes the element from the art: the height stays and the width follows the art's aspect.
    // An element of no height takes the art's own size. Missing art leaves the size alone.
    // Returns whether the size was set.
    bool setNativeSize();
    // The art's width over height, or nothing when the art is missing.
    std::optional<float> artAspect() const;

    void drawUi(const UiDrawContext& ctx) const override;
    void dumpFields(nlohmann::json& out) const override;

private:
    mutable std::string aspectOf_;
    mutable std::optional<Vec2> artSize_;
    std::optional<Vec2> artSize() const;
};

} // namespace hx
