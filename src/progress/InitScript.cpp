/*
 * Keeps the player's lives, gems, life timer and boost counts in memory and mirrors them in the
 * preference store. On start, awake loads the stored values into the statics, replaces them with
 * starting values on a first launch, then applies the volumes and reads the boost counts. Lives
 * and gems are changed in the static first, then stored and saved at once; boost counts are
 * changed in the store and read back through ReloadBoosts. The timer and exit time are written
 * when the object is disabled or the application pauses. A tap on a map level arrives through the
 * levelSelected event and ends in the play dialog being opened.
 */
#include "progress/InitScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "core/ObjectNames.h"
#include "core/SceneNames.h"
#include "core/SoundBase.h"
#include "level/LevelData.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/Prefs.h"
#include "platform/map/LevelMap.h"
#include "platform/sound/AudioSource.h"
#include "progress/GameSeams.h"
#include "progress/PlayerKeys.h"

namespace InitScriptName {

hx::Ref<InitScript> InitScript::Instance;
int InitScript::Lifes = 0;
int InitScript::CapOfLife = 5;
int InitScript::Gems = 0;
float InitScript::RestLifeTimer = 0;
std::string InitScript::DateOfExit;

namespace {

constexpr int kFirstLaunchGems = 5;
constexpr int kFiveBallsExtraMoves = 5;

// A problem with stored data or scene data: told on stderr and in the event log, never fatal.
void warn(const std::string& message) {
    // stderr comes first because it works without a running engine; the event log needs one.
    std::fprintf(stderr, "hexpop: %s\n", message.c_str());
    if (auto* engine = hx::Engine::currentOrNull())
        engine->events().add("warning", {{"source", "InitScript"}, {"message", message}});
}

void saveNow() {
    if (hx::Prefs::save()) return;
    const hx::PreferenceStore* store = hx::Prefs::store();
    warn(fmt::format("the player's progress could not be saved yet ({}); it is kept and saved again later",
                     store && !store->lastError().empty() ? store->lastError() : "unknown reason"));
}

float storedVolume(std::string_view key) {
    // The stored value is an int, so the clamp leaves exactly 0 or 1: a stored 5 gives 1, and a
    // missing key gives 0.
    return std::clamp(float(hx::Prefs::getInt(key, 0)), 0.f, 1.f);
}

hx::GameObject* menuPlay(const hx::Engine& engine) {
    // Null when the scene has no canvas or the canvas has no such child; both callers test for it.
    hx::GameObject* canvas = engine.find(ObjectNames::Canvas);
    return canvas ? canvas->findChild(ObjectNames::MenuPlay) : nullptr;
}

} // namespace

void InitScript::ResetStatics() {
    Instance = nullptr;
    Lifes = 0;
    // The same 5 as in the definition of CapOfLife above; the two must change together.
    CapOfLife = 5;
    Gems = 0;
    RestLifeTimer = 0;
    DateOfExit.clear();
}

void InitScript::awake() {
    Instance = this;
    hx::Engine& engine = gameObject().engine();

    // The dialog has to start closed, because OnLevelClicked ignores taps while it is active.
    if (engine.sceneName() == SceneNames::Map)
        if (hx::GameObject* menu = menuPlay(engine); menu && menu->activeSelf()) menu->setActive(false);

    RestLifeTimer = hx::Prefs::getFloat(PlayerKeys::RestLifeTimer, 0);
    // A NaN fails every comparison in the countdown, so it would neither restart nor add a life. 0
    // makes the countdown begin a full period.
    if (!std::isfinite(RestLifeTimer)) {
        warn("the stored life timer is not a number; the timer starts afresh");
        RestLifeTimer = 0;
    }
    DateOfExit = hx::Prefs::getString(PlayerKeys::DateOfExit, "");
    // Empty is the normal value for "unknown" and gives no warning; text that cannot be parsed is
    // reduced to it.
    if (!DateOfExit.empty() && !hx::Clock::parseIso(DateOfExit)) {
        warn(fmt::format("the stored exit time \"{}\" is not a date; it is taken as unknown", DateOfExit));
        DateOfExit.clear();
    }
    Gems = hx::Prefs::getInt(PlayerKeys::Gems, 0);
    Lifes = hx::Prefs::getInt(PlayerKeys::Lifes, 0);

    // Must follow the reads above, since it replaces the zeros they gave. The flag is stored in
    // the same save as the gift, so the gift is not given again on the next start.
    if (hx::Prefs::getInt(PlayerKeys::Lauched, 0) == 0) {
        Lifes = CapOfLife;
        Gems = kFirstLaunchGems;
        hx::Prefs::setInt(PlayerKeys::Gems, Gems);
        hx::Prefs::setInt(PlayerKeys::Lifes, Lifes);
        hx::Prefs::setInt(PlayerKeys::Lauched, 1);
        // storedVolume reads a missing key as 0, so without these two a new installation would
        // start silent. applyVolumes below relies on them being stored already.
        hx::Prefs::setInt(PlayerKeys::Music, 1);
        hx::Prefs::setInt(PlayerKeys::Sound, 1);
        saveNow();
    }

    applyVolumes(gameObject().engine());
    ReloadBoosts();
}

void InitScript::applyVolumes(hx::Engine& engine) {
    if (hx::GameObject* music = engine.find(ObjectNames::Music))
        if (auto* source = music->getComponent<hx::AudioSource>()) source->setVolume(storedVolume(PlayerKeys::Music));
    if (SoundBase::Instance)
        if (hx::AudioSource* effects = SoundBase::Instance->source())
            effects->setVolume(storedVolume(PlayerKeys::Sound));
}

void InitScript::onEnable() {
    // The handler captures this, so onDisable has to remove it; the object's pointer is the key
    // for that.
    hx::LevelMap::levelSelected.subscribe(this, [this](int level) { OnLevelClicked(level); });
}

void InitScript::onDisable() {
    hx::LevelMap::levelSelected.unsubscribe(this);
    // Leaving a level scene does not count as leaving the game, so the exit time stays as it was.
    writeLeavingState(true, gameObject().engine().sceneIndex() !=
                                SceneNames::GameIndex); // leaving a level is not leaving the game
}

void InitScript::onApplicationPause(bool paused) {
    if (paused) writeLeavingState(false, true);
}

// The pause write keeps a stored timer when the running one is at 0; the disable write always stores it.
void InitScript::writeLeavingState(bool alwaysTimer, bool withDate) {
    if (alwaysTimer || RestLifeTimer > 0) hx::Prefs::setFloat(PlayerKeys::RestLifeTimer, RestLifeTimer);
    hx::Prefs::setInt(PlayerKeys::Lifes, Lifes);
    // Writes only the store. The static DateOfExit, which the running countdown uses, keeps its
    // value.
    if (withDate) hx::Prefs::setString(PlayerKeys::DateOfExit, hx::Clock::toIso(hx::Clock::now()));
    hx::Prefs::setInt(PlayerKeys::Gems, Gems);
    saveNow();
}

void InitScript::AddGems(int count) {
    Gems += count;
    hx::Prefs::setInt(PlayerKeys::Gems, Gems);
    saveNow();
}

void InitScript::SpendGems(int count) {
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShot(SoundBase::Instance->coins);
    Gems -= count;
    hx::Prefs::setInt(PlayerKeys::Gems, Gems);
    saveNow();
}

void InitScript::RestoreLifes() {
    Lifes = CapOfLife;
    hx::Prefs::setInt(PlayerKeys::Lifes, Lifes);
    saveNow();
}

void InitScript::AddLife(int count) {
    // Extra lives beyond the cap are dropped: 4 lives plus 3 with a cap of 5 gives 5.
    Lifes = std::min(Lifes + count, CapOfLife);
    hx::Prefs::setInt(PlayerKeys::Lifes, Lifes);
    saveNow();
}

int InitScript::GetLife() {
    // Reading also repairs: 7 lives with a cap of 5 become 5, and the corrected count is saved.
    if (Lifes > CapOfLife) {
        Lifes = CapOfLife;
        hx::Prefs::setInt(PlayerKeys::Lifes, Lifes);
        saveNow();
    }
    return Lifes;
}

void InitScript::SpendLife(int count) {
    if (Lifes <= 0) return;
    Lifes -= count;
    hx::Prefs::setInt(PlayerKeys::Lifes, Lifes);
    saveNow();
}

void InitScript::BuyBoost(BoostType boostType, int count, int price) {
    const std::string_view key = PlayerKeys::BoostKey(int(boostType));
    // Tested before SpendGems, so an unknown type costs the player nothing.
    if (key.empty()) {
        warn(fmt::format("there is no boost of type {} to buy; nothing was spent", int(boostType)));
        return;
    }
    SpendGems(price);
    hx::Prefs::setInt(key, count);
    saveNow();
    ReloadBoosts();
}

void InitScript::SpendBoost(BoostType boostType) {
    const std::string_view key = PlayerKeys::BoostKey(int(boostType));
    if (key.empty()) {
        warn(fmt::format("there is no boost of type {} to spend", int(boostType)));
        return;
    }
    // Extra moves go straight onto the level's limit; the other boosts belong to the ball in the
    // launcher and reach it through the hook.
    if (boostType == BoostType::FiveBallsBoost)
        LevelData::LimitAmount += kFiveBallsExtraMoves;
    else if (GameSeams::applyBoostToCatapultBall)
        GameSeams::applyBoostToCatapultBall(int(boostType));
    hx::Prefs::setInt(key, hx::Prefs::getInt(key, 0) - 1);
    saveNow();
    ReloadBoosts();
}

void InitScript::ReloadBoosts() {
    FiveBallsBoost = hx::Prefs::getInt(PlayerKeys::FiveBallsBoost, 0);
    ColorBallBoost = hx::Prefs::getInt(PlayerKeys::ColorBallBoost, 0);
    FireBallBoost = hx::Prefs::getInt(PlayerKeys::FireBallBoost, 0);
}

void InitScript::OnLevelClicked(int level) {
    // A tap on a button lying over the map must not also choose a level. The hook is tested first
    // because calling an empty std::function throws.
    if (GameSeams::pointerOverUi && GameSeams::pointerOverUi()) return;
    hx::GameObject* menu = menuPlay(gameObject().engine());
    // A second tap must not change the chosen level underneath an open dialog.
    if (menu && menu->activeSelf()) return;

    hx::Prefs::setInt(PlayerKeys::OpenLevel, level);
    saveNow();

    // The sign is tested before the cast, which would turn a negative level into a huge index.
    // With 10 entries, level 9 is the last one accepted.
    if (level >= 0 && std::size_t(level) < targets.size()) {
        currentTarget = targets[std::size_t(level)];
    } else {
        warn(fmt::format("level {} has no target kind in the scene data; \"Clear the top\" is assumed", level));
        currentTarget = Target::Top;
    }

    if (menu) menu->setActive(true);
}

} // namespace InitScriptName
