#include "core/BallColor.h"

#include <array>

namespace BallColors {

namespace {

constexpr std::array<std::string_view, 8> kNames = {
    "", "blue", "green", "red", "violet", "yellow", "random", "centerball",
};

} // namespace

std::optional<BallColor> fromInt(int value) {
    if (!isValid(value)) return std::nullopt;
    return BallColor(value);
}

std::string_view name(BallColor c) {
    const int v = int(c);
    return isValid(v) ? kNames[std::size_t(v)] : std::string_view();
}

std::optional<BallColor> fromTag(std::string_view tag) {
    // Asked of every field ball every frame: the length and first letter turn most names away
    // before any text is compared.
    if (tag.empty()) return std::nullopt;
    for (int v = 1; v <= 7; ++v) {
        const std::string_view n = kNames[std::size_t(v)];
        if (n.size() == tag.size() && n.front() == tag.front() && n == tag) return BallColor(v);
    }
    return std::nullopt;
}

bool countsAsColorInPlay(std::string_view tag) {
    const auto c = fromTag(tag);
    return c && isPlayable(*c);
}

std::string spriteName(BallColor c) {
    const std::string_view n = name(c);
    if (n.empty()) return {};
    return "ball_" + std::string(n);
}

} // namespace BallColors
