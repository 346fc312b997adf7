#pragma once
// What the whole-game benchmarks share: a clean slate of the game's statics between runs.
#include <string>

#include "board/Grid.h"
#include "board/creatorBall.h"
#include "core/GameState.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "progress/InitScript.h"

namespace bench {

// An animals level in which every one of the 770 cells holds a ball of one of five colours.
inline std::string fullLevel() {
    std::string out = "<?xml version=\"1.0\"?>\n<map width=\"11\" height=\"70\">\n <properties>\n"
                      "  <property name=\"GM\" value=\"2\"/>\n  <property name=\"LMT\" value=\"40\"/>\n"
                      "  <property name=\"COLORS\" value=\"5\"/>\n </properties>\n <layer><data>\n";
    for (int i = 0; i < LevelData::cellCount; ++i) {
        const int row = i / LevelData::columns;
        out += "<tile gid=\"" + std::to_string(1 + (i * 7 + row) % 5) + "\"/>";
    }
    return out + "\n </data></layer>\n</map>\n";
}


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

// Builds the level scene and runs it until the pre-level panel; false when it never gets there.
inline bool startLevel(hx::Engine& engine) {
    if (!engine.loadSceneNow("game")) return false;
    for (int i = 0; i < 900 && (!GamePlay::Instance || GamePlay::Instance->GameStatus() != GameState::PreTutorial); ++i)
        engine.frame(1.f / 60);
    return GamePlay::Instance && GamePlay::Instance->GameStatus() == GameState::PreTutorial;
}

inline GameState gameState() { return GamePlay::Instance ? GamePlay::Instance->GameStatus() : GameState::BlockedGame; }

} // namespace bench
