#pragma once
#include <vector>

#include "core/BallColor.h"
#include "platform/GameObject.h"
#include "platform/view/SpriteRenderer.h"

// Holds a ball's colour, shows the matching sprite and tags the ball with the colour's name.
class ColorBallScript : public hx::ComponentOf<ColorBallScript, hx::Behaviour> {
public:
    static constexpr int PlaceholderFrame = 11;

    std::vector<hx::Sprite> sprites; // "ball_" + colour name for each colour; element 11 the placeholder
    BallColor mainColor = BallColor::blue;

    // Colour, sprite and tag. A colour without a sprite of its name changes only mainColor.
    void SetColor(BallColor color);
    // Colour number and the sprite at that index; the tag stays.
    void SetColor(int frame);
    void SetSettings(BallColor) {} // no per-colour settings
    // A random colour among the colours in play (none in play: nothing changes).
    void ChangeRandomColor();

    void update() override; // the fall-out rule
    void dumpFields(nlohmann::json& out) const override;
};
