#pragma once
#include <optional>
#include <string_view>

// Small text helpers of the level readers.
namespace LevelText {

// A decimal 32-bit integer: optional sign, digits, white space allowed around it, nothing else
// ("12abc", "1.5", "" and values outside the int32 range give none).
std::optional<int> parseInt32(std::string_view text);

// The text without the white space at both ends.
std::string_view trim(std::string_view text);

// Whether the text is white space only (or empty).
bool isBlank(std::string_view text);

} // namespace LevelText
