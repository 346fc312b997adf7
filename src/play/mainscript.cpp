#include "play/mainscript.h"

#include "core/GameState.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "play/GamePlay.h"
#include "progress/InitScript.h"

mainscript* mainscript::Instance = nullptr;
std::map<int, BallColor> mainscript::colorsDict;
int mainscript::stage = 0;

void mainscript::awake() {
    currentLevel = hx::Prefs::getInt("OpenLevel", 1);
    colorsDict.clear();
    stage = 0;
    // A level started directly still needs the player's state.
    if (!InitScriptName::InitScript::Instance) gameObject().addComponent<InitScriptName::InitScript>();
}

void mainscript::start() {
    Instance = this;
    Score = 0;
    if (GamePlay::Instance) GamePlay::Instance->GameStatus(GameState::BlockedGame);
}

void mainscript::GetColorsInGame() { colorsDict = LevelData::colorsDict; }
