/*
 * Centres two labels as one line by measuring their texts and moving their boxes. update() runs
 * each frame but lays out again only when a text changes, so a new gap, centre, font size or box
 * width alone moves nothing.
 */
#include "ui/TitlePair.h"

#include "platform/render/TextMeasure.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

void TitlePair::layout(float firstText, float secondText, float firstBox, float secondBox, float gap, float centreX,
                       float& firstAt, float& secondAt) {
    const float left = centreX - (firstText + gap + secondText) / 2;
    const float firstRight = left + firstText;
    // Texts 100 and 30 wide with gap 10 around 0 start at -70 and meet at 30; boxes 200 and 100
    // wide then centre at -70 and 90.
    firstAt = firstRight - firstBox / 2;
    secondAt = firstRight + gap + secondBox / 2;
}

void TitlePair::update() {
    hx::GameObject* a = first.get();
    hx::GameObject* b = second.get();
    if (!a || !b) return;
    auto* ta = a->getComponent<hx::UiText>();
    auto* tb = b->getComponent<hx::UiText>();
    auto* ra = a->getComponent<hx::UiRect>();
    auto* rb = b->getComponent<hx::UiRect>();
    if (!ta || !tb || !ra || !rb) return;
    const std::string key = ta->text + '\n' + tb->text;
    if (laidOut_ && key == laidOutFor_) return;
    laidOutFor_ = key;
    laidOut_ = true;
    // Measured at the labels' own size in the canvas's units; the outline adds the same to both sides.
    const float wa = ta->text.empty() ? 0 : hx::measureText(ta->text, ta->fontSize, ta->bold).x;
    const float wb = tb->text.empty() ? 0 : hx::measureText(tb->text, tb->fontSize, tb->bold).x;
    float xa = 0, xb = 0;
    // An empty second text drops the gap too, so the first stands centred alone.
    layout(wa, wb, ra->sizeDelta.x, rb->sizeDelta.x, wb > 0 ? gap : 0, centreX, xa, xb);
    ra->setAnchoredPosition({xa, ra->anchoredPosition().y});
    rb->setAnchoredPosition({xb, rb->anchoredPosition().y});
}
