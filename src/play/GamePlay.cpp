#include "play/GamePlay.h"

#include <algorithm>
#include <string>
#include <vector>

#include "balls/ball.h"
#include "board/Grid.h"
#include "core/ModeGame.h"
#include "core/ObjectNames.h"
#include "core/SoundBase.h"
#include "core/Tags.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "play/mainscript.h"
#include "progress/InitScript.h"
#include "progress/PlayerKeys.h"

GamePlay* GamePlay::Instance = nullptr;

namespace {

// Null when the scene has no canvas, in which case showCanvasChild does nothing.
hx::GameObject* canvasChild(hx::Engine& e, std::string_view name) {
    hx::GameObject* canvas = e.find(ObjectNames::Canvas);
    return canvas ? canvas->findChild(name) : nullptr;
}

void showCanvasChild(hx::Engine& e, std::string_view name, bool shown) {
    if (auto* o = canvasChild(e, name)) o->setActive(shown);
}

void playEffect(std::string_view clip) {
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShot(clip);
}

void fall(hx::GameObject& o) {
    if (auto* b = o.getComponent<ball>()) b->StartFall();
}

} // namespace

void GamePlay::awake() {
    Instance = this;
}

void GamePlay::onDisable() {
    if (winOpen_) storeWin(false);
}

void GamePlay::onDestroy() {
    if (winOpen_) storeWin(false);
    // The next level scene sets its own; a handle to a torn-down scene must not be followed.
    if (Instance == this) Instance = nullptr;
}

void GamePlay::record(GameState value) {
    // Setting the same state again adds no event.
    if (value != gameStatus)
        gameObject().engine().events().add("state", {{"state", GameStates::name(value)}, {"value", int(value)}});
    gameStatus = value;
}

void GamePlay::GameStatusDirect(GameState value) {
    record(value);
}

// Effects depend on the state being left, so the old value is compared first and the new one
// recorded last.
void GamePlay::GameStatus(GameState value) {
    const GameState current = gameStatus;
    if (value != current) {
        switch (value) {
        case GameState::GameOver:
            startRoutine(losing());
            break;
        case GameState::Win:
            // winStarted is not reset here, so leaving Win and coming back cannot run the
            // sequence, and its rewards, twice.
            if (!winStarted) startRoutine(winning());
            break;
        case GameState::WaitAfterClose:
            // An earlier wait may still be pending if the state moved on before it ended; left
            // running, it would bring Playing back too soon.
            stopRoutine(waitRoutine_);
            waitRoutine_ = startRoutine(waitAfterClose());
            break;
        case GameState::PreTutorial:
            // Play already under way is not covered by the pre-tutorial panel.
            if (current != GameState::Playing) ShowPreTutorial();
            break;
        default:
            break;
        }
    } else if (value == GameState::WaitAfterClose) {
        // Another close while waiting: play resumes a full second after the last one.
        stopRoutine(waitRoutine_);
        waitRoutine_ = startRoutine(waitAfterClose());
    }
    record(value);
}

void GamePlay::ShowPreTutorial() {
    showCanvasChild(gameObject().engine(), ObjectNames::PreTutorial, true);
}

hx::Routine GamePlay::waitAfterClose() {
    co_await hx::WaitSeconds{1};
    GameStatus(GameState::Playing);
}

// LimitAmount is tested after the 1.5 second wait, so moves added during the message suppress the
// offer.
hx::Routine GamePlay::losing() {
    hx::Engine& e = gameObject().engine();
    if (SoundBase::Instance) playEffect(SoundBase::Instance->OutOfMoves);
    showCanvasChild(e, ObjectNames::OutOfMoves, true);
    co_await hx::WaitSeconds{1.5f};
    showCanvasChild(e, ObjectNames::OutOfMoves, false);
    // The offer of more moves for gems (only when the moves really ran out).
    if (LevelData::LimitAmount <= 0) showCanvasChild(e, ObjectNames::MenuPreGameOver, true);
    co_await hx::WaitSeconds{0.1f};
}

// The result of the won level goes to the store in one transaction the moment the level is won: its
// stars, best score, the gems for new stars and the life given back. The winning sequence may raise
// the score (the pots pay for the falling field), so its end, or a level left before then, stores the
// higher result again, once more in one transaction; the dialog only shows what is stored.
void GamePlay::storeWin(bool atTheWin) {
    mainscript* controller = mainscript::Instance;
    if (atTheWin) {
        if (!controller) return; // no level to store the result of
        winLevel_ = controller->currentLevel;
        winOpen_ = true;
    }
    if (controller) winStars_ = std::max(winStars_, controller->stars);
    // The life spent on starting the level comes back through the player's state, when there is one.
    const bool lifeBack = atTheWin && InitScriptName::InitScript::Instance.get();
    gemsEarned += InitScriptName::InitScript::StoreWin(winLevel_, winStars_, mainscript::Score(), lifeBack);
}

hx::Routine GamePlay::winning() {
    hx::Engine& e = gameObject().engine();
    winStarted = true;
    storeWin(true);
    showCanvasChild(e, ObjectNames::LevelCleared, true);
    if (auto* music = e.find(ObjectNames::Music)) music->setActive(false);
    if (SoundBase::Instance) playEffect(SoundBase::Instance->winSound);
    co_await hx::WaitSeconds{1};

    if (LevelData::mode == ModeGame::Vertical) {
        co_await hx::WaitSeconds{1};
        if (auto* pots = e.find(ObjectNames::CanvasPots))
            if (auto* black = pots->findChild(ObjectNames::Black)) black->setActive(false);
        co_await hx::WaitSeconds{0.5f};
    }

    for (auto* o : e.findAllWithTag(Tags::Ball)) fall(*o);
    std::vector<hx::ObjectRef> fieldBalls;
    if (auto* balls = e.find(ObjectNames::Balls))
        for (auto* child : balls->children())
            if (child->getComponent<ball>()) fieldBalls.push_back(child->ref());
    for (auto& ref : fieldBalls)
        if (auto* o = ref.get()) fall(*o);

    // Every move left becomes one ball pushed out of the launcher, one per frame; the launcher
    // refills the slot meanwhile because new launcher balls are still made while the level is won.
    while (LevelData::LimitAmount > 0) {
        mainscript* controller = mainscript::Instance;
        hx::GameObject* slot = controller ? controller->boxCatapult.get() : nullptr;
        Grid* grid = slot ? slot->getComponent<Grid>() : nullptr;
        if (grid && grid->Busy()) {
            hx::GameObject& pushed = *grid->Busy();
            LevelData::LimitAmount -= 1;
            grid->Busy(nullptr);
            pushed.setParent(controller->Balls.get(), true);
            pushed.setTag(std::string(Tags::Ball));
            if (auto* b = pushed.getComponent<ball>()) b->PushBallAFterWin();
        }
        if (!controller) break;
        co_await hx::EndOfFrame{};
    }
    for (auto& ref : fieldBalls)
        if (auto* o = ref.get()) fall(*o);
    co_await hx::WaitSeconds{2};

    while (e.findWithTag(Tags::Ball)) co_await hx::WaitSeconds{0.1f};

    if (SoundBase::Instance) playEffect(SoundBase::Instance->aplauds);
    if (winOpen_) {
        storeWin(false);
        winOpen_ = false;
    }
    showCanvasChild(e, ObjectNames::LevelCleared, false);
    // The level-complete dialog: stars, score and the gems this win earned.
    showCanvasChild(e, ObjectNames::MenuComplete, true);
}

void GamePlay::update() {
    if (hx::Input::devKeysAllowed()) developmentKeys();
}

void GamePlay::developmentKeys() {
    using hx::Input;
    using hx::Key;
    if (Input::key(Key::W)) GameStatus(GameState::Win);
    if (Input::key(Key::L)) {
        // Must be zero for losing to offer more moves.
        LevelData::LimitAmount = 0;
        GameStatus(GameState::GameOver);
    }
    if (Input::key(Key::D))
        if (mainscript::Instance) mainscript::Instance->destroyAllballs();
    // Leaves a single move, a quick way to the end of the level.
    if (Input::key(Key::M)) LevelData::LimitAmount = 1;
}
