/*
 * Puts the statics back by assignment or their owners' reset calls, the process-wide reset
 * building on the per-level one.
 */
#include "play/LevelState.h"

#include "balls/bonus.h"
#include "board/Grid.h"
#include "level/LevelData.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/TextAssets.h"
#include "play/DrawLine.h"
#include "play/mainscript.h"
#include "progress/GameSeams.h"
#include "progress/InitScript.h"

namespace LevelState {

void ResetForNewLevel() {
    LevelData::ResetStatics(); // the level's bonuses off too, until its file turns them on
    bonus::seedRandom(hx::Random::shared());
    mainscript::Score(0);
    mainscript::stage = 1;
    mainscript::doubleScore = 1;
    // Left true, this would keep DrawLine::update from following the finger in the next level.
    mainscript::StopControl = false;
    mainscript::lastBall = {};
    mainscript::colorsDict.clear();
    mainscript::ElectricBoost = false;
    Grid::waitForAnim = false;
    // All three stops become zero; DrawLine::start sets them from its own position before laying
    // out dots.
    DrawLine::waypoints = {};
}

void ResetProcess() {
    ResetForNewLevel();
    InitScriptName::InitScript::ResetStatics();
    hx::Input::reset();
    // While this is off, GamePlay::update skips its win and lose keys.
    hx::Input::setDevKeysAllowed(false);
    hx::TextAssets::clearOverrides();
    GameSeams::resetToDefaults();
}

} // namespace LevelState
