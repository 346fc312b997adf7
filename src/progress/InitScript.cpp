#include "progress/InitScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#include <fmt/format.h>

#include "core/ObjectNames.h"
#include "core/SceneNames.h"
#include "core/SoundBase.h"
#include "level/LevelData.h"
#include "platform/Assert.h"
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
int InitScript::OwnLevelFile = 0;

namespace {

constexpr int kFirstLaunchGems = 5;
constexpr int kFiveBallsExtraMoves = 5;
// The most of each count the game keeps; stored counts beyond it (or below 0) read as the bound.
constexpr int kMaxGems = 999'999'999;
constexpr int kMaxLifes = 999;
constexpr int kMaxBoosts = 9'999;
constexpr int kMaxStars = 3;

// A problem with stored data or scene data: told on stderr and in the event log, never fatal.
void warn(const std::string& message) {
    // stderr comes first because it works without a running engine; the event log needs one.
    std::fprintf(stderr, "hexpop: %s\n", message.c_str());
    if (auto* engine = hx::Engine::currentOrNull())
        engine->events().add("warning", {{"source", "InitScript"}, {"message", message}});
}

void reportUnsaved() {
    const hx::PreferenceStore* store = hx::Prefs::store();
    warn(fmt::format("the player's progress could not be saved yet ({}); it is kept and saved again later",
                     store && !store->lastError().empty() ? store->lastError() : "unknown reason"));
}

void saveNow() {
    if (!hx::Prefs::save()) reportUnsaved();
}

// One transaction on what the store holds at this moment.
void commit(const std::function<void()>& change) {
    if (!hx::Prefs::update(change)) reportUnsaved();
}

int addClamped(int value, long long change, int most) {
    return int(std::clamp<long long>(value + change, 0, most));
}

int storedCount(std::string_view key, int most, int def = 0) {
    return std::clamp(hx::Prefs::getInt(key, def), 0, most);
}

// Lives and gems as this run last read or wrote them in the store. Another game on the same profile
// may change the store meanwhile: what it changed is taken in before this run writes its own value,
// so the two add up instead of one overwriting the other.
std::optional<int> syncedGems, syncedLifes;

// (A store that already holds this run's value, set there by other code, needs nothing taken in.)
void takeInOthers(int& value, std::optional<int>& synced, std::string_view key, int most) {
    if (!synced) return;
    const int stored = storedCount(key, most, *synced);
    if (stored != *synced && stored != value) value = addClamped(value, (long long)stored - *synced, most);
}

void writeCount(int& value, std::optional<int>& synced, std::string_view key, int most) {
    value = std::clamp(value, 0, most);
    hx::Prefs::setInt(key, value);
    synced = value;
}

void takeInOtherGems() {
    takeInOthers(InitScript::Gems, syncedGems, PlayerKeys::Gems, kMaxGems);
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

// A stored text as it may be shown in a message: bounded, on one line.
std::string shown(const std::string& text) {
    std::string out = text.substr(0, 60);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    if (text.size() > 60) return fmt::format("\"{}...\" ({} bytes)", out, text.size());
    return "\"" + out + "\"";
}

} // namespace

void InitScript::ResetStatics() {
    Instance = nullptr;
    Lifes = 0;
    CapOfLife = 5;
    Gems = 0;
    RestLifeTimer = 0;
    DateOfExit.clear();
    OwnLevelFile = 0;
    syncedGems.reset();
    syncedLifes.reset();
}

void InitScript::awake() {
    Instance = this;
    hx::Engine& engine = gameObject().engine();

    if (engine.sceneName() == SceneNames::Map)
        if (hx::GameObject* menu = menuPlay(engine); menu && menu->activeSelf()) menu->setActive(false);

    // Read and, on a first launch, set up in one transaction: of several first starts at once only
    // the first sets the profile up, the others find it done.
    bool firstLaunch = false;
    auto readAll = [&] {
        RestLifeTimer = hx::Prefs::getFloat(PlayerKeys::RestLifeTimer, 0);
        DateOfExit = hx::Prefs::getString(PlayerKeys::DateOfExit, "");
        Gems = storedCount(PlayerKeys::Gems, kMaxGems);
        Lifes = storedCount(PlayerKeys::Lifes, kMaxLifes);
        syncedGems = Gems;
        syncedLifes = Lifes;
        // Only a stored 0, or no value at all, is a first launch; a row that cannot be read as a
        // number is kept aside and counts as launched, so no progress is ever reset by it.
        const bool present = hx::Prefs::hasKey(PlayerKeys::Lauched);
        firstLaunch = hx::Prefs::getInt(PlayerKeys::Lauched, present ? 1 : 0) == 0;
        if (firstLaunch) {
            Lifes = CapOfLife;
            Gems = kFirstLaunchGems;
            writeCount(Gems, syncedGems, PlayerKeys::Gems, kMaxGems);
            writeCount(Lifes, syncedLifes, PlayerKeys::Lifes, kMaxLifes);
            hx::Prefs::setInt(PlayerKeys::Lauched, 1);
            hx::Prefs::setInt(PlayerKeys::Music, 1);
            hx::Prefs::setInt(PlayerKeys::Sound, 1);
        }
    };
    if (hx::Prefs::hasKey(PlayerKeys::Lauched) && hx::Prefs::getInt(PlayerKeys::Lauched, 1) != 0) {
        readAll(); // a normal launch reads; it saves only what reading mended
        if (hx::Prefs::store() && hx::Prefs::store()->hasUnsavedChanges()) saveNow();
    } else {
        commit(readAll);
    }
    if (!std::isfinite(RestLifeTimer) || RestLifeTimer < 0) {
        warn("the stored life timer is not a number of seconds; the timer starts afresh");
        RestLifeTimer = 0;
    }
    if (!DateOfExit.empty() && !hx::Clock::parseIso(DateOfExit)) {
        warn(fmt::format("the stored exit time {} is not a date; it is taken as unknown", shown(DateOfExit)));
        DateOfExit.clear();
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
    commit([&] {
        if (alwaysTimer || RestLifeTimer > 0) hx::Prefs::setFloat(PlayerKeys::RestLifeTimer, RestLifeTimer);
        takeInOthers(Lifes, syncedLifes, PlayerKeys::Lifes, kMaxLifes);
        writeCount(Lifes, syncedLifes, PlayerKeys::Lifes, kMaxLifes);
        if (withDate) hx::Prefs::setString(PlayerKeys::DateOfExit, hx::Clock::toIso(hx::Clock::now()));
        takeInOtherGems();
        writeCount(Gems, syncedGems, PlayerKeys::Gems, kMaxGems);
    });
}

void InitScript::AddGems(int count) {
    commit([&] {
        takeInOtherGems();
        Gems = addClamped(Gems, count, kMaxGems);
        writeCount(Gems, syncedGems, PlayerKeys::Gems, kMaxGems);
    });
    HX_ASSERT(Gems >= 0, "the gems never go below 0");
}

void InitScript::SpendGems(int count) {
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShot(SoundBase::Instance->coins);
    commit([&] {
        takeInOtherGems();
        Gems = addClamped(Gems, -(long long)count, kMaxGems);
        writeCount(Gems, syncedGems, PlayerKeys::Gems, kMaxGems);
    });
    HX_ASSERT(Gems >= 0, "the gems never go below 0");
}

void InitScript::RestoreLifes() {
    commit([&] {
        Lifes = CapOfLife;
        writeCount(Lifes, syncedLifes, PlayerKeys::Lifes, kMaxLifes);
    });
    HX_ASSERT(Lifes >= 0 && Lifes <= CapOfLife, "the lives stay within 0 and their cap");
}

void InitScript::AddLife(int count) {
    commit([&] {
        takeInOthers(Lifes, syncedLifes, PlayerKeys::Lifes, kMaxLifes);
        Lifes = std::min(addClamped(Lifes, count, kMaxLifes), CapOfLife);
        writeCount(Lifes, syncedLifes, PlayerKeys::Lifes, kMaxLifes);
    });
    HX_ASSERT(Lifes >= 0 && Lifes <= CapOfLife, "the lives stay within 0 and their cap");
}

int InitScript::GetLife() {
    if (Lifes > CapOfLife) {
        commit([&] {
            takeInOthers(Lifes, syncedLifes, PlayerKeys::Lifes, kMaxLifes);
            Lifes = std::min(Lifes, CapOfLife);
            writeCount(Lifes, syncedLifes, PlayerKeys::Lifes, kMaxLifes);
        });
    }
    HX_ASSERT(Lifes >= 0 && Lifes <= CapOfLife, "the lives stay within 0 and their cap");
    return Lifes;
}

void InitScript::SpendLife(int count) {
    if (Lifes <= 0) return;
    commit([&] {
        takeInOthers(Lifes, syncedLifes, PlayerKeys::Lifes, kMaxLifes);
        Lifes = addClamped(Lifes, -(long long)count, kMaxLifes);
        writeCount(Lifes, syncedLifes, PlayerKeys::Lifes, kMaxLifes);
    });
    HX_ASSERT(Lifes >= 0, "the lives never go below 0");
}

void InitScript::BuyBoost(BoostType boostType, int count, int price) {
    const std::string_view key = PlayerKeys::BoostKey(int(boostType));
    if (key.empty()) {
        warn(fmt::format("there is no boost of type {} to buy; nothing was spent", int(boostType)));
        return;
    }
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShot(SoundBase::Instance->coins);
    commit([&] { // the gems and the boost in one transaction
        takeInOtherGems();
        Gems = addClamped(Gems, -(long long)price, kMaxGems);
        writeCount(Gems, syncedGems, PlayerKeys::Gems, kMaxGems);
        hx::Prefs::setInt(key, std::clamp(count, 0, kMaxBoosts));
    });
    HX_ASSERT(Gems >= 0, "the gems never go below 0");
    ReloadBoosts();
}

void InitScript::SpendBoost(BoostType boostType) {
    const std::string_view key = PlayerKeys::BoostKey(int(boostType));
    if (key.empty()) {
        warn(fmt::format("there is no boost of type {} to spend", int(boostType)));
        return;
    }
    if (boostType == BoostType::FiveBallsBoost)
        LevelData::LimitAmount += kFiveBallsExtraMoves;
    else if (GameSeams::applyBoostToCatapultBall)
        GameSeams::applyBoostToCatapultBall(int(boostType));
    commit([&] { hx::Prefs::setInt(key, addClamped(storedCount(key, kMaxBoosts), -1, kMaxBoosts)); });
    ReloadBoosts();
}

int InitScript::StoreWin(int level, int stars, int score, bool lifeBack) {
    int gemsEarned = 0;
    commit([&] {
        // A level file of the player's own leaves the shipped level's progress as it is.
        if (level != OwnLevelFile) {
            const std::string starsKey = PlayerKeys::StarsKey(level);
            const int stored = hx::Prefs::getInt(starsKey, 0);
            const int starsBefore = std::clamp(stored, 0, kMaxStars);
            const int starsNow = std::clamp(stars, 0, kMaxStars);
            // A stored count out of its range is mended on the way.
            if (starsBefore < starsNow || stored != starsBefore)
                hx::Prefs::setInt(starsKey, std::max(starsBefore, starsNow));
            if (starsBefore < starsNow) {
                // Each star won for the first time on a level earns one gem, so the shops stay open to a
                // player who keeps winning.
                gemsEarned = starsNow - starsBefore;
                takeInOtherGems();
                Gems = addClamped(Gems, gemsEarned, kMaxGems);
                writeCount(Gems, syncedGems, PlayerKeys::Gems, kMaxGems);
            }
            const std::string scoreKey = PlayerKeys::ScoreKey(level);
            const int best = std::max(hx::Prefs::getInt(scoreKey, 0), 0);
            if (best < score) hx::Prefs::setInt(scoreKey, score);
        }
        if (lifeBack) {
            takeInOthers(Lifes, syncedLifes, PlayerKeys::Lifes, kMaxLifes);
            Lifes = std::min(addClamped(Lifes, 1, kMaxLifes), CapOfLife);
            writeCount(Lifes, syncedLifes, PlayerKeys::Lifes, kMaxLifes);
        }
    });
    HX_ASSERT(Gems >= 0 && Lifes >= 0, "a win leaves the gems and the lives at 0 or more");
    return gemsEarned;
}

void InitScript::ReloadBoosts() {
    FiveBallsBoost = storedCount(PlayerKeys::FiveBallsBoost, kMaxBoosts);
    ColorBallBoost = storedCount(PlayerKeys::ColorBallBoost, kMaxBoosts);
    FireBallBoost = storedCount(PlayerKeys::FireBallBoost, kMaxBoosts);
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
