#pragma once
#include "platform/GameObject.h"

// A score popup: rises and fades out over its life (the controller destroys it after 1 s).
class ScorePopup : public hx::ComponentOf<ScorePopup, hx::Behaviour> {
public:
    float riseSpeed = 1.2f; // world units per second
    float life = 1;         // seconds until fully faded

    static constexpr float kWidest = 0.66f;  // world units: a ball's width
    static constexpr float kSmallest = 0.3f; // the text size below which the points would not read
    // The text size at which a text of this width per unit of size (and this outline) fits a ball:
    // never above `size`, never below kSmallest.
    static float fittedSize(float textWidthPerSize, float outlineWidth, float size);

    void start() override;
    void update() override;

private:
    float age_ = 0;
    float startAlpha_ = 1;
};
