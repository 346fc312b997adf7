/*
 * Turns the score into a slider value. start() has to run before the rest: until it finds the
 * slider the setters do nothing and IsFull() is false. After that update() overwrites the value
 * every frame from the score and the third threshold, so what AddValue() or ResetBar() sets lasts
 * only until the next update().
 */
#include "ui/ProgressBarScript.h"

#include <algorithm>
#include <string_view>

#include "level/LevelData.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSlider.h"
#include "play/mainscript.h"

hx::Ref<ProgressBarScript> ProgressBarScript::Instance;

float ProgressBarScript::scoreFraction(int score, int star3) {
    return star3 > 0 ? float(score) / float(star3) : 0.f;
}

void ProgressBarScript::UpdateDisplay(float x) {
    // Only the upper end is capped: a score of 1500 with a third threshold of 1000 gives x = 1.5
    // and still shows maxWidth.
    if (slider) slider->setValue(std::min(maxWidth * x, maxWidth));
}

void ProgressBarScript::AddValue(float x) {
    // The slider's value is turned back into a fraction before x is added: at 2 of 4 with x = 0.25
    // it is 0.5 + 0.25, so the slider goes to 3.
    if (slider && maxWidth != 0) UpdateDisplay(slider->value() * 100 / maxWidth / 100 + x);
}

bool ProgressBarScript::IsFull() {
    if (!slider || slider->value() < maxWidth) return false;
    ResetBar();
    return true;
}

float ProgressBarScript::fraction() const {
    return slider && maxWidth > 0 ? std::clamp(slider->value() / maxWidth, 0.f, 1.f) : 0.f;
}

// Each marker sits at its threshold's share of the third one, whole percents, measured from the bar's
// left end; the third threshold is the bar's end and needs no marker.
void ProgressBarScript::PrepareStars() {
    auto* rect = gameObject().getComponent<hx::UiRect>();
    const float w = rect ? rect->size().x : 0.f;
    const int star3 = LevelData::star3;
    auto place = [&](std::string_view name, int threshold) {
        hx::GameObject* star = gameObject().findChild(name);
        if (!star) return;
        // The product is widened so that a large threshold times 100 cannot overflow an int, and
        // the division drops the remainder: 333 of 1000 is 33 percent. On a bar 200 wide, 25
        // percent lands at 50 - 100 = -50, as x counts from the middle.
        const long long percent = star3 != 0 ? (long long)threshold * 100 / star3 : 0;
        const hx::Vec3 p = star->localPosition();
        star->setLocalPosition({w * float(percent) / 100 - w / 2, p.y, 0});
    };
    place("Star1", LevelData::star1);
    place("Star2", LevelData::star2);
}

void ProgressBarScript::start() {
    Instance = this;
    slider = gameObject().getComponent<hx::UiSlider>();
    // Must be read before UpdateDisplay(0) below, which overwrites the laid-out value.
    maxWidth = slider ? slider->value() : 1;
    UpdateDisplay(0);
    PrepareStars();
}

void ProgressBarScript::update() {
    UpdateDisplay(scoreFraction(mainscript::Score(), LevelData::star3));
}
