// The help: which levels have a page, the way a level starts through the pre-level panel and its
// page, the mode pictures, and the "?" button in a level and on the map.
#include "support/ShotFixture.h"

#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "progress/PlayerKeys.h"
#include "ui/AnimationManager.h"
#include "ui/PreTutorial.h"
#include "ui/Tutorial.h"

using namespace scenario;

namespace {

std::string levelOfMode(int mode) {
    Properties props = {
        {"GM", std::to_string(mode)}, {"LMT", "20"}, {"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}};
    if (mode == 1) {
        // A small round cluster about the centre ball.
        Rows rows(10);
        // Rows 0 to 6 stay empty, so the cluster hangs from nothing. The 7 in the middle of row 8
        // is the centre ball, with neighbours in rows 7, 8 and 9.
        rows[7] = {0, 0, 0, 0, 3, 3};
        rows[8] = {0, 0, 0, 0, 1, 7, 1};
        rows[9] = {0, 0, 0, 0, 5, 5};
        return tileMapLevel(props, rows);
    }
    // The top row has six filled cells out of eleven, which is where the 6 in "Clear 6 cells of
    // the top row" comes from. Modes 0 and 2 share this field.
    return tileMapLevel(props, {{3, 3, 0, 0, 2, 2, 0, 0, 5, 5, 0}, {0, 0, 0, 0, 0, 0, 1}});
}

class TutorialScene : public ShotTest {
protected:
    void startAt(int level, int mode = 0) {
        const std::string text = levelOfMode(mode);
        start(&text, level);
        // Lets a script's "tap" line press a button by its path. A path that can't be clicked
        // fails the script with the name in the error. The handler asks for e() at each tap, so it
        // keeps no pointer to an engine.
        runner_->setTapHandler([this](std::string_view name, std::string* error) {
            if (e().system<hx::UiSystem>().clickByPath(name)) return true;
            *error = "no active button " + std::string(name);
            return false;
        });
    }
    std::vector<std::string> dialogs() { return dumpNow().at("dialogs").get<std::vector<std::string>>(); }
    // Reads the dialog list of the dump, so it tests what the dump reports and not the panel
    // object itself.
    bool shows(const std::string& dialog) {
        const auto d = dialogs();
        return std::find(d.begin(), d.end(), dialog) != d.end();
    }
    // Waits for the pre-level panel as a player would.
    void untilPanel() {
        ASSERT_TRUE(runner_->advanceUntil([this] { return panelShown(ObjectNames::PreTutorial); }, 30));
    }
    // The result is dereferenced unchecked, so the scene must already hold the Tutorial panel. It
    // is looked up anew on each call, which keeps it right after a scene is started again.
    Tutorial& tutorial() { return *panel("Tutorial")->getComponent<Tutorial>(); }
    // The path is relative to the Canvas, unlike the tap paths, which begin with it. A missing
    // object records a failure and gives an empty string, so the test goes on to its other checks.
    std::string textOf(const std::string& path) {
        hx::GameObject* o = named(ObjectNames::Canvas).findChild(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->getComponent<hx::UiText>()->text : std::string();
    }
    std::string spriteOf(const std::string& path) {
        hx::GameObject* o = named(ObjectNames::Canvas).findChild(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->getComponent<hx::UiImage>()->sprite : std::string();
    }
};

// Pages count from 0 and -1 means no page, which is also the answer for level 0 and for negative
// levels.
TEST(TutorialPages, ThePageTableNamesThirteenLevelsAndNoOthers) {
    const struct {
        int level, page;
    } cases[] = {{1, 0},  {2, 1},   {7, 6},   {8, 7},   {9, -1},  {10, -1}, {11, 8}, {12, -1},
                 {15, 9}, {16, -1}, {17, 10}, {26, 11}, {41, 12}, {42, -1}, {0, -1}, {-3, -1}};
    for (const auto& c : cases) EXPECT_EQ(Tutorial::PageFor(c.level), c.page) << "level " << c.level;
    // The two lookups must undo each other for every page: page 12 belongs to level 41, and level
    // 41 gives page 12 again.
    for (int page = 0; page < Tutorial::kPages; ++page)
        EXPECT_EQ(Tutorial::PageFor(Tutorial::LevelOf(page)), page) << "page " << page;
    // One past the last page gives level 0, which has no page of its own.
    EXPECT_EQ(Tutorial::LevelOf(Tutorial::kPages), 0);
    // The map's book opens at the last page the player has reached.
    const struct { int level, page; } upTo[] = {{0, 0}, {1, 0}, {9, 7}, {16, 9}, {40, 11}, {41, 12}, {100, 12}};
    // A level without a page takes the nearest earlier one: level 16 gives page 9, from level 15,
    // as the next page starts at 17. Level 0 still gives the first page, and level 100 stays on
    // the last.
    for (const auto& c : upTo) EXPECT_EQ(Tutorial::PageUpTo(c.level), c.page) << "level " << c.level;
}

TEST_F(TutorialScene, ALevelWithAPageShowsItAfterThePanelAndPlayStartsOnlyWhenItCloses) {
    // The first page, one in the middle and the last.
    const struct { int level, page; } cases[] = {{1, 0}, {8, 7}, {41, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        startAt(c.level);
        untilPanel();
        // The half second gives the panel time to go and the help page time to come up before
        // either is checked.
        run("tap Canvas/PreTutorial/Window/PlayButton\nseconds 0.5");
        ASSERT_TRUE(shows("Tutorial"));
        EXPECT_FALSE(panelShown(ObjectNames::PreTutorial));
        EXPECT_NE(state(), GameState::Playing) << "no shot before the page is read";
        EXPECT_EQ(tutorial().page(), c.page);
        // The labels and pictures are indexed by page number, so both lists must keep the order of
        // the page table. The check for empty text further down is needed because an empty label
        // would match an empty text here.
        EXPECT_EQ(textOf("Tutorial/Image/Text"), tutorial().labels.at(std::size_t(c.page)));
        EXPECT_EQ(spriteOf("Tutorial/Image/Picture"), tutorial().pictures.at(std::size_t(c.page)));
        EXPECT_FALSE(textOf("Tutorial/Image/Text").empty());
        run("tap Canvas/Tutorial/Image/PlayButton\nseconds 0.5");
        EXPECT_EQ(state(), GameState::Playing);
        EXPECT_FALSE(shows("Tutorial"));
    }
}

TEST_F(TutorialScene, ALevelWithoutAPageGoesStraightToPlayFromThePanel) {
    // Three levels that lie between paged ones and one beyond the last, all with -1 in the page
    // table.
    for (int level : {9, 10, 12, 42}) {
        SCOPED_TRACE("level " + std::to_string(level));
        startAt(level);
        untilPanel();
        run("tap Canvas/PreTutorial/Window/PlayButton\nseconds 0.2");
        EXPECT_EQ(state(), GameState::Playing);
        EXPECT_TRUE(dialogs().empty());
    }
}

TEST_F(TutorialScene, PlayInAScriptGetsPastTheHelpPage) {
    startAt(1);
    // Level 1 has a page, so this one command has to get through both the panel and the help page,
    // where the tests above tap each button.
    run("play");
    EXPECT_EQ(state(), GameState::Playing);
    EXPECT_TRUE(dialogs().empty());
}

TEST_F(TutorialScene, ThePanelShowsThePictureAndGoalOfTheLevelsMode) {
    const struct {
        int mode;
        const char* picture;
        const char* goal;
    } cases[] = {{0, "tut_mode_vertical", "Clear the top"},
                 {1, "tut_mode_rounded", "Rescue the Big Cherry Monster"},
                 {2, "tut_mode_animals", "Free the animals"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        // Level 9 is used for each mode because only the mode should change the picture and the
        // goal. The title takes the level number, and the moves line takes the 20 from LMT.
        startAt(9, c.mode);
        untilPanel();
        EXPECT_EQ(spriteOf("PreTutorial/Window/Picture"), c.picture);
        EXPECT_EQ(textOf("PreTutorial/Window/Goal"), c.goal);
        EXPECT_EQ(textOf("PreTutorial/Window/Title"), "Level 9");
        EXPECT_EQ(textOf("PreTutorial/Window/Moves"), "20 moves");
        // What the counter at the top counts, with the number it counts to.
        const std::string counts = textOf("PreTutorial/Window/Counts");
        // The animals line is built from the dump's own total, so the panel and the game's counter
        // must agree, with the singular for 1.
        const auto total = dumpNow().at("targets_total").get<int>();
        const std::string animals = "Free " + std::to_string(total) + (total == 1 ? " animal" : " animals");
        EXPECT_EQ(counts, c.mode == 0   ? "Clear 6 cells of the top row"
                          : c.mode == 1 ? "Free the Big Cherry Monster"
                                        : animals);
        // Without this, a level that counted nothing could still pass with "Free 0 animals".
        EXPECT_GT(total, 0);
    }
}

// Modes outside 0 to 2 give an empty line. The goal number appears in modes 0 and 2 only, and an
// animal goal of 1 drops the plural.
TEST(TutorialPages, TheCounterLineNamesWhatEachModeCounts) {
    const struct {
        int mode, goal;
        const char* line;
    } cases[] = {{0, 6, "Clear 6 cells of the top row"},
                 {1, 1, "Free the Big Cherry Monster"},
                 {2, 1, "Free 1 animal"},
                 {2, 12, "Free 12 animals"},
                 {3, 4, ""},
                 {-1, 4, ""}};
    for (const auto& c : cases) EXPECT_EQ(PreTutorial::countsFor(c.mode, c.goal), c.line) << c.mode << " " << c.goal;
}

// In a level the help page is the same book as on the map: its arrows turn it, and its cross starts
// play as its button does.
TEST_F(TutorialScene, TheLevelsHelpPageTurnsWithItsArrowsAndItsCrossStartsPlay) {
    startAt(1);
    untilPanel();
    run("tap Canvas/PreTutorial/Window/PlayButton\nseconds 0.5");
    ASSERT_TRUE(shows("Tutorial"));
    EXPECT_EQ(textOf("Tutorial/Image/PageNumber"), "1 / 13");
    // activeSelf reads the arrow's own flag, so this holds because the arrow itself is switched
    // off and not because a parent is hidden.
    EXPECT_FALSE(panel("Tutorial")->findChild("Image/Prev")->activeSelf()) << "no page before the first";
    run("tap Canvas/Tutorial/Image/Next");
    EXPECT_EQ(tutorial().page(), 1);
    EXPECT_EQ(textOf("Tutorial/Image/PageNumber"), "2 / 13");
    run("tap Canvas/Tutorial/Image/Prev");
    EXPECT_EQ(tutorial().page(), 0);
    // Turning pages there and back must leave the level waiting. Only the cross, tapped next, or
    // the play button lets it begin.
    EXPECT_NE(state(), GameState::Playing);
    run("tap Canvas/Tutorial/Image/Close\nseconds 0.5");
    EXPECT_EQ(state(), GameState::Playing);
    EXPECT_FALSE(shows("Tutorial"));
}

TEST_F(TutorialScene, InfoInALevelShowsThePanelAgainAndItsButtonResumesPlay) {
    // Level 9 has no help page, so the info button can bring back only the panel, and its button
    // leads straight back to play.
    startAt(9);
    run("play");
    ASSERT_EQ(state(), GameState::Playing);
    run("tap Canvas/InfoButton\nseconds 0.3");
    EXPECT_TRUE(shows(std::string(ObjectNames::PreTutorial)));
    EXPECT_FALSE(shows("Tutorial"));
    run("tap Canvas/PreTutorial/Window/PlayButton\nseconds 0.3");
    EXPECT_EQ(state(), GameState::Playing);
    EXPECT_TRUE(dialogs().empty());
}

TEST_F(TutorialScene, InfoOnTheMapOpensTheBookAtThePlayersLevelAndItsArrowsTurnThePages) {
    // The open level is stored before the new engine loads the map, so the map finds it from its
    // first frame. Level 16 has no page of its own, which makes the book fall back to page 9.
    hx::Prefs::setInt(PlayerKeys::OpenLevel, 16);
    // This replaces the fixture's engine, so pointers into the earlier scene are dead from here
    // on. startAt is not called and no tap handler is set, so the test clicks through the UiSystem
    // and steps the frames itself.
    engine_ = std::make_unique<hx::Engine>();
    hexpop::registerScenes(*engine_);
    ASSERT_TRUE(engine_->loadSceneNow("map"));
    frames(1);
    ASSERT_TRUE(e().system<hx::UiSystem>().clickByPath("Canvas/InfoButton"));
    frames(20);
    hx::GameObject* book = panel("Tutorial");
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(AnimationManager::IsOpen(*book));
    EXPECT_FALSE(panelShown(ObjectNames::PreTutorial));
    EXPECT_EQ(tutorial().page(), 9); // the light balls, from level 15
    ASSERT_TRUE(e().system<hx::UiSystem>().clickByPath("Canvas/Tutorial/Image/Next"));
    EXPECT_EQ(tutorial().page(), 10);
    EXPECT_EQ(textOf("Tutorial/Image/Text"), tutorial().labels.at(10));
    EXPECT_EQ(textOf("Tutorial/Image/PageNumber"), "11 / 13");
    // Jumps from page 10 to page 12, the last, without going through the arrows. ShowPage must set
    // the arrows itself for the next two checks to hold.
    tutorial().ShowPage(Tutorial::kPages - 1);
    EXPECT_FALSE(panel("Tutorial")->findChild("Image/Next")->activeSelf()) << "no page after the last";
    EXPECT_TRUE(panel("Tutorial")->findChild("Image/Prev")->activeSelf());
    ASSERT_TRUE(e().system<hx::UiSystem>().clickByPath("Canvas/Tutorial/Image/PlayButton"));
    // On the map the same button only closes the book, and the frames give it time to go.
    frames(30);
    EXPECT_FALSE(panelShown("Tutorial"));
}

} // namespace
