/*
 * Works on views into the caller's characters, copying nothing: trim narrows the view, and the
 * blank test and the integer parser both begin with it.
 */
#include "level/LevelText.h"

#include <charconv>

namespace LevelText {

namespace {

constexpr bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool isBlank(std::string_view text) {
    return trim(text).empty();
}

std::optional<int> parseInt32(std::string_view text) {
    text = trim(text);
    if (text.empty()) return std::nullopt;
    // from_chars takes a minus but no plus, so "+7" goes on as "7".
    if (text.front() == '+') {
        text.remove_prefix(1);
        // "+-5" and a lone "+" are no numbers
        if (text.empty() || text.front() == '-') return std::nullopt;
    }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Overflow sets ec; "12abc" stops ptr at the 'a', short of end.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

} // namespace LevelText
