#pragma once
#include <string>

#include "platform/render/Color.h"
#include "platform/render/DrawTypes.h"
#include "platform/view/Renderable.h"

namespace hx {

// Text in the world (score popups, map numbers): drawn at the object's position, `size` world units
// tall (times the object's vertical scale), aligned by its left edge, centre or right edge.
class TextMesh : public ComponentOf<TextMesh, Renderable> {
public:
    std::string text;
    float size = 0.5f;
    Color color{1, 1, 1, 1};
    TextAlign alignment = TextAlign::Center;
    bool bold = true;
    Color outline{0, 0, 0, 0};
    float outlineWidth = 0; // world units

    TextMesh() = default;
    explicit TextMesh(std::string text_, float size_ = 0.5f, Color color_ = {1, 1, 1, 1})
        : text(std::move(text_)), size(size_), color(color_) {}

    void draw(RenderContext& ctx) const override;
    void dumpFields(nlohmann::json& out) const override;

private:
    mutable TextDraw scratch_;
};

} // namespace hx
