/*
 * Fills a slider with the level's score as a share of the third star threshold and sets star
 * markers along it. start() reads the full width from the slider, empties the bar, places the
 * markers and then spreads their drawings, which needs the markers' final positions. From then on
 * update() sets the bar from the score, so a value set through AddValue() or ResetBar() lasts
 * until the next update().
 */
#include "ui/ProgressBarScript.h"

#include <algorithm>
#include <string_view>

#include "level/LevelData.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSlider.h"
#include "play/mainscript.h"

hx::Ref<ProgressBarScript> ProgressBarScript::Instance;

// The casts keep the division from truncating: 1500 of 6000 gives 0.25. A score past the threshold
// gives more than 1, which UpdateDisplay() caps.
float ProgressBarScript::scoreFraction(int score, int star3) {
    return star3 > 0 ? float(score) / float(star3) : 0.f;
}

void ProgressBarScript::UpdateDisplay(float x) {
    if (slider) slider->setValue(std::min(maxWidth * x, maxWidth));
}

void ProgressBarScript::AddValue(float x) {
    // The slider value is turned back into a fraction before x is added: 50 of 200 plus 0.25 gives
    // 0.5, so the bar goes to 100.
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
        // Widened so that threshold * 100 cannot overflow an int. Thresholds 1000 and 3000 give
        // 33, and on a bar 400 wide x is 132 - 200 = -68.
        const long long percent = star3 != 0 ? (long long)threshold * 100 / star3 : 0;
        const hx::Vec3 p = star->localPosition();
        star->setLocalPosition({w * float(percent) / 100 - w / 2, p.y, 0});
    };
    place("Star1", LevelData::star1);
    place("Star2", LevelData::star2);
}

void ProgressBarScript::spreadMarks(float barW, const float at[3], float drawn[3]) {
    const float lo = -barW / 2 + kMarkSize / 2, hi = barW / 2 - kMarkSize / 2;
    const float apart = kMarkSize * 0.9f; // the points of two stars may touch, their bodies not
    // The inner max keeps the bounds in order on a bar narrower than one mark, as std::clamp
    // requires.
    for (int i = 0; i < 3; ++i) drawn[i] = std::clamp(at[i], lo, std::max(lo, hi));
    // From the right end leftwards, then back if the first was pushed off the left end.
    for (int i = 1; i >= 0; --i) drawn[i] = std::min(drawn[i], drawn[i + 1] - apart);
    drawn[0] = std::max(drawn[0], lo);
    // Width 200 and marks at -90, -80, 100 end at -87, -63.6, 87. On a bar too narrow for three,
    // the spacing wins and the last star may pass the right end.
    for (int i = 1; i < 3; ++i) drawn[i] = std::max(drawn[i], drawn[i - 1] + apart);
}

void ProgressBarScript::SpreadMarks() {
    auto* rect = gameObject().getComponent<hx::UiRect>();
    if (!rect) return;
    hx::GameObject* markers[3] = {gameObject().findChild("Star1"), gameObject().findChild("Star2"),
                                  gameObject().findChild("Star3")};
    float at[3], drawn[3];
    for (int i = 0; i < 3; ++i) {
        if (!markers[i]) return;
        at[i] = markers[i]->localPosition().x;
    }
    spreadMarks(rect->size().x, at, drawn);
    for (int i = 0; i < 3; ++i)
        for (const char* part : {"Mark", "Reached"})
            if (hx::GameObject* o = markers[i]->findChild(part)) {
                const hx::Vec3 p = o->localPosition();
                // The parts are children of the marker, so they take the offset from it and not
                // the bar's x.
                o->setLocalPosition({drawn[i] - at[i], p.y, p.z});
            }
}

void ProgressBarScript::start() {
    Instance = this;
    slider = gameObject().getComponent<hx::UiSlider>();
    // Must be read before UpdateDisplay(0) overwrites the value, or a full bar would count as
    // zero.
    maxWidth = slider ? slider->value() : 1;
    UpdateDisplay(0);
    PrepareStars();
    SpreadMarks();
}

void ProgressBarScript::update() {
    UpdateDisplay(scoreFraction(mainscript::Score(), LevelData::star3));
}
