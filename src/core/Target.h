#pragma once
#include <string_view>

// The goal of a level as the level map remembers it; mirrors ModeGame 0 and 1.
enum class Target : int {
    Top = 0,    // "Clear the top"
    Cherry = 1, // "Rescue the Big Cherry Monster"
};

namespace Targets {

// The goal text the map shows for a target; empty for a number outside the enumeration.
std::string_view goalText(Target t);

} // namespace Targets
