#pragma once
#include <optional>
#include <string>

#include "platform/Math.h"
#include "platform/view/ArtHandle.h"
#include "platform/view/Renderable.h"

namespace hx {

// A named sprite: art from data/art/<name>.svg drawn `size` world units large (before the object's scale).
struct Sprite {
    std::string name;
    Vec2 size{1, 1};
    bool operator==(const Sprite&) const = default;
    explicit operator bool() const { return !name.empty(); }
};

class SpriteRenderer : public ComponentOf<SpriteRenderer, Renderable> {
public:
    Sprite sprite;
    Color color;
    bool flipX = false, flipY = false;

    void draw(RenderContext& ctx) const override;
    // The colour of the sprite's art at texture coordinates (u, v), v measured from the bottom.
    std::optional<Color> sampleColor(float u, float v) const;
    void dumpFields(nlohmann::json& out) const override;

private:
    mutable ArtHandle art_;
};

} // namespace hx
