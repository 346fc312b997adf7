#pragma once
#include <optional>
#include <string_view>

// The kind of level, read from the level file ("GM").
enum class ModeGame : int {
    Vertical = 0, // hangs from the top; clear six target stars in the top row
    Rounded = 1,  // a round cluster around a centre ball that turns when hit
    Animals = 2,  // hangs from the top; targets are counted against a total
};

namespace Modes {

// The mode with that number, or none outside 0..2.
std::optional<ModeGame> fromInt(int value);

// "Vertical", "Rounded", "Animals"; empty for a number outside the enumeration.
std::string_view name(ModeGame m);

// The goal shown to the player: "Clear the top", "Rescue the Big Cherry Monster", and no text
// for Animals (or a number outside the enumeration).
std::string_view goalText(ModeGame m);

} // namespace Modes
