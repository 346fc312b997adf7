/*
 * Checks the parts of the map screen that turn stored progress and object names into what the
 * player sees, and the table of level targets against the level files. The tests build small
 * object trees by hand on a bare engine, put values into the in-memory Prefs store, then run a
 * frame or switch an object on, and read back texts, colours and active flags. The last test works
 * on the shipped data instead: it loads each numbered level through LevelData, whose static state
 * it resets at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/TextAssets.h"
#include "platform/anim/TextMesh.h"
#include "platform/ui/UiText.h"
#include "scenes/MapScene.h"
#include "ui/Level.h"
#include "ui/MapLevelNumber.h"
#include "ui/Offlineleadboard.h"

using hx::Prefs;

namespace {

struct MapGlueTest : ::testing::Test {
    hx::Engine engine;
    void SetUp() override { Prefs::useMemoryStore(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.f / 60);
    }
};

TEST_F(MapGlueTest, TheNumberLabelReadsItsButtonAndSitsCentred) {
    struct Case {
        const char* button;
        const char* text;
        float dx;
    };
    // dx is the shift from the 0.2 the label is placed at. A single digit stays put and longer
    // numbers move left by 0.1, while "1" and "11" get 0.05 back to the right: Level11 ends at 0.2
    // - 0.1 + 0.05 = 0.15. "10", "12" and "115" get no such correction.
    const Case cases[] = {{"Level1", "1", 0.05f},    {"Level9", "9", 0},       {"Level10", "10", -0.1f},
                          {"Level11", "11", -0.05f}, {"Level12", "12", -0.1f}, {"Level115", "115", -0.1f}};
    for (const Case& c : cases) {
        hx::GameObject& button = engine.create(c.button);
        // The label's own name has no digits, so the text it ends up with must come from the
        // parent button's name.
        hx::GameObject& o = engine.create("Number", &button);
        o.setLocalPosition({0.2f, 0.1f, 0});
        auto& label = o.addComponent<hx::TextMesh>("?");
        o.addComponent<MapLevelNumber>();
        frames(1);
        EXPECT_EQ(label.text, c.text) << c.button;
        EXPECT_NEAR(o.localPosition().x, 0.2f + c.dx, 1e-5) << c.button;
        EXPECT_FLOAT_EQ(o.localPosition().y, 0.1f);
        EXPECT_EQ(label.sortingLayer, 1);
        EXPECT_EQ(label.sortingOrder, 3);
    }
    // A name without a number gives 0 rather than an error.
    EXPECT_EQ(MapLevelNumber::NumberFromName("LevelX"), 0);
}

TEST_F(MapGlueTest, TheNumberTurnsBrownWhileItsButtonIsLocked) {
    hx::GameObject& button = engine.create("Level4");
    hx::GameObject& lock = engine.create("Lock", &button);
    hx::GameObject& o = engine.create("Number", &button);
    auto& label = o.addComponent<hx::TextMesh>("?", 0.5f, hx::Color{1, 1, 1, 1});
    o.addComponent<MapLevelNumber>();
    // The lock is hidden before the first frame, so the label is first seen unlocked and keeps the
    // white it was created with. The colour follows the lock's active flag on the next frame.
    lock.setActive(false);
    frames(1);
    EXPECT_FLOAT_EQ(label.color.r, 1);
    lock.setActive(true);
    frames(1);
    EXPECT_NEAR(label.color.r, 126 / 255.f, 1e-6);
    EXPECT_NEAR(label.color.g, 67 / 255.f, 1e-6);
    EXPECT_NEAR(label.color.b, 42 / 255.f, 1e-6);
    EXPECT_FLOAT_EQ(label.color.a, 1);
}

// A button of the game's own: number 5 with a lock image, a number label and three hidden stars.
Level& ownButton(hx::Engine& e, int number, hx::GameObject*& lock, hx::UiText*& label) {
    hx::GameObject& b = e.create("Button" + std::to_string(number));
    lock = &e.create("LockImage", &b);
    hx::GameObject& l = e.create("Label", &b);
    label = &l.addComponent<hx::UiText>("");
    // The stars start hidden, so a star found shown was switched on by Level.
    for (int k = 1; k <= 3; ++k) e.create("Star" + std::to_string(k), &b).setActive(false);
    auto& level = b.addComponent<Level>();
    // These fields are filled after addComponent has returned, so Level can use them only from a
    // later step; the test runs a frame before it checks. The objects belong to the engine, and
    // the pointers handed back are good only while those objects exist.
    level.number = number;
    level.label = l.ref();
    level.lockimage = lock->ref();
    return level;
}

TEST_F(MapGlueTest, TheGamesOwnButtonOpensOnThePreviousBestScoreAndShowsItsStars) {
    // A level opens on the score of the one before it: Score4 opens level 5, while level 6 stays
    // locked because Score5 is not set.
    Prefs::setInt("Score4", 1200);
    // The star key pads the level number to three digits, unlike the score keys. Score11 is not
    // set, so the stars of level 12 are shown without waiting for that score.
    Prefs::setInt("Level.012.StarsCount", 2);
    hx::GameObject *lock5 = nullptr, *lock6 = nullptr, *lock12 = nullptr;
    hx::UiText *label5 = nullptr, *label6 = nullptr, *label12 = nullptr;
    ownButton(engine, 5, lock5, label5);
    ownButton(engine, 6, lock6, label6);
    Level& twelve = ownButton(engine, 12, lock12, label12);
    frames(1);
    EXPECT_FALSE(lock5->activeSelf());
    EXPECT_EQ(label5->text, "5");
    EXPECT_TRUE(lock6->activeSelf()) << "no best score for level 5";
    EXPECT_EQ(label6->text, "");
    hx::GameObject& b12 = twelve.gameObject();
    EXPECT_TRUE(b12.findChild("Star1")->activeSelf());
    EXPECT_TRUE(b12.findChild("Star2")->activeSelf());
    EXPECT_FALSE(b12.findChild("Star3")->activeSelf());
}

TEST_F(MapGlueTest, TheBestScoreOfTheChosenLevelShowsWhileTheDialogIsOpen) {
    Prefs::setInt("OpenLevel", 7);
    Prefs::setInt("Score7", 15300);
    hx::GameObject& dialog = engine.create("MenuPlay");
    // Hidden before the component is added, so that setActive(true) below is its first showing. No
    // frame runs in this test: the text has to change within the setActive calls themselves.
    dialog.setActive(false);
    hx::GameObject& slot = engine.create("Slot", &dialog);
    auto& score = engine.create("Score", &slot).addComponent<hx::UiText>("old");
    dialog.addComponent<Offlineleadboard>();
    dialog.setActive(true);
    EXPECT_EQ(score.text, "15300");
    dialog.setActive(false);
    EXPECT_EQ(score.text, "");
    Prefs::setInt("OpenLevel", 8);
    dialog.setActive(true);
    // Level 8 has no stored score, which shows as 0 and not as the 15300 of level 7.
    EXPECT_EQ(score.text, "0");
}

TEST_F(MapGlueTest, EveryShippedLevelHasItsTargetFromItsFile) {
    // The shipped files, counted in the data folder.
    int files = 0;
    // regex_match needs the whole name to fit, so 12.tmx counts and a name with other letters
    // before the dot does not.
    const std::regex numbered(R"((\d+)\.tmx)");
    for (const auto& entry : std::filesystem::directory_iterator(hx::TextAssets::root() / "Levels"))
        if (std::regex_match(entry.path().filename().string(), numbered)) ++files;
    ASSERT_GT(files, 0);

    const std::vector<Target> targets = hexpop::shippedLevelTargets();
    ASSERT_EQ(int(targets.size()), files + 1) << "entry 0 is not used";
    int rounded = 0;
    // The table is indexed by level number, hence the extra entry. The loop also expects the files
    // to run from 1 to files without a gap, since a missing number would not load.
    for (int n = 1; n <= files; ++n) {
        ASSERT_TRUE(LevelData::LoadDataFromXML(n)) << LevelData::lastError();
        // Target and ModeGame are separate enums compared by value, so their numbering has to stay
        // in step.
        EXPECT_EQ(int(targets[std::size_t(n)]), int(LevelData::mode)) << "level " << n;
        rounded += LevelData::mode == ModeGame::Rounded;
    }
    EXPECT_GT(rounded, 0) << "the shipped levels include round ones, so the table is not all one kind";
    LevelData::ResetStatics();
}

} // namespace
