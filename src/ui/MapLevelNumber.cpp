/*
 * Writes the number in the parent button's name into a world text and shifts the text sideways to
 * look centred. start does this once; update only recolours the text while the lock is active.
 */
#include "ui/MapLevelNumber.h"

#include <charconv>
#include <string>

#include "platform/anim/TextMesh.h"

int MapLevelNumber::NumberFromName(std::string_view name) {
    std::string digits(name);
    for (auto at = digits.find("Level"); at != std::string::npos; at = digits.find("Level")) digits.erase(at, 5);
    int n = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // What is left must be a number to its very end: "Level12" gives 12, while "Level12b" and a
    // bare "Level" give 0.
    return ec == std::errc{} && p == digits.data() + digits.size() ? n : 0;
}

float MapLevelNumber::NudgeFor(int number) {
    float dx = 0;
    // The shifts add up: 10 moves by -0.1, 1 by 0.05, and 11 gets both, which makes -0.05.
    if (number >= 10) dx -= 0.1f;
    if (number == 1 || number == 11) dx += 0.05f;
    return dx;
}

void MapLevelNumber::start() {
    auto* label = gameObject().getComponent<hx::TextMesh>();
    if (!label) return;
    label->sortingLayer = kSortingLayer;
    label->sortingOrder = kSortingOrder;
    hx::GameObject* button = gameObject().parent();
    const int number = button ? NumberFromName(button->name()) : 0;
    label->text = std::to_string(number);
    hx::Vec3 p = gameObject().localPosition();
    // The nudge is added to the laid-out position, so running this twice would shift the label
    // twice.
    p.x += NudgeFor(number);
    gameObject().setLocalPosition(p);
}

void MapLevelNumber::update() {
    hx::GameObject* button = gameObject().parent();
    hx::GameObject* lock = button ? button->findChild("Lock") : nullptr;
    if (lock && lock->activeSelf())
        if (auto* label = gameObject().getComponent<hx::TextMesh>())
            label->color = {126.f / 255.f, 67.f / 255.f, 42.f / 255.f, 1};
}
