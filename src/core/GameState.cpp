/*
 * Looks up a state's name in a table indexed by the state's number.
 */
#include "core/GameState.h"

#include <array>

namespace GameStates {

std::string_view name(GameState s) {
    // Entries must follow the enumerators' numbers; an index of -1 or 11 yields an empty name.
    static constexpr std::array<std::string_view, 11> kNames = {
        "Playing",     "Highscore", "GameOver",    "Pause",          "Win", "WaitForPopup", "WaitAfterClose",
        "BlockedGame", "Tutorial",  "PreTutorial", "WaitForTarget2",
    };
    const int v = int(s);
    return v >= 0 && v < int(kNames.size()) ? kNames[std::size_t(v)] : std::string_view();
}

} // namespace GameStates
