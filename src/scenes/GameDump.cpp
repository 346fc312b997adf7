// What a script's `dump` shows of the game: the level, the field and the player's state.
#include <cmath>
#include <unordered_map>

#include "balls/ball.h"
#include "balls/bonus.h"
#include "balls/butterfly.h"
#include "board/Grid.h"
#include "board/creatorBall.h"
#include "core/BallColor.h"
#include "core/GameState.h"
#include "core/Layers.h"
#include "core/ModeGame.h"
#include "core/ObjectNames.h"
#include "core/Tags.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/ScriptRunner.h"
#include "platform/ui/UiSystem.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "progress/InitScript.h"
#include "scenes/GameHud.h"
#include "scenes/MapScene.h"
#include "scenes/ParticlesScene.h"
#include "scenes/Scenes.h"
#include "ui/AnimationManager.h"
#include "ui/Hint.h"

namespace hexpop {

namespace {

// Rounds to three decimals for the dump. The widening to double comes first, so the float's tail
// is dropped: 2.07f is just under 2.07 as a double, times 1000 it rounds to 2070, and the division
// gives 2.07.
double rounded(float v) {
    return std::round(double(v) * 1000) / 1000;
}

// Lists the balls of the field in the order of the children of the balls' parent. The result is an
// empty array, not null, when that parent or the field's creator is absent.
nlohmann::json fieldOf(hx::Engine& e) {
    nlohmann::json field = nlohmann::json::array();
    auto* balls = e.find(ObjectNames::Balls);
    if (!balls || !creatorBall::Instance) return field;
    std::unordered_map<hx::ObjectRef, int> cellIndex;
    const auto& squares = creatorBall::Instance->squares;
    // Maps each square to its index once, so that finding a ball's cell below is a lookup and not
    // a scan of all squares for every ball.
    for (std::size_t i = 0; i < squares.size(); ++i) cellIndex[squares[i]] = int(i);
    for (auto* b : balls->children()) {
        // An object marked for destruction can still be among the children, so it is skipped here
        // and does not show up as a ball of the field.
        if (b->layer() != Layers::Ball || b->destroyPending()) continue;
        nlohmann::json j;
        // Stays -1, -1 for an object without the ball behaviour or whose `mesh` is not one of the
        // squares. Such a ball is still listed, with its colour and position.
        int row = -1, col = -1;
        if (auto* behaviour = b->getComponent<ball>())
            if (auto it = cellIndex.find(behaviour->mesh); it != cellIndex.end()) {
                // Squares are stored row by row. If there were 11 columns, index 25 would give row
                // 25 / 11 = 2 and column 25 % 11 = 3.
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

// The level's own keys are added in the level scene only, while lives and gems are added in every
// scene. "boosts" is left out altogether when there is no InitScript instance.
void addLevelFields(nlohmann::json& d) {
    hx::Engine& e = hx::Engine::current();
    if (e.sceneName() == SceneNames::Game) {
        d["level"] = mainscript::Instance ? mainscript::Instance->currentLevel : 0;
        d["mode"] = Modes::name(LevelData::mode);
        d["moves"] = LevelData::LimitAmount.get();
        nlohmann::json palette = nlohmann::json::array();
        for (auto& [key, color] : LevelData::colorsDict) palette.push_back(BallColors::name(color));
        d["palette"] = palette;
        d["stars_thresholds"] = {LevelData::star1, LevelData::star2, LevelData::star3};
        d["field"] = fieldOf(e);
        // The round field's turn (z rotation of "-Meshes", degrees, counter-clockwise positive).
        auto* meshes = e.find(ObjectNames::Meshes);
        // A missing object gives 0, the same value as a field that has not turned.
        d["field_angle"] = meshes ? rounded(meshes->rotation()) : 0.0;
    }
    d["lives"] = InitScriptName::InitScript::Lifes;
    d["gems"] = InitScriptName::InitScript::Gems;
    if (auto* init = InitScriptName::InitScript::Instance.get())
        d["boosts"] = {{"FiveBallsBoost", init->FiveBallsBoost},
                       {"ColorBallBoost", init->ColorBallBoost},
                       {"FireBallBoost", init->FireBallBoost}};
}

// The dialogs on screen now (not those closing), in drawing order: the children of "Canvas" that
// carry a dialog behaviour, and the pre-level and tutorial pages.
void addDialogFields(nlohmann::json& d) {
    // Starts as an array, so "dialogs" is present as [] even when the scene has no canvas or
    // nothing is open.
    nlohmann::json names = nlohmann::json::array();
    if (hx::GameObject* canvas = hx::Engine::current().find(ObjectNames::Canvas))
        for (hx::GameObject* child : canvas->children()) {
            const bool dialog = AnimationManager::IsDialog(*child) || child->name() == ObjectNames::PreTutorial ||
                                child->name() == "Tutorial";
            if (dialog && AnimationManager::IsOpen(*child)) names.push_back(child->name());
        }
    d["dialogs"] = std::move(names);
}

// Balls falling now: tagged "Ball" on the falling layer.
int fallingBalls(hx::Engine& e) {
    int n = 0;
    for (auto* o : e.findAllOnLayer(Layers::Falling)) n += o->tag() == Tags::Ball;
    return n;
}

// Follows the slot to its Grid and on to the object the Grid holds, and returns that object's tag,
// the same value fieldOf writes as "color". A break at any step, such as an empty slot, gives
// null.
nlohmann::json colorOfSlot(const hx::ObjectRef& slot) {
    hx::GameObject* s = slot.get();
    Grid* grid = s ? s->getComponent<Grid>() : nullptr;
    hx::GameObject* held = grid ? grid->Busy() : nullptr;
    return held ? nlohmann::json(held->tag()) : nlohmann::json(nullptr);
}

// The boost the ball to shoot carries: "color", "fire", or null.
nlohmann::json boostOf(const hx::GameObject* held) {
    auto* b = held ? held->getComponent<ball>() : nullptr;
    // An empty launcher or an object without the ball behaviour counts as 0 and falls to the
    // default, so it dumps as null just like a ball without a boost.
    switch (b ? b->boost() : 0) {
    case 1:
        return "color";
    case 2:
        return "fire";
    default:
        return nullptr;
    }
}

// The flying bonuses and butterflies on screen, in creation order. Listed in a level with bonuses,
// and in any level while one flies; a level without them dumps as it did before they existed.
void addBonusFields(nlohmann::json& d) {
    nlohmann::json flyers = nlohmann::json::array();
    for (hx::GameObject* o : hx::Engine::current().findAllOnLayer(bonus::kLayer)) {
        // The layer alone does not decide: an object on it that has neither behaviour is left out.
        if (o->destroyPending() || (!o->getComponent<bonus>() && !o->getComponent<butterfly>())) continue;
        const hx::Vec3 p = o->position();
        flyers.push_back({{"name", o->name()}, {"x", rounded(p.x)}, {"y", rounded(p.y)}});
    }
    if (LevelData::bonuses == 1 || !flyers.empty()) d["bonuses"] = std::move(flyers);
}

// `spawn liana|score|butterfly`: one now, as the level's timers would send it.
bool spawnCommand(const hx::ScriptCommand& c, std::string* error) {
    mainscript* controller = mainscript::Instance;
    if (hx::Engine::current().sceneName() != SceneNames::Game || !controller) {
        *error = "spawn needs the level scene";
        return false;
    }
    const std::string& what = c.args[0];
    // The last branch takes any other word as a butterfly, which relies on checkSpawn having let
    // through only the three known words. A new kind has to be added in both places.
    hx::GameObject* made = what == "liana"   ? controller->SpawnBonusLiana()
                           : what == "score" ? controller->SpawnBonusScore()
                                             : controller->SpawnButterFly();
    if (!made) *error = "the level scene has no template for a " + what;
    return made != nullptr;
}

// Looks at the word alone and not at the scene or the controller; those are tested by spawnCommand
// when it runs.
bool checkSpawn(const hx::ScriptCommand& c, std::string* error) {
    if (c.args[0] == "liana" || c.args[0] == "score" || c.args[0] == "butterfly") return true;
    *error = "spawn needs liana, score or butterfly, got '" + c.args[0] + "'";
    return false;
}

// Adds nothing outside the level scene. Inside it, a missing controller yields zeros, false or
// null, so these keys are present either way.
void addPlayFields(nlohmann::json& d) {
    if (hx::Engine::current().sceneName() != SceneNames::Game) return;
    d["state"] = GamePlay::Instance ? nlohmann::json(GameStates::name(GamePlay::Instance->GameStatus()))
                                    : nlohmann::json(nullptr);
    d["score"] = mainscript::Score();
    mainscript* c = mainscript::Instance;
    d["combo"] = c ? c->ComboCount() : 0;
    d["stars"] = c ? c->stars : 0;
    d["targets"] = c ? c->TargetCounter1() : 0;
    d["targets_total"] = c ? c->GoalSize() : 0;
    d["sweeping"] = c && c->destringAloneBall;
    d["falling"] = fallingBalls(hx::Engine::current());
    d["launcher"] = {{"catapult", c ? colorOfSlot(c->boxCatapult) : nlohmann::json(nullptr)},
                     {"second", c ? colorOfSlot(c->boxSecond) : nlohmann::json(nullptr)},
                     {"boost", c ? boostOf(c->catapultBall()) : nlohmann::json(nullptr)}};
    // True while at least one of the three is set, so a shot counts as under way until the last of
    // them is cleared.
    d["shot"] = c && (c->newBall || c->newBall2 || c->checkBall);
    addBonusFields(d);
}

// As the controller has it: no shot under way, a round field done turning, a ball ready to shoot.
bool gameIdle() {
    // Without a controller the answer is false, not idle.
    mainscript* c = mainscript::Instance;
    return c && c->readyToShoot();
}

// Gives null both for a child that does not exist and for one that is hidden, itself or through a
// parent, so callers can use the result as "is it on screen".
hx::GameObject* canvasChildShown(hx::Engine& e, std::string_view name) {
    hx::GameObject* canvas = e.find(ObjectNames::Canvas);
    hx::GameObject* panel = canvas ? canvas->findChild(name) : nullptr;
    return panel && panel->activeInHierarchy() ? panel : nullptr;
}

hx::GameObject* preLevelPanel(hx::Engine& e) {
    return canvasChildShown(e, ObjectNames::PreTutorial);
}

// Applies to each of playCommand's two waits separately, so the command can take up to about 60 s
// of game time. The error texts spell out "30 s" and have to change along with it.
constexpr double kPlayLimitSeconds = 30;

// `play`: waits for the pre-level panel, presses its button and waits for play to begin.
bool playCommand(hx::ScriptRunner& runner, std::string* error) {
    hx::Engine& e = runner.engine();
    if (e.sceneName() != SceneNames::Game) {
        *error = "play needs the level scene, but the scene is '" + e.sceneName() + "'";
        return false;
    }
    // Already playing (the controller has started and the panel is gone): nothing to do.
    if (mainscript::Instance && GamePlay::Status() == GameState::Playing && !preLevelPanel(e)) return true;
    // The panel may not be up yet when the command starts, so frames are run until it is shown or
    // the limit passes.
    if (!runner.advanceUntil([&e] { return preLevelPanel(e) != nullptr; }, kPlayLimitSeconds)) {
        *error = "the pre-level panel was not shown within 30 s of game time (state " +
                 std::string(GameStates::name(GamePlay::Status())) + ")";
        return false;
    }
    hx::GameObject* panel = preLevelPanel(e);
    // The button is looked up from the panel, but the click takes the full path from the canvas.
    // The two paths name the same button and must be kept in step.
    hx::GameObject* button = panel ? panel->findChild("Window/PlayButton") : nullptr;
    if (!button || !e.system<hx::UiSystem>().clickByPath("Canvas/PreTutorial/Window/PlayButton")) {
        *error = "the pre-level panel has no button to press";
        return false;
    }
    // A level that brings in something new shows its help page next; its button starts play.
    runner.advanceFrames(1);
    // The help page is optional, and the result of its click is not checked: if play does not
    // start, the wait below fails and reports the state.
    if (hx::GameObject* page = canvasChildShown(e, "Tutorial"))
        if (page->findChild("Image/PlayButton"))
            e.system<hx::UiSystem>().clickByPath("Canvas/Tutorial/Image/PlayButton");
    if (!runner.advanceUntil([] { return GamePlay::Status() == GameState::Playing; }, kPlayLimitSeconds)) {
        *error = "play did not begin within 30 s of game time after the panel was closed (state " +
                 std::string(GameStates::name(GamePlay::Status())) + ")";
        return false;
    }
    return true;
}

} // namespace

// Connects the functions above to the runner, along with the dump fields of the HUD, the hint and
// the particles and the commands of the map. The `play` handler keeps a reference to the runner,
// so the runner must outlive any call of it.
void addGameCommands(hx::ScriptRunner& runner) {
    runner.addDumpFields(addLevelFields);
    runner.addDumpFields(addPlayFields);
    runner.addDumpFields(addDialogFields);
    runner.addDumpFields(addHudFields);
    addMapCommands(runner);
    runner.addDumpFields(Hint::addDumpFields);
    runner.addDumpFields(addParticleFields);
    runner.setIdlePredicate(gameIdle);
    runner.registerCommand(
        "play", 0, 0, [&runner](const hx::ScriptCommand&, std::string* error) { return playCommand(runner, error); },
        "play");
    runner.registerCommand("spawn", 1, 1, spawnCommand, "spawn liana|score|butterfly", checkSpawn);
}

} // namespace hexpop
