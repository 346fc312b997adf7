/*
 * Rewrites an overlong label each frame; text already broken comes back unchanged, so repeating is
 * harmless.
 */
#include "ui/LineBreak.h"

#include <algorithm>

#include "platform/ui/UiText.h"

std::string LineBreak::twoLines(std::string text, std::size_t maxChars) {
    if (text.size() <= maxChars || text.find('\n') != std::string::npos) return text;
    std::size_t best = std::string::npos;
    // Picks the space whose longer side is shortest: in "ab cd efgh" index 2 scores 8 and index 5
    // scores 5, so 5 wins.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == ' ' &&
            (best == std::string::npos || std::max(i, text.size() - i) < std::max(best, text.size() - best)))
            best = i;
    if (best != std::string::npos) text[best] = '\n';
    return text;
}

void LineBreak::update() {
    auto* label = gameObject().getComponent<hx::UiText>();
    if (!label) return;
    std::string broken = twoLines(label->text, maxChars);
    if (broken != label->text) label->text = std::move(broken);
}
