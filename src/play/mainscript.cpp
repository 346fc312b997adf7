/*
 * Runs one level from scene start to win or loss. Scene start finds the builder and the ball
 * container, starts two routines and leaves the level blocked. From then on the frame loop waits
 * for a ball to appear in checkBall, resolves it into a burst, a spent move and a sweep, and sets
 * dropDownTime when a refresh of the field is due. Later steps of the same frame read what earlier
 * ones changed: the counters, the score and the move limit decide the end of the level and the
 * stars. Beside the loop, the colour routine keeps colorsDict in step with the field and recolours
 * the launcher ball from it.
 */
#include "play/mainscript.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "balls/ColorBallScript.h"
#include "balls/ball.h"
#include "balls/bouncer.h"
#include "board/Grid.h"
#include "board/creatorBall.h"
#include "core/FieldRules.h"
#include "core/GameState.h"
#include "core/Layers.h"
#include "core/ModeGame.h"
#include "core/ObjectNames.h"
#include "core/SoundBase.h"
#include "core/Tags.h"
#include "level/LevelData.h"
#include "platform/Assert.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/anim/TextMesh.h"
#include "platform/physics/Physics2D.h"
#include "platform/sound/AudioSource.h"
#include "play/GamePlay.h"
#include "play/LevelState.h"
#include "progress/GameSeams.h"
#include "progress/InitScript.h"
#include "progress/PlayerKeys.h"

mainscript* mainscript::Instance = nullptr;
int mainscript::stage = 1;
bool mainscript::StopControl = false;
hx::Vec3 mainscript::lastBall;
int mainscript::doubleScore = 1;
std::map<int, BallColor> mainscript::colorsDict;
int mainscript::score = 0;

namespace {

void setGameState(GameState s) {
    if (GamePlay::Instance) GamePlay::Instance->GameStatus(s);
}

// WaitForTarget2 counts as play, so a ball that comes to rest during that wait is still resolved.
bool inPlay(GameState s) {
    return s == GameState::Playing || s == GameState::WaitForTarget2;
}

void setShown(const hx::ObjectRef& ref, bool shown) {
    if (auto* o = ref.get()) o->setActive(shown);
}

} // namespace

// --- scene start ---------------------------------------------------------------------------------

void mainscript::awake() {
    hx::Engine& e = gameObject().engine();
    if (!InitScriptName::InitScript::Instance) gameObject().addComponent<InitScriptName::InitScript>();
    currentLevel = hx::Prefs::getInt(PlayerKeys::OpenLevel, 1);
    LevelState::ResetForNewLevel();
    animTable.clear();

    InitScriptName::InitScript::applyVolumes(e);

    if (auto* creator = e.find(ObjectNames::Creator)) creatorBallRef = creator->getComponent<creatorBall>();
    if (!Balls)
        if (auto* balls = e.find(ObjectNames::Balls)) Balls = balls->ref();

    startRoutine(aimingHint());
    startRoutine(colorRoutine());

    // A colour or fire boost the player spends goes to this level's launcher ball.
    GameSeams::applyBoostToCatapultBall = [](int boostType) {
        // Instance is looked up when the boost is spent rather than captured here, so a call after
        // this controller is gone does nothing.
        if (mainscript::Instance) mainscript::Instance->ApplyBoost(boostType);
    };
    setShown(ElectricLiana, ElectricBoost);
}

void mainscript::start() {
    // Instance is set here and not in awake, so code running during the awake phase cannot yet
    // reach this controller through it.
    Instance = this;
    Score(0);
    if (hx::Prefs::getInt(PlayerKeys::noSound, 0) == 1) noSound = true;
    if (GamePlay::Instance) GamePlay::Instance->GameStatusDirect(GameState::BlockedGame);
}

void mainscript::onDestroy() {
    // The test keeps a newer controller in place if it has taken over Instance before this one is
    // destroyed.
    if (Instance == this) Instance = nullptr;
}

// The hint gets a single chance: the state is looked at once, 30 s after the start, and if it is
// not Playing at that moment the arrows stay hidden for the rest of the level.
hx::Routine mainscript::aimingHint() {
    co_await hx::WaitSeconds{30};
    if (GamePlay::Status() == GameState::Playing) setShown(arrows, true);
    co_await hx::WaitSeconds{3};
    setShown(arrows, false);
}

hx::Routine mainscript::colorRoutine() {
    for (;;) {
        GetColorsInGame();
        co_await hx::EndOfFrame{};
        // From the second round on, this uses the colours listed at the end of the frame before;
        // the loop then lists the field again straight away.
        SetColorsForNewBall();
    }
}

// --- the frame loop ------------------------------------------------------------------------------

void mainscript::update() {
    hx::Engine& e = gameObject().engine();
    if (auto* own = gameObject().getComponent<hx::AudioSource>()) own->setVolume(noSound ? 0.f : 0.5f);
    if (hx::Input::backPressed()) e.quit();

    if (hx::Input::devKeysAllowed()) developmentKeys();
    givePendingBoost();
    if (!totalTargetsTaken_) takeTotalTargets();
    if (!bonusSpawnersStarted_) startBonusSpawners();
    // In any other state the ball stays in checkBall and is resolved once play resumes. This comes
    // before the end check below, which therefore sees the move already spent.
    if (checkBall && inPlay(GamePlay::Status())) resolveShot();

    const float now = float(e.time());
    // The arcade field drops a row every 10 s of game time, and only while Playing. With
    // ArcadedropDownTime still at its initial 0, the first drop comes as soon as play begins. The
    // balls are bound to their cells again 0.2 s later, through dropDownTime.
    if (arcadeMode && now > ArcadedropDownTime && GamePlay::Status() == GameState::Playing) {
        bounceCounter = 0;
        ArcadedropDownTime = now + 10;
        dropDownTime = now + 0.2f;
        dropingDown = true;
        CheckLosing();
        dropDown();
    }

    if (dropDownTime != 0 && now > dropDownTime) {
        CheckLosing();
        // Going back to 0 makes the refresh run once. A miss resolved at 12.0 s sets 12.5, and the
        // first frame after that starts the rebinding.
        dropDownTime = 0;
        startRoutine(getBallsForMesh());
    }

    checkEndOfLevel();
    updateStars();
}

void mainscript::resolveShot() {
    hx::Engine& e = gameObject().engine();
    hx::GameObject* shot = checkBall.get();
    // The colour check comes first, because the group size and counters read below are meant to be
    // those of this shot.
    if (auto* b = shot ? shot->getComponent<ball>() : nullptr) b->checkNearestColor();
    e.events().add("shot",
                   {{"group", countOfPreparedToDestroy}, {"bounceCounter", bounceCounter}, {"combo", _ComboCount}});
    if (FieldRules::bursts(countOfPreparedToDestroy)) e.events().add("burst", {{"size", countOfPreparedToDestroy}});

    HX_ASSERT(LevelData::LimitAmount >= 1, "a shot is taken only while a move is left");
    // A resolved shot costs one move whether it burst anything or not.
    LevelData::LimitAmount -= 1;
    // Emptied so that the next frame does not resolve the same ball, and spend a move, again.
    checkBall = {};
    destroyAloneBall();

    // In arcade mode the timer refreshes the field, so misses do not.
    if (arcadeMode) return;
    // With the limit at 1 (stage 1), a bounceCounter of 0 goes on to the sweep flag, while 1
    // resets the count and schedules a refresh in half a second. At stages 3 to 8 it takes a count
    // of 2.
    if (bounceCounter < missLimit()) {
        if (!destringAloneBall && !dropingDown) destringAloneBall = true;
    } else {
        bounceCounter = 0;
        dropDownTime = float(e.time()) + 0.5f;
    }
}

// At most one rule applies per call, and the wins are tested first, so in the vertical and animals
// modes a last move that reaches the goal wins. Every rule asks for Playing or WaitForTarget2, so
// none fires again once the state has moved on to Win or GameOver. Running out of moves also waits
// for newBall to be empty, which lets the last shot's sweep finish and its targets count.
// TotalTargets must be above 0, or an animals level without a count would be won at once, 0 being
// enough for 0.
void mainscript::checkEndOfLevel() {
    const GameState s = GamePlay::Status();
    const char* rule = nullptr;
    GameState next = s;
    if (LevelData::mode == ModeGame::Vertical && TargetCounter >= 6 && s == GameState::Playing) {
        rule = "top cleared", next = GameState::Win;
    } else if (LevelData::mode == ModeGame::Rounded && TargetCounter >= 1 && s == GameState::WaitForTarget2) {
        rule = "rescued", next = GameState::Win;
    } else if (LevelData::mode == ModeGame::Animals && TotalTargets > 0 && TargetCounter >= TotalTargets &&
               s == GameState::Playing) {
        // Every animal freed wins: without this an animal level could only end by running out of moves.
        rule = "all targets", next = GameState::Win;
    } else if (LevelData::LimitAmount <= 0 && s == GameState::Playing && !newBall) {
        rule = "out of moves", next = GameState::GameOver;
    }
    if (!rule) return;
    gameObject().engine().events().add("level_end", {{"won", next == GameState::Win}, {"rule", rule}});
    setGameState(next);
}

// --- targets -------------------------------------------------------------------------------------

void mainscript::TargetCounter1(int value) {
    // The value is the new total, not an amount to add.
    TargetCounter = value;
    gameObject().engine().events().add("target", {{"count", value}});
}

// The 6 and the 1 repeat the limits tested in checkEndOfLevel, so the two must change together.
int mainscript::GoalSize() const {
    switch (LevelData::mode) {
    case ModeGame::Vertical:
        return 6;
    case ModeGame::Rounded:
        return 1;
    default:
        return TotalTargets;
    }
}

// Taken on the first frame, when the board builder has laid out the level's balls.
void mainscript::takeTotalTargets() {
    // Set before the early returns, so the count is attempted once only. A total given by the
    // scene is kept; if Balls is unset the total stays 0 and the animals win cannot happen.
    totalTargetsTaken_ = true;
    if (LevelData::mode != ModeGame::Animals || TotalTargets > 0) return;
    hx::GameObject* balls = Balls.get();
    if (!balls) return;
    int targets = 0;
    for (auto* child : balls->children())
        if (auto* b = child->getComponent<ball>(); b && b->isTarget) ++targets;
    TotalTargets = targets;
}

void mainscript::updateStars() {
    // The score bar of the display follows the score and the third threshold on its own.
    if (score >= LevelData::star1 && stars < 1) stars = 1;
    // Separate tests rather than a chain let one large gain pass several thresholds: with 1000,
    // 2000 and 3000, a score going from 900 to 3100 takes stars from 0 to 3 in one call. Stars are
    // never taken back here.
    if (score >= LevelData::star2 && stars < 2) stars = 2;
    if (score >= LevelData::star3 && stars < 3) stars = 3;
    const int thresholds[] = {LevelData::star1, LevelData::star2, LevelData::star3};
    for (std::size_t i = 0; i < starsObject.size() && i < 3; ++i)
        if (score >= thresholds[i]) setShown(starsObject[i], true);
}

// --- score and combo -----------------------------------------------------------------------------

void mainscript::PopupScore(int value, hx::Vec3 pos) {
    // Points are only ever added: within a level the score never falls (it is set back to 0 only when
    // a level starts).
    HX_ASSERT(value >= 0, "points are added, never taken away");
    // The points count even when there is no popup template to show them.
    score += value;
    hx::Engine& e = gameObject().engine();
    e.events().add("popup", {{"value", value}});
    hx::GameObject* tmpl = popupScore.get();
    if (!tmpl) return;
    hx::GameObject& popup = e.instantiate(*tmpl, pos);
    popup.setRotation(0);
    if (auto* text = popup.getComponentInChildren<hx::TextMesh>(true)) text->text = std::to_string(value);
    if (auto* layer = e.find(ObjectNames::CanvasScore)) popup.setParent(layer, true);
    popup.setLocalScale({1, 1, 1});
    e.destroy(popup, 1);
}

// A value below 1 ends the combo: spiders leave, the fire goes out and the multiplier returns to
// 1. Otherwise the sound index is the value less one, capped at 5: a combo of 3 plays sound 2, and
// a combo of 9 plays sound 5 and then sound 6 as well. From 6 on the multiplier is 2, and it stays
// so until the combo ends.
void mainscript::ComboCount(int value) {
    _ComboCount = value;
    if (value < 1) {
        DestroyBugs();
        setShown(FireEffect, false);
        doubleScore = 1;
        return;
    }
    SoundBase* sounds = SoundBase::Instance;
    auto playCombo = [sounds](int index) {
        if (sounds && index < int(sounds->combo.size())) sounds->PlayOneShot(sounds->combo[std::size_t(index)]);
    };
    playCombo(std::min(value - 1, 5));
    // A spider comes where the last shot came to rest (or an old one is upgraded).
    if (creatorBall::Instance) creatorBall::Instance->CreateBug(lastBall, value);
    if (value >= 6) {
        playCombo(6);
        setShown(FireEffect, true);
        doubleScore = 2;
    }
}

void mainscript::DestroyBugs() {
    hx::Engine& e = gameObject().engine();
    // Each pass sends off one randomly drawn spider, so at most two leave. The list is gathered
    // anew for the second pass, so a spider that has already left its place is not drawn again.
    for (int pass = 0; pass < 2; ++pass) {
        hx::GameObject* places = e.find(ObjectNames::Spiders);
        if (!places) return;
        std::vector<hx::GameObject*> spiders;
        for (auto* place : places->children())
            if (place->childCount() > 0) spiders.push_back(place->child(0));
        if (spiders.empty()) continue;
        hx::GameObject* leaving = spiders[std::size_t(hx::Random::shared().range(0, int(spiders.size())))];
        // The spider's own behaviour knows how to leave.
        for (auto& c : leaving->components())
            if (auto* b = dynamic_cast<hx::Behaviour*>(c.get()); b && b->call("MoveOut")) break;
    }
}

// --- colours in play -----------------------------------------------------------------------------

// Runs every frame (the colour routine), so it makes one pass over the field without allocating and
// leaves the map alone when the colours and their order of first appearance are what it holds.
void mainscript::GetColorsInGame() {
    // The array of seen flags has one entry more than can be listed, so a colour's own value is
    // its index: were centerball 7, six colours could be listed and the flags would cover 0 to 6.
    constexpr int kListable = int(BallColor::centerball) - 1; // the colours below the centre ball
    std::array<BallColor, kListable> found{};
    std::array<bool, kListable + 1> seen{};
    int count = 0;
    if (hx::GameObject* balls = Balls.get())
        for (auto* child : balls->children()) {
            // "Ball", "empty" and the other tags that name no colour give none; "centerball" is no colour in play.
            auto color = BallColors::fromTag(child->tag());
            if (!color || int(*color) >= int(BallColor::centerball) || seen[std::size_t(*color)]) continue;
            seen[std::size_t(*color)] = true;
            found[std::size_t(count++)] = *color;
            if (count == kListable) break; // nothing more can be listed
        }

    // Order matters as well as content: the same two colours met in the opposite order rebuild the
    // map. An empty field gives a count of 0 and empties it.
    bool same = colorsDict.size() == std::size_t(count);
    for (int i = 0; same && i < count; ++i) {
        auto it = colorsDict.find(i);
        same = it != colorsDict.end() && it->second == found[std::size_t(i)];
    }
    if (same) return;
    colorsDict.clear();
    for (int i = 0; i < count; ++i) colorsDict[i] = found[std::size_t(i)];
}

// Gives the waiting ball a new colour only when its own is no longer on the field, so the player
// is not left holding a colour with nothing to match. With no colours listed the ball keeps what
// it has.
void mainscript::SetColorsForNewBall() {
    hx::GameObject* held = catapultBall();
    if (!held || colorsDict.empty()) return;
    auto* color = held->getComponent<ColorBallScript>();
    // A boost ball has no colour to renew: a new colour would take its boost away.
    if (!color || held->tag() == Tags::Ball) return;
    for (auto& [key, c] : colorsDict)
        if (c == color->mainColor) return;
    // The draw serves directly as a key, which works because GetColorsInGame numbers the colours
    // without gaps: three colours have keys 0, 1 and 2.
    auto it = colorsDict.find(hx::Random::shared().range(0, int(colorsDict.size())));
    if (it != colorsDict.end()) color->SetColor(it->second);
}

// Returns null when there is no builder at all, so callers must check.
hx::GameObject* mainscript::createFirstBall(hx::Vec3 position) {
    creatorBall* builder = creatorBallRef ? creatorBallRef : creatorBall::Instance;
    return builder ? builder->createBall(position, BallColor::random, true, 1) : nullptr;
}

void mainscript::dumpFields(nlohmann::json& out) const {
    out["score"] = score;
    out["combo"] = _ComboCount;
    out["stars"] = stars;
    out["bounceCounter"] = bounceCounter;
    out["TargetCounter"] = TargetCounter;
    // The ball references are written as true or false: whether one is set, not which ball it is.
    out["newBall"] = bool(newBall);
    out["newBall2"] = bool(newBall2);
    out["checkBall"] = bool(checkBall);
    out["doubleScore"] = doubleScore;
    out["ElectricBoost"] = ElectricBoost;
}
