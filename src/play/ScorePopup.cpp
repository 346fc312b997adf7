/*
 * Ages the popup each frame and scales the alpha start() read from its text, so text that began
 * translucent fades in proportion.
 */
#include "play/ScorePopup.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/anim/TextMesh.h"

void ScorePopup::start() {
    if (auto* text = gameObject().getComponentInChildren<hx::TextMesh>(true)) startAlpha_ = text->color.a;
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
