/*
 * Checks how InitScript loads a player's lives, gems, boosts and exit time from Prefs at launch,
 * and how its operations write them back. A test seeds the store first, then launches the
 * component, which copies the stored values into static fields, then calls an operation and
 * compares those fields with the store. Prefs, InitScript, GameSeams, LevelData and Clock hold
 * process-wide state, so the fixture resets them around each test. StoredProgressTest swaps the
 * memory store for a SQLite file and reopens it to see what was really written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include <climits>
#include <fmt/format.h>
#include <sqlite3.h>

#include "core/SoundBase.h"
#include "level/LevelData.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/Prefs.h"
#include "platform/map/LevelMap.h"
#include "platform/sound/AudioSource.h"
#include "progress/GameSeams.h"
#include "progress/InitScript.h"
#include "progress/PlayerKeys.h"

using hx::Clock;
using hx::Prefs;
using InitScriptName::InitScript;

namespace {

// Pinned as the current time in SetUp, so a DateOfExit written on pause or disable can be compared
// exactly with Clock::toIso(kNow).
const hx::DateTime kNow = Clock::fromCivil(2026, 3, 14, 15, 9, 26);

// The engine is a member, so it and its components are destroyed only after TearDown has reset the
// statics.
struct InitScriptTest : ::testing::Test {
    hx::Engine engine;

    void SetUp() override {
        // Gives an empty store. Tests that loop over cases call it again per case, so keys written
        // by one case cannot satisfy the next.
        Prefs::useMemoryStore();
        InitScript::ResetStatics();
        GameSeams::resetToDefaults();
        Clock::setNow(kNow);
        LevelData::ResetStatics();
    }
    void TearDown() override {
        LevelData::ResetStatics();
        GameSeams::resetToDefaults();
        InitScript::ResetStatics();
        Clock::setNow(std::nullopt);
    }

    // A returning player: the first launch has run before.
    static void returning(int lifes, int gems) {
        // The key must be spelled this way. Without a non-zero value here the launch counts as the
        // first one and replaces the seeded lives and gems with 5 each.
        Prefs::setInt("Lauched", 1);
        Prefs::setInt("Lifes", lifes);
        Prefs::setInt("Gems", gems);
    }
    // Start-up runs inside addComponent, so callers may read the statics at once without a frame.
    // Whatever the launch should read must be in Prefs before this call.
    InitScript& launch() { return engine.create("Init").addComponent<InitScript>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.f / 60);
    }
};

TEST_F(InitScriptTest, FreshInstallGetsStartingValuesAndSavesThem) {
    auto& music = engine.create("Music").addComponent<hx::AudioSource>();
    // A volume that is neither 0 nor 1, so the 1 expected below can only have been set by the
    // launch.
    music.setVolume(0.25f);
    hx::AudioSource& effects = *SoundBase::ensure(engine).source();
    effects.setVolume(0.25f);

    InitScript& init = launch();

    EXPECT_EQ(InitScript::Lifes, 5);
    EXPECT_EQ(InitScript::Gems, 5);
    EXPECT_EQ(Prefs::getInt("Lifes"), 5);
    EXPECT_EQ(Prefs::getInt("Gems"), 5);
    EXPECT_EQ(Prefs::getInt("Lauched"), 1);
    EXPECT_EQ(Prefs::getInt("Music"), 1);
    EXPECT_EQ(Prefs::getInt("Sound"), 1);
    EXPECT_EQ(init.FiveBallsBoost, 0);
    EXPECT_EQ(init.ColorBallBoost, 0);
    EXPECT_EQ(init.FireBallBoost, 0);
    EXPECT_FLOAT_EQ(music.volume(), 1.f);
    EXPECT_FLOAT_EQ(effects.volume(), 1.f);
    EXPECT_EQ(InitScript::Instance.get(), &init);
}

TEST_F(InitScriptTest, ReturningPlayerReadsStoreAndStoredVolumes) {
    returning(3, 12);
    Prefs::setFloat("RestLifeTimer", 321.5f);
    Prefs::setString("DateOfExit", "2026-03-14T10:00:00");
    // Music and Sound get opposite values to show that each source follows its own key. Music 0
    // also differs from the 1 that a first launch would write.
    Prefs::setInt("Music", 0);
    Prefs::setInt("Sound", 1);
    Prefs::setInt("ColorBallBoost", 2);
    auto& music = engine.create("Music").addComponent<hx::AudioSource>();
    hx::AudioSource& effects = *SoundBase::ensure(engine).source();
    // Starts silent, so the rise to 1 proves that the stored Sound setting was applied.
    effects.setVolume(0);

    InitScript& init = launch();

    EXPECT_EQ(InitScript::Lifes, 3);
    EXPECT_EQ(InitScript::Gems, 12);
    EXPECT_FLOAT_EQ(InitScript::RestLifeTimer, 321.5f);
    EXPECT_EQ(InitScript::DateOfExit, "2026-03-14T10:00:00");
    EXPECT_EQ(Prefs::getInt("Music"), 0) << "a normal launch must not rewrite the settings";
    EXPECT_FLOAT_EQ(music.volume(), 0.f);
    EXPECT_FLOAT_EQ(effects.volume(), 1.f);
    EXPECT_EQ(init.ColorBallBoost, 2);
}

TEST_F(InitScriptTest, UnreadableStoredValuesAreTakenAsAbsent) {
    struct Case {
        const char* stored;
        const char* expected;
    };
    // The fourth date has the right form but names a day that does not exist, so matching the
    // pattern is not enough to be accepted.
    const Case cases[] = {
        {"2026-03-14T10:00:00", "2026-03-14T10:00:00"},
        {"14.03.2026 10:00:00", ""}, // a locale's form is not ours
        {"garbage", ""},
        {"2026-02-30T10:00:00", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Prefs::useMemoryStore();
        returning(2, 0);
        Prefs::setString("DateOfExit", c.stored);
        Prefs::setFloat("RestLifeTimer", std::numeric_limits<float>::quiet_NaN());
        // Left over on purpose: the launch has to overwrite the static with an empty string, not
        // just skip the assignment when the stored date is unreadable.
        InitScript::DateOfExit = "stale";
        launch();
        EXPECT_EQ(InitScript::DateOfExit, c.expected);
        EXPECT_EQ(InitScript::RestLifeTimer, 0.f);
        // One bad value does not spoil its neighbours: the lives still come from the store.
        EXPECT_EQ(InitScript::Lifes, 2);
    }
    // A date stored as a number reads as absent too.
    Prefs::useMemoryStore();
    returning(2, 0);
    Prefs::setInt("DateOfExit", 20260314);
    launch();
    EXPECT_EQ(InitScript::DateOfExit, "");
}

// A fixture of its own: the real store (in memory or on disk), since wrong-type rows and the
// transactions are the store's.
struct StoredProgressTest : InitScriptTest {
    std::filesystem::path dir;
    void SetUp() override {
        InitScriptTest::SetUp();
        // The process id keeps test processes running side by side apart. Tests within one process
        // share the name, so the directory is removed before each of them.
        dir = std::filesystem::path(::testing::TempDir()) / ("hexpop-progress-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
    }
    void TearDown() override {
        // The installed store is replaced first, so that the file is let go before its directory
        // is deleted. The base TearDown comes last, mirroring SetUp.
        Prefs::useMemoryStore();
        std::filesystem::remove_all(dir);
        InitScriptTest::TearDown();
    }
    std::filesystem::path file() const { return dir / "prefs.sqlite"; }
    // Each call gives a separate store over the same file. That serves both for reading back what
    // was saved and for playing the part of a second game.
    std::unique_ptr<hx::PreferenceStore> open() {
        std::string error;
        auto store = hx::PreferenceStore::open(file(), &error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    // Writes rows as another program would, bypassing the game's types.
    void rawSql(const std::string& sql) {
        // Opening the store and dropping it at once creates the file and its prefs table, which
        // the INSERT statements rely on.
        open().reset();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
};

// A value of the wrong type never makes a launch a first launch, and never stops later saves.
TEST_F(StoredProgressTest, WrongTypeValuesNeverResetProgressNorStopSaves) {
    struct Case {
        const char* lauched; // SQL
        const char* gems;    // SQL
        int gemsRead;        // gems after the launch
        bool firstLaunch;
    };
    // Only a value that reads as the number 0, stored as 0 or '0', means a first launch, and then
    // the 12 gems become 5. Text such as 'yes', a blob and 2.5 all count as launched. Gems that
    // are not numeric or are negative read as 0, and 2147483647 is cut to 999999999.
    const Case cases[] = {
        {"1", "12", 12, false},         {"'1'", "12", 12, false}, {"'yes'", "12", 12, false},
        {"x'01'", "12", 12, false},     {"2.5", "12", 12, false}, {"1", "'12'", 12, false},
        {"1", "'lots'", 0, false},      {"1", "12.0", 12, false}, {"0", "12", 5, true},
        {"'0'", "12", 5, true},         {"1", "-3", 0, false},    {"1", "2147483647", 999999999, false},
        {"1", "-2147483648", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Lauched ") + c.lauched + ", Gems " + c.gems);
        std::filesystem::remove_all(dir);
        // The case values go into the SQL unquoted, so each case picks its own storage type: 12 is
        // an integer, '12' text, 12.0 a real and x'01' a blob.
        rawSql(std::string("INSERT INTO prefs VALUES ('Lauched', ") + c.lauched + "), ('Gems', " + c.gems +
               "), ('Lifes', 3), ('Music', 0);");
        // Clears the counts of the previous case, so a launch that failed to load could not pass
        // on leftovers.
        InitScript::ResetStatics();
        Prefs::install(open());
        launch();
        EXPECT_EQ(InitScript::Gems, c.gemsRead);
        EXPECT_EQ(InitScript::Lifes, c.firstLaunch ? 5 : 3);
        EXPECT_EQ(Prefs::getInt("Music"), c.firstLaunch ? 1 : 0) << "settings are not set up again";
        // Earning gems forces a save over the odd row. With 'lots' the count goes from 0 to 2;
        // with 999999999 it stays there, because the sum is capped.
        InitScript::Instance->AddGems(2);
        // Lets go of the installed store, so the values read next come from the file and not from
        // this game's memory.
        Prefs::useMemoryStore();
        auto after = open();
        EXPECT_EQ(after->getInt("Gems"), std::min(c.gemsRead + 2, 999999999)) << "earned gems are saved";
        EXPECT_NE(after->getInt("Lauched"), 0) << "a launched profile stays launched";
        EXPECT_FALSE(after->hasUnsavedChanges()) << "every mended key was saved in its own type";
    }
}

// Counts stored at the ends of the int range are read within their meaning, and winning on top of
// them neither overflows nor stores anything out of range.
TEST_F(StoredProgressTest, ExtremeStoredCountsAreClampedAndAWinCannotOverflow) {
    struct Case {
        int stars, gems, lifes, boost;
        int starsWon;
        int wantStars, wantGems, wantLifes, wantBoost;
    };
    // Stored stars are read within 0 to 3 and only the improvement pays gems. Row one: INT_MIN
    // reads as 0, so 2 stars pay 2 and the gems go from 10 to 12. Row two: INT_MAX reads as 3, so
    // winning 3 pays nothing. In row three the gems stay at 999999999, the lives end at the cap of
    // 5 and the boost reads as 9999. In row four everything starts from 0 and gains one star, one
    // gem and one life.
    const Case cases[] = {
        {INT_MIN, 10, 2, 1, 2, 2, 12, 3, 1},
        {INT_MAX, 10, 2, 1, 3, 3, 10, 3, 1},
        {1, INT_MAX, INT_MAX, INT_MAX, 3, 3, 999999999, 5, 9999},
        {0, INT_MIN, INT_MIN, INT_MIN, 1, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stars " << c.stars << ", gems " << c.gems);
        std::filesystem::remove_all(dir);
        rawSql(fmt::format("INSERT INTO prefs VALUES ('Lauched', 1), ('Level.001.StarsCount', {}), ('Gems', {}), "
                           "('Lifes', {}), ('ColorBallBoost', {}), ('Score1', {});",
                           c.stars, c.gems, c.lifes, c.boost, INT_MIN));
        InitScript::ResetStatics();
        Prefs::install(open());
        InitScript& init = launch();
        EXPECT_EQ(init.ColorBallBoost, c.wantBoost);
        // The last argument gives back a life, so 2 lives become 3. The stored Score1 of INT_MIN
        // must give way to 1500.
        InitScript::StoreWin(1, c.starsWon, 1500, true);
        // GetLife also corrects a count above the cap and saves it, so the file is checked after
        // both paths have run.
        init.GetLife();
        Prefs::useMemoryStore();
        auto after = open();
        EXPECT_EQ(after->getInt("Level.001.StarsCount"), c.wantStars);
        EXPECT_EQ(after->getInt("Gems"), c.wantGems);
        EXPECT_EQ(after->getInt("Lifes"), c.wantLifes);
        EXPECT_EQ(after->getInt("Score1"), 1500);
    }
}

// Two games on one profile (here a second store on the same file, saving between this game's
// changes): lives, gems and boosts add up, and the stars another game won are not paid twice.
TEST_F(StoredProgressTest, AnotherGameOnTheProfileLosesNothingToThisOne) {
    Prefs::install(open());
    Prefs::setInt("Lauched", 1);
    Prefs::setInt("Gems", 5);
    Prefs::setInt("Lifes", 4);
    Prefs::setInt("FireBallBoost", 2);
    // Commits the seed before the second store opens the file, so both games start from the same
    // counts.
    Prefs::save();
    InitScript& init = launch();
    auto other = open();
    // Guards the premise: unless the two stores know they share the file, the rest would not
    // exercise sharing at all.
    EXPECT_NE(other->sharedWith(), 0);
    // The other game wins level 2 with 3 stars (3 gems) and spends a boost.
    ASSERT_TRUE(other->update([&] {
        // Reading and writing inside one update keeps the sums whole. Afterwards the file holds 8
        // gems and 1 boost, while this game still remembers 5 and 2 from its launch.
        other->setInt("Level.002.StarsCount", 3);
        other->setInt("Gems", other->getInt("Gems") + 3);
        other->setInt("FireBallBoost", other->getInt("FireBallBoost") - 1);
    }));
    // This one wins level 1 with 3 stars, then level 2 with 2 (already won with 3 elsewhere).
    EXPECT_EQ(InitScript::StoreWin(1, 3, 900, true), 3);
    // Level 2 already has 3 stars in the file, so 2 stars improve nothing and pay 0. The score of
    // 500 is still stored, since the other game left none.
    EXPECT_EQ(InitScript::StoreWin(2, 2, 500, false), 0);
    init.SpendBoost(BoostType::FireBallBoost);
    // 5 at launch, 3 from the other game and 3 for level 1 make 11. The boost goes from 2 to 1
    // there and to 0 here; counting down from this game's remembered 2 would have left 1.
    EXPECT_EQ(InitScript::Gems, 11);
    EXPECT_EQ(InitScript::Lifes, 5);
    EXPECT_EQ(init.FireBallBoost, 0);
    // The other game earns again; this one's pause writes its lives and gems without undoing that.
    ASSERT_TRUE(other->update([&] { other->setInt("Gems", other->getInt("Gems") + 1); }));
    // This game remembers 11 while the file says 12. The pause has to write its own change, not
    // its total, and take over the 12.
    init.onApplicationPause(true);
    EXPECT_EQ(InitScript::Gems, 12);
    // Both stores are released before the file is opened again, so the final checks see only what
    // was committed.
    other.reset();
    Prefs::useMemoryStore();
    auto after = open();
    EXPECT_EQ(after->getInt("Gems"), 12);
    EXPECT_EQ(after->getInt("Lifes"), 5);
    EXPECT_EQ(after->getInt("FireBallBoost"), 0);
    EXPECT_EQ(after->getInt("Level.002.StarsCount"), 3);
    EXPECT_EQ(after->getInt("Score2"), 500);
}

// An unreadable exit time is told with its start and its size, not printed whole.
TEST_F(InitScriptTest, AHugeUnreadableExitTimeIsToldInBrief) {
    returning(2, 0);
    // 50 shifted left by 20 bits is 52428800, the byte count looked for in the warning below.
    Prefs::setString("DateOfExit", std::string(50u << 20, 'x'));
    launch();
    EXPECT_EQ(InitScript::DateOfExit, "");
    std::size_t longest = 0, told = 0;
    for (auto& e : engine.events().peek())
        if (e.value("type", "") == "warning") {
            const std::string message = e.value("message", "");
            longest = std::max(longest, message.size());
            told += message.find("52428800 bytes") != std::string::npos;
        }
    // Exactly one warning gives the size, and none reaches 300 characters, so the stored text
    // cannot have been copied into a message.
    EXPECT_EQ(told, 1u);
    EXPECT_LT(longest, 300u);
}

// A level file of the player's own never touches the progress of the shipped level of its number.
TEST_F(StoredProgressTest, AWinOnAnOwnLevelFileStoresNoLevelProgress) {
    // Replaces the file store from SetUp's fixture with one in memory, as nothing here needs to
    // survive a reopen.
    Prefs::install(hx::PreferenceStore::openInMemory());
    returning(3, 5);
    launch();
    // Marks number 4 as played from the player's own file. The win then reports 0 new stars, and
    // the gems stay at 5.
    InitScript::OwnLevelFile = 4;
    EXPECT_EQ(InitScript::StoreWin(4, 3, 2000, true), 0);
    EXPECT_FALSE(Prefs::hasKey(PlayerKeys::StarsKey(4)));
    EXPECT_FALSE(Prefs::hasKey(PlayerKeys::ScoreKey(4)));
    EXPECT_EQ(Prefs::getInt("Gems"), 5);
    EXPECT_EQ(Prefs::getInt("Lifes"), 4) << "the life spent on starting it still comes back";
    // The shipped levels of other numbers, played in the same run from the map, store as always.
    EXPECT_EQ(InitScript::StoreWin(5, 2, 700, false), 2);
    EXPECT_EQ(Prefs::getInt(PlayerKeys::StarsKey(5)), 2);
}

TEST_F(InitScriptTest, AddLifeNeverGoesAboveTheCap) {
    struct Case {
        int lifes, add, expected;
    };
    // Covers a full count, a sum that overshoots (4 + 3 is cut to 5), a plain addition and a fill
    // from empty.
    for (const Case c : {Case{5, 1, 5}, Case{4, 3, 5}, Case{2, 1, 3}, Case{0, 5, 5}}) {
        SCOPED_TRACE(::testing::Message() << c.lifes << " + " << c.add);
        Prefs::useMemoryStore();
        returning(c.lifes, 0);
        InitScript& init = launch();
        init.AddLife(c.add);
        EXPECT_EQ(InitScript::Lifes, c.expected);
        EXPECT_EQ(Prefs::getInt("Lifes"), c.expected);
    }
}

TEST_F(InitScriptTest, SpendLifeAtZeroChangesAndWritesNothing) {
    returning(0, 0);
    // Removes the key that returning wrote, so any write by SpendLife would bring it back and be
    // noticed. The launch reads the missing count as 0.
    Prefs::deleteKey("Lifes");
    InitScript& init = launch();
    init.SpendLife(1);
    EXPECT_EQ(InitScript::Lifes, 0);
    EXPECT_FALSE(Prefs::hasKey("Lifes"));

    // Setting the static directly gives the counterpart: with a life to spend, the same call does
    // write.
    InitScript::Lifes = 2;
    init.SpendLife(1);
    EXPECT_EQ(InitScript::Lifes, 1);
    EXPECT_EQ(Prefs::getInt("Lifes"), 1);
}

TEST_F(InitScriptTest, RestoreLifesFillsUpToTheCap) {
    returning(1, 0);
    InitScript& init = launch();
    // A cap other than the usual 5 shows that the refill follows CapOfLife and not a fixed number.
    InitScript::CapOfLife = 7;
    init.RestoreLifes();
    EXPECT_EQ(InitScript::Lifes, 7);
    EXPECT_EQ(Prefs::getInt("Lifes"), 7);
}

TEST_F(InitScriptTest, StoredLivesAboveTheCapAreCorrectedByGetLife) {
    returning(7, 0);
    InitScript& init = launch();
    // The launch takes the 7 as stored. It is the first GetLife that cuts it to the cap and saves
    // the 5.
    EXPECT_EQ(InitScript::Lifes, 7);
    EXPECT_EQ(init.GetLife(), 5);
    EXPECT_EQ(InitScript::Lifes, 5);
    EXPECT_EQ(Prefs::getInt("Lifes"), 5);
}

TEST_F(InitScriptTest, GemsAreSavedAndSpendingPlaysCoinsOnce) {
    returning(5, 10);
    SoundBase::ensure(engine);
    InitScript& init = launch();
    // Collects the clips of all sound events so far. As AddGems leaves the list empty, a single
    // "coins" at the end means that SpendGems played it once.
    auto played = [&] {
        std::vector<std::string> clips;
        for (auto& e : engine.events().peek())
            if (e.value("type", "") == "sound") clips.push_back(e.value("clip", ""));
        return clips;
    };

    init.AddGems(4);
    EXPECT_EQ(Prefs::getInt("Gems"), 14);
    EXPECT_TRUE(played().empty());

    init.SpendGems(20); // no balance check: callers check first; the balance stops at 0
    EXPECT_EQ(InitScript::Gems, 0);
    EXPECT_EQ(Prefs::getInt("Gems"), 0);
    EXPECT_EQ(played(), std::vector<std::string>{"coins"});
}

TEST_F(InitScriptTest, BuyingThenSpendingEachBoost) {
    struct Case {
        BoostType type;
        const char* key;
        // A pointer to member lets one loop check that each boost type changes its own field as
        // well as its own key.
        int InitScript::*field;
    };
    const Case cases[] = {
        {BoostType::FiveBallsBoost, "FiveBallsBoost", &InitScript::FiveBallsBoost},
        {BoostType::ColorBallBoost, "ColorBallBoost", &InitScript::ColorBallBoost},
        {BoostType::FireBallBoost, "FireBallBoost", &InitScript::FireBallBoost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Prefs::useMemoryStore();
        returning(5, 10);
        Prefs::setInt(c.key, 4); // buying sets the count, it does not add
        InitScript& init = launch();
        // Buys a count of 1 for 3 gems: 10 gems become 7, and the stored 4 is replaced by 1.
        init.BuyBoost(c.type, 1, 3);
        EXPECT_EQ(InitScript::Gems, 7);
        EXPECT_EQ(Prefs::getInt("Gems"), 7);
        EXPECT_EQ(Prefs::getInt(c.key), 1);
        EXPECT_EQ(init.*c.field, 1);

        init.SpendBoost(c.type);
        EXPECT_EQ(Prefs::getInt(c.key), 0);
        EXPECT_EQ(init.*c.field, 0);
    }
}

TEST_F(InitScriptTest, SpendingABoostActsOnlyWhereItShould) {
    struct Case {
        BoostType type;
        int extraMoves;
        std::vector<int> ballBoosts;
    };
    // Five balls raise the limit from 17 to 22 and leave the catapult alone. The other two leave
    // the limit at 17 and each send one boost number to the ball.
    const Case cases[] = {
        {BoostType::FiveBallsBoost, 5, {}},
        {BoostType::ColorBallBoost, 0, {1}},
        {BoostType::FireBallBoost, 0, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        Prefs::useMemoryStore();
        returning(5, 0);
        std::vector<int> ballBoosts;
        // The seam holds a reference to this pass's vector, so every pass installs its own before
        // spending. TearDown puts the default back.
        GameSeams::applyBoostToCatapultBall = [&](int type) { ballBoosts.push_back(type); };
        LevelData::LimitAmount = 17;
        InitScript& init = launch();
        init.SpendBoost(c.type);
        EXPECT_FLOAT_EQ(LevelData::LimitAmount.get(), float(17 + c.extraMoves));
        EXPECT_EQ(ballBoosts, c.ballBoosts);
    }
}

TEST_F(InitScriptTest, PauseWritesLeavingStateButKeepsAStoredTimerWhenTheRunningOneIsZero) {
    struct Case {
        float running;
        float expectedStored;
    };
    // A running timer of 0 must not wipe the stored 123, whereas 42.5 replaces it. The disable
    // write, tested further down, differs: it stores the 0 too.
    for (const Case c : {Case{0.f, 123.f}, Case{42.5f, 42.5f}}) {
        SCOPED_TRACE(c.running);
        Prefs::useMemoryStore();
        returning(3, 8);
        Prefs::setFloat("RestLifeTimer", 123.f);
        Prefs::setString("DateOfExit", "2026-01-01T00:00:00");
        Prefs::save();
        launch();
        // Set after the launch, which would otherwise overwrite them with the seeded values.
        InitScript::RestLifeTimer = c.running;
        InitScript::Lifes = 2;
        InitScript::Gems = 6;

        engine.setPaused(true);
        EXPECT_FLOAT_EQ(Prefs::getFloat("RestLifeTimer"), c.expectedStored);
        EXPECT_EQ(Prefs::getInt("Lifes"), 2);
        EXPECT_EQ(Prefs::getInt("Gems"), 6);
        EXPECT_EQ(Prefs::getString("DateOfExit"), Clock::toIso(kNow));

        // Resuming writes nothing.
        InitScript::Lifes = 1;
        // The life count is changed in memory only, so the stored 2 would turn into 1 if resuming
        // saved.
        engine.setPaused(false);
        EXPECT_EQ(Prefs::getInt("Lifes"), 2);
    }
}

// One scene to leave, and whether leaving it stamps DateOfExit.
struct DisableCase {
    int sceneIndex;
    const char* scene;
    bool writesDate;
};

TEST_F(InitScriptTest, DisableWritesLeavingStateAndSkipsTheExitTimeInTheLevelScene) {
    const DisableCase cases[] = {{1, "map", true}, {2, "game", false}, {0, "start", true}};
    for (const DisableCase& c : cases) {
        SCOPED_TRACE(c.scene);
        Prefs::useMemoryStore();
        returning(3, 8);
        Prefs::setFloat("RestLifeTimer", 123.f);
        Prefs::setString("DateOfExit", "2026-01-01T00:00:00");
        // A fresh engine per case, with the behaviour created by the scene itself, so that loading
        // another scene unloads it.
        hx::Engine local;
        local.registerScene(c.sceneIndex, c.scene, [](hx::Engine& e) { e.create("Init").addComponent<InitScript>(); });
        local.registerScene(7, "other", [](hx::Engine&) {});
        ASSERT_TRUE(local.loadSceneNow(c.sceneIndex));
        InitScript::RestLifeTimer = 0;
        InitScript::Lifes = 4;
        InitScript::Gems = 9;

        ASSERT_TRUE(local.loadSceneNow(7)); // unloading the scene disables the behaviour
        // The default of -1 tells a stored 0 from a missing key.
        EXPECT_FLOAT_EQ(Prefs::getFloat("RestLifeTimer", -1), 0.f) << "the disable write always stores the timer";
        EXPECT_EQ(Prefs::getInt("Lifes"), 4);
        EXPECT_EQ(Prefs::getInt("Gems"), 9);
        EXPECT_EQ(Prefs::getString("DateOfExit"), c.writesDate ? Clock::toIso(kNow) : "2026-01-01T00:00:00");
    }
}

TEST_F(InitScriptTest, StartingTheMapHidesAnOpenPlayDialog) {
    for (const char* scene : {"map", "game"}) {
        SCOPED_TRACE(scene);
        Prefs::useMemoryStore();
        returning(5, 0);
        hx::Engine local;
        hx::ObjectRef menu;
        // Both scenes are registered under index 1, so only the name can decide. The dialog starts
        // active and exists before InitScript is added, so it is there to be hidden at start-up.
        local.registerScene(1, scene, [&](hx::Engine& e) {
            hx::GameObject& canvas = e.create("Canvas");
            menu = e.create("MenuPlay", &canvas).ref();
            e.create("Init").addComponent<InitScript>();
        });
        ASSERT_TRUE(local.loadSceneNow(1));
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->activeSelf(), std::string(scene) != "map");
    }
}

TEST_F(InitScriptTest, LatestStartedBehaviourIsTheInstanceUntilItsObjectIsGone) {
    returning(5, 0);
    InitScript& first = launch();
    hx::GameObject& second = engine.create("Init2");
    InitScript& init2 = second.addComponent<InitScript>();
    EXPECT_EQ(InitScript::Instance.get(), &init2);
    EXPECT_NE(InitScript::Instance.get(), &first);
    engine.destroy(second);
    // The destroyed object is given one frame to go. The reference then turns empty; it does not
    // fall back to the first behaviour, although that one is still alive.
    frames(1);
    EXPECT_FALSE(InitScript::Instance);
}

// Sets up a canvas with a closed play dialog and a launched InitScript that listens for level
// picks.
struct LevelClickFixture : InitScriptTest {
    hx::GameObject* menu = nullptr;
    InitScript* init = nullptr;

    void SetUp() override {
        InitScriptTest::SetUp();
        returning(5, 0);
        // The event is static, so handlers from earlier tests are dropped before the launch
        // subscribes. The size check of 1 depends on this.
        hx::LevelMap::levelSelected.clear();
        hx::GameObject& canvas = engine.create("Canvas");
        menu = &engine.create("MenuPlay", &canvas);
        menu->setActive(false);
        init = &launch();
        // Indexed by level number. Cherry sits only at index 2, so an index off by one would give
        // Top and fail.
        init->targets = {Target::Top, Target::Top, Target::Cherry, Target::Top};
    }
    void TearDown() override {
        hx::LevelMap::levelSelected.clear();
        InitScriptTest::TearDown();
    }
};

TEST_F(LevelClickFixture, PickingALevelStoresItSetsTheTargetAndOpensThePlayDialog) {
    ASSERT_EQ(hx::LevelMap::levelSelected.size(), 1u) << "enabling subscribes to the level-selected event";
    hx::LevelMap::levelSelected.raise(2);
    EXPECT_EQ(Prefs::getInt("OpenLevel"), 2);
    EXPECT_EQ(init->currentTarget, Target::Cherry);
    EXPECT_TRUE(menu->activeSelf());

    init->setEnabled(false);
    EXPECT_EQ(hx::LevelMap::levelSelected.size(), 0u) << "disabling unsubscribes";
    // Closed again so that the unsubscribing, and not an open dialog, is the reason why level 3 is
    // ignored.
    menu->setActive(false);
    hx::LevelMap::levelSelected.raise(3);
    EXPECT_EQ(Prefs::getInt("OpenLevel"), 2);
}

TEST_F(LevelClickFixture, PickingIsIgnoredWhileThePlayDialogIsOpenOrThePointerIsOverTheInterface) {
    menu->setActive(true);
    init->OnLevelClicked(2);
    EXPECT_FALSE(Prefs::hasKey("OpenLevel"));
    EXPECT_EQ(init->currentTarget, Target::Top);

    // With the dialog closed, the pointer over the interface is the only thing left that can block
    // the pick.
    menu->setActive(false);
    GameSeams::pointerOverUi = [] { return true; };
    init->OnLevelClicked(2);
    EXPECT_FALSE(Prefs::hasKey("OpenLevel"));
    EXPECT_FALSE(menu->activeSelf());
}

TEST_F(LevelClickFixture, ALevelWithoutATargetEntryStillOpens) {
    // Picking level 2 first sets Cherry, so the Top seen after level 99 shows a fallback and not
    // merely an untouched target.
    init->OnLevelClicked(2);
    menu->setActive(false);
    init->OnLevelClicked(99);
    EXPECT_EQ(Prefs::getInt("OpenLevel"), 99);
    EXPECT_EQ(init->currentTarget, Target::Top);
    EXPECT_TRUE(menu->activeSelf());
}

// Operations that save must leave nothing pending in a real store; the pause and disable writes too.
TEST_F(InitScriptTest, SavingOperationsReachTheFileAtOnce) {
    const auto dir =
        std::filesystem::path(::testing::TempDir()) / ("hexpop-initscript-saves-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::string error;
    auto store = hx::PreferenceStore::open(dir / "prefs.sqlite", &error);
    ASSERT_TRUE(store) << error;
    Prefs::install(std::move(store));
    returning(3, 20);
    InitScript& init = launch();

    struct Op {
        const char* name;
        std::function<void()> run;
    };
    // The operations share one InitScript and run in this order: a boost is bought before it is
    // spent, and disable comes last because the behaviour is off from then on.
    const Op ops[] = {
        {"AddGems", [&] { init.AddGems(2); }},
        {"SpendGems", [&] { init.SpendGems(1); }},
        {"RestoreLifes", [&] { init.RestoreLifes(); }},
        {"SpendLife", [&] { init.SpendLife(1); }},
        {"AddLife", [&] { init.AddLife(1); }},
        {"GetLife",
         [&] {
             // Goes above the cap so that GetLife has a correction to save.
             InitScript::Lifes = 9;
             init.GetLife();
         }},
        {"BuyBoost", [&] { init.BuyBoost(BoostType::FireBallBoost, 1, 2); }},
        {"SpendBoost", [&] { init.SpendBoost(BoostType::FireBallBoost); }},
        {"OnLevelClicked", [&] { init.OnLevelClicked(3); }},
        {"pause",
         [&] {
             engine.setPaused(true);
             engine.setPaused(false);
         }},
        {"disable", [&] { init.setEnabled(false); }},
    };
    for (const Op& op : ops) {
        SCOPED_TRACE(op.name);
        Prefs::setInt("marker", 1); // an unsaved write that the operation's save must carry
        op.run();
        EXPECT_FALSE(Prefs::store()->hasUnsavedChanges());
    }
    Prefs::useMemoryStore();
    std::filesystem::remove_all(dir);
}

TEST(PlayerKeysTest, KeyFormats) {
    struct Case {
        int level;
        const char* stars;
        const char* score;
    };
    // Star keys pad the level to three digits and let longer numbers through whole; score keys do
    // not pad.
    const Case cases[] = {
        {7, "Level.007.StarsCount", "Score7"},
        {1234, "Level.1234.StarsCount", "Score1234"},
        {1, "Level.001.StarsCount", "Score1"},
        {40, "Level.040.StarsCount", "Score40"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerKeys::StarsKey(c.level), c.stars);
        EXPECT_EQ(PlayerKeys::ScoreKey(c.level), c.score);
    }
}

TEST(PlayerKeysTest, BoostKeysAreTheBoostTypeNames) {
    EXPECT_EQ(PlayerKeys::BoostKey(int(BoostType::FiveBallsBoost)), "FiveBallsBoost");
    EXPECT_EQ(PlayerKeys::BoostKey(int(BoostType::ColorBallBoost)), "ColorBallBoost");
    EXPECT_EQ(PlayerKeys::BoostKey(int(BoostType::FireBallBoost)), "FireBallBoost");
    // 3 and -1 lie just outside the known types and give an empty key instead of some other
    // boost's name.
    EXPECT_EQ(PlayerKeys::BoostKey(3), "");
    EXPECT_EQ(PlayerKeys::BoostKey(-1), "");
}

} // namespace
