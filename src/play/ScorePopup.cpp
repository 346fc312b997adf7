#include "play/ScorePopup.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/anim/TextMesh.h"
#include "platform/render/TextMeasure.h"

float ScorePopup::fittedSize(float textWidthPerSize, float outlineWidth, float size) {
    if (textWidthPerSize <= 0) return size;
    const float fits = (kWidest - 2 * outlineWidth) / textWidthPerSize;
    return std::clamp(fits, std::min(kSmallest, size), size);
}

void ScorePopup::start() {
    auto* text = gameObject().getComponentInChildren<hx::TextMesh>(true);
    if (!text) return;
    startAlpha_ = text->color.a;
    // The points shrink to the width of the ball they rose from; a long number stops at a size that
    // still reads.
    constexpr float kProbe = 100; // pixels: the measure's ratio of width to size
    const float perSize = hx::measureText(text->text, kProbe, text->bold).x / kProbe;
    text->size = fittedSize(perSize, text->outlineWidth, text->size);
}

void ScorePopup::update() {
    hx::GameObject& o = gameObject();
    float dt = o.engine().deltaTime();
    age_ += dt;
    o.translate({0, riseSpeed * dt, 0});
    // Fully visible for the first half of its life, then fading to nothing.
    float fade = life > 0 ? std::clamp((life - age_) / (life * 0.5f), 0.f, 1.f) : 0.f;
    // With life 1, age 0.75 gives a fade of 0.5.
    if (auto* text = o.getComponentInChildren<hx::TextMesh>(true)) {
        text->color.a = startAlpha_ * fade;
        // The outline is only ever lowered, so it never outlasts the text.
        text->outline.a = std::min(text->outline.a, text->color.a);
    }
}
