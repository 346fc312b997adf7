#pragma once
#include <string_view>

// The state of the level in progress (held by GamePlay). The numbers are fixed.
enum class GameState : int {
    Playing = 0,
    Highscore = 1, // a high-score screen; kept so the numbers stay fixed, play never enters it
    GameOver = 2,
    Pause = 3, // the boost shop is open over the level
    Win = 4,
    WaitForPopup = 5,    // kept for the fixed numbers; a dialog pauses play through WaitAfterClose
    WaitAfterClose = 6,  // a dialog was just closed; play resumes after 1 s
    BlockedGame = 7,     // the level is being set up or the field is moving
    Tutorial = 8,        // kept for the fixed numbers; no level has a guided tutorial
    PreTutorial = 9,     // the pre-level panel is shown
    WaitForTarget2 = 10, // rounded level: looking for the last coloured ball; shots still accepted
};

namespace GameStates {

// The enumeration's name ("Playing", "GameOver", ...), or empty for a number outside it.
std::string_view name(GameState s);

} // namespace GameStates
