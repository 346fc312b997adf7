#pragma once
#include <string>

#include "platform/ui/UiGraphic.h"

namespace hx {

// A background: art stretched over the element's rectangle, or a flat colour when `sprite` is empty.
class UiPanel : public ComponentOf<UiPanel, UiGraphic> {
public:
    std::string sprite;

    UiPanel() = default;
    explicit UiPanel(std::string sprite_, Color color_ = {}) : sprite(std::move(sprite_)) { color = color_; }

    void drawUi(const UiDrawContext& ctx) const override;
    void dumpFields(nlohmann::json& out) const override;
};

} // namespace hx
