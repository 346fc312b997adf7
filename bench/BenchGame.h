#pragma once
// What the whole-game benchmarks share: a clean slate of the game's statics between runs.
#include "board/Grid.h"
#include "board/creatorBall.h"
#include "core/GameState.h"
#include "level/LevelData.h"
#include "platform/Input.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "progress/InitScript.h"

namespace bench {

inline void resetStatics() {
    LevelData::ResetStatics();
    InitScriptName::InitScript::ResetStatics();
    hx::Input::reset();
    Grid::waitForAnim = false;
    mainscript::colorsDict.clear();
    creatorBall::Instance = nullptr;
    GamePlay::Instance = nullptr;
    mainscript::Instance = nullptr;
}

inline GameState gameState() { return GamePlay::Instance ? GamePlay::Instance->GameStatus() : GameState::BlockedGame; }

} // namespace bench
