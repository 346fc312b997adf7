// What a script's `dump` shows of the game: the level, the field and the player's state.
#include <cmath>
#include <unordered_map>

#include "balls/ball.h"
#include "board/creatorBall.h"
#include "core/BallColor.h"
#include "core/Layers.h"
#include "core/ModeGame.h"
#include "core/ObjectNames.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/ScriptRunner.h"
#include "play/mainscript.h"
#include "progress/InitScript.h"
#include "scenes/Scenes.h"

namespace hexpop {

namespace {

double rounded(float v) { return std::round(double(v) * 1000) / 1000; }

nlohmann::json fieldOf(hx::Engine& e) {
    nlohmann::json field = nlohmann::json::array();
    auto* balls = e.find(ObjectNames::Balls);
    if (!balls || !creatorBall::Instance) return field;
    std::unordered_map<hx::ObjectRef, int> cellIndex;
    const auto& squares = creatorBall::Instance->squares;
    for (std::size_t i = 0; i < squares.size(); ++i) cellIndex[squares[i]] = int(i);
    for (auto* b : balls->children()) {
        if (b->layer() != Layers::Ball || b->destroyPending()) continue;
        nlohmann::json j;
        int row = -1, col = -1;
        if (auto* behaviour = b->getComponent<ball>())
            if (auto it = cellIndex.find(behaviour->mesh); it != cellIndex.end()) {
                row = it->second / creatorBall::columns;
                col = it->second % creatorBall::columns;
            }
        j["row"] = row;
        j["col"] = col;
        j["color"] = b->tag();
        hx::Vec3 p = b->position();
        j["x"] = rounded(p.x);
        j["y"] = rounded(p.y);
        field.push_back(std::move(j));
    }
    return field;
}

void addLevelFields(nlohmann::json& d) {
    hx::Engine& e = hx::Engine::current();
    if (e.sceneName() == kGameSceneName) {
        d["level"] = mainscript::Instance ? mainscript::Instance->currentLevel : 0;
        d["mode"] = Modes::name(LevelData::mode);
        d["moves"] = LevelData::LimitAmount.get();
        nlohmann::json palette = nlohmann::json::array();
        for (auto& [key, color] : LevelData::colorsDict) palette.push_back(BallColors::name(color));
        d["palette"] = palette;
        d["stars_thresholds"] = {LevelData::star1, LevelData::star2, LevelData::star3};
        d["field"] = fieldOf(e);
    }
    d["lives"] = InitScriptName::InitScript::Lifes;
    d["gems"] = InitScriptName::InitScript::Gems;
    if (auto* init = InitScriptName::InitScript::Instance.get())
        d["boosts"] = {{"FiveBallsBoost", init->FiveBallsBoost},
                       {"ColorBallBoost", init->ColorBallBoost},
                       {"FireBallBoost", init->FireBallBoost}};
}

} // namespace

void addGameCommands(hx::ScriptRunner& runner) { runner.addDumpFields(addLevelFields); }

} // namespace hexpop
