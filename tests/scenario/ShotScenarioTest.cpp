#include <algorithm>
// Whole shots through the real level scene and the script runner: bursts and their points, misses,
// the launcher's colours, a won level's stored result, a level lost on its last move, and replays.
#include "support/CaseName.h"
#include "support/ShotFixture.h"

#include "balls/ColorBallScript.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "progress/PlayerKeys.h"

using namespace scenario;

namespace {

struct Cell {
    int row, col, color;
};

// A hanging level (animals mode: no target stars, so empty top cells do not win it) with these balls
// and nothing else. The field is not lifted: row 0 sits just under the top wall, column 5 a little
// left of the launcher.
std::string level(const std::vector<Cell>& cells, int moves = 10, int colors = 0, int mode = 2) {
    Rows rows(8, std::vector<int>(11, 0));
    for (const Cell& c : cells) rows[std::size_t(c.row)][std::size_t(c.col)] = c.color;
    Properties props = {{"GM", std::to_string(mode)},
                        {"LMT", std::to_string(moves)},
                        {"STAR1", "50"},
                        {"STAR2", "100"},
                        {"STAR3", "200"}};
    if (colors > 0) props.push_back({"COLORS", std::to_string(colors)});
    return tileMapLevel(props, rows);
}

constexpr int kRed = 3, kGreen = 2;

// Two red balls either side of the top cell of column 5, far from each other; two more in the corners
// keep red in play after the burst.
std::string pairAroundTheTarget() {
    return level({{0, 4, kRed}, {0, 6, kRed}, {0, 0, kRed}, {0, 10, kRed}});
}

// The field of the last event of that type in the dump, or -1 when there is none.
int eventValue(const nlohmann::json& dump, std::string_view type, std::string_view field) {
    int value = -1;
    for (const auto& ev : dump["events"])
        if (ev.value("type", "") == type) value = ev.value(std::string(field), -1);
    return value;
}

class ShotScenario : public ShotTest {};

TEST_F(ShotScenario, AShotBetweenTwoOfItsColourBurstsThreeForSixtyPoints) {
    start(pairAroundTheTarget());
    auto d = run("play\nidle 10\nshoot -0.17 3\nidle 10\ndump").at(0);
    EXPECT_EQ(d["score"], 60);
    EXPECT_EQ(eventValue(d, "burst", "size"), 3);
    EXPECT_EQ(eventValue(d, "popup", "value"), 60);
    EXPECT_EQ(d["combo"], 1);
    EXPECT_EQ(d["moves"], 9);
    EXPECT_EQ(d["stars"], 1);
    EXPECT_EQ(d["field"].size(), 2u) << d["field"].dump();
    EXPECT_EQ(d["shot"], false);
}

TEST_F(ShotScenario, TwoTouchingNeighboursAreCountedTwiceForAHundredPoints) {
    start(level({{0, 6, kRed}, {1, 5, kRed}, {0, 0, kRed}, {0, 10, kRed}}));
    auto d = run("play\nidle 10\nshoot -0.45 3\nidle 10\ndump").at(0);
    EXPECT_EQ(eventValue(d, "burst", "size"), 4);
    EXPECT_EQ(d["score"], 100);
}

TEST_F(ShotScenario, AShotThatBurstsNothingCountsAMissAndEndsTheCombo) {
    start(pairAroundTheTarget());
    run("play\nidle 10\nshoot -0.17 3\nidle 10\nseconds 1.5\ndump");
    ASSERT_EQ(controller().ComboCount(), 1);
    auto d = run("shoot -0.17 3\nidle 10\ndump").at(0);
    EXPECT_EQ(eventValue(d, "shot", "group"), 1);
    EXPECT_EQ(eventValue(d, "shot", "bounceCounter"), 1);
    EXPECT_EQ(eventValue(d, "burst", "size"), -1);
    EXPECT_EQ(d["combo"], 0);
    EXPECT_EQ(d["score"], 60);
    EXPECT_EQ(d["moves"], 8);
    EXPECT_FALSE(controller().FireEffect->activeSelf());
}

TEST_F(ShotScenario, TheLauncherOnlyOffersColoursStillInTheField) {
    // Three colours in the level's palette; the green and blue balls are turned into placeholders
    // before play, so only red is left in play.
    start(level({{0, 0, kRed}, {0, 3, kRed}, {0, 7, kRed}, {0, 10, kRed}, {1, 0, kGreen}, {1, 9, 1}}));
    ASSERT_EQ(LevelData::colorsDict.size(), 3u);
    for (auto* b : fieldBalls())
        if (b->tag() != "red") b->setTag("empty");
    auto dumps = run("play\nidle 10\ndump\nshoot 2.5 3\nidle 10\ndump\nshoot -2.5 3\nidle 10\ndump");
    for (const auto& d : dumps) {
        EXPECT_EQ(d["launcher"]["catapult"], "red") << d["launcher"].dump();
        EXPECT_EQ(d["launcher"]["second"], "red") << d["launcher"].dump();
    }
}

TEST_F(ShotScenario, TheLauncherBallChangesColourWhenItsColourLeavesTheField) {
    start(level({{0, 4, kRed}, {0, 6, kRed}, {0, 0, kGreen}, {0, 10, kGreen}}));
    run("play\nidle 10");
    // Make the ball ready to shoot red whatever it drew, then burst the last red pair with it.
    auto* held = controller().boxCatapult->getComponent<Grid>()->Busy();
    ASSERT_NE(held, nullptr);
    held->getComponent<ColorBallScript>()->SetColor(BallColor::red);
    auto d = run("shoot -0.17 3\nidle 10\nseconds 1.2\ndump").at(0);
    ASSERT_EQ(eventValue(d, "burst", "size"), 3);
    EXPECT_EQ(d["launcher"]["catapult"], "green");
}

namespace AWonLevelPushesOutItsMovesAndStoresOnlyBetterResultsTable {
// The burst pays 60; the pushed-out moves then land in the pots and pay on top. What is stored is
// the better of the stored results and the level's final ones.
struct Case {
    int storedStars, storedScore;
};
const Case values[] = {Case{0, 0}, Case{3, 50000}, Case{1, 10}};
} // namespace AWonLevelPushesOutItsMovesAndStoresOnlyBetterResultsTable

class AWonLevelPushesOutItsMovesAndStoresOnlyBetterResults
    : public ShotScenario,
      public ::testing::WithParamInterface<AWonLevelPushesOutItsMovesAndStoresOnlyBetterResultsTable::Case> {};

TEST_P(AWonLevelPushesOutItsMovesAndStoresOnlyBetterResults, EachCase) {
    using namespace AWonLevelPushesOutItsMovesAndStoresOnlyBetterResultsTable;
    const Case c = GetParam();
    SCOPED_TRACE(c.storedScore);
    hx::Prefs::setInt(PlayerKeys::StarsKey(1), c.storedStars);
    hx::Prefs::setInt(PlayerKeys::ScoreKey(1), c.storedScore);
    start(pairAroundTheTarget());
    hx::Input::setDevKeysAllowed(true);
    run("play\nidle 10\nshoot -0.17 3\nidle 10\nkey W\nseconds 12");
    EXPECT_EQ(LevelData::LimitAmount.get(), 0.f) << "every move left is pushed out";
    EXPECT_TRUE(panelShown(ObjectNames::MenuComplete));
    const int score = mainscript::Score();
    const int stars = score >= 200 ? 3 : score >= 100 ? 2 : score >= 50 ? 1 : 0; // STAR1..3 of the level
    EXPECT_GE(score, 60);
    EXPECT_EQ(controller().stars, stars);
    EXPECT_EQ(hx::Prefs::getInt(PlayerKeys::StarsKey(1), -1), std::max(c.storedStars, stars));
    EXPECT_EQ(hx::Prefs::getInt(PlayerKeys::ScoreKey(1), -1), std::max(c.storedScore, score));
}
INSTANTIATE_TEST_SUITE_P(ShotScenario, AWonLevelPushesOutItsMovesAndStoresOnlyBetterResults,
                         ::testing::ValuesIn(AWonLevelPushesOutItsMovesAndStoresOnlyBetterResultsTable::values),
                         scenario::CaseName());

TEST_F(ShotScenario, TheLastMoveLosesTheLevelOnlyOnceItsShotIsOver) {
    start(pairAroundTheTarget());
    run("play\nidle 10");
    LevelData::LimitAmount = 1;
    run("shoot 2 3");
    bool sawLastMoveInFlight = false;
    for (int frame = 0; frame < 240 && state() != GameState::GameOver; ++frame) {
        if (LevelData::LimitAmount <= 0 && controller().newBall) {
            sawLastMoveInFlight = true;
            EXPECT_EQ(state(), GameState::Playing);
        }
        frames(1);
    }
    EXPECT_TRUE(sawLastMoveInFlight);
    EXPECT_EQ(state(), GameState::GameOver);
    EXPECT_FALSE(controller().newBall);
}

TEST_F(ShotScenario, TheSameSeedPlaysTheSameGame) {
    const std::string script = "play\nidle 10\nshoot -0.17 3\nidle 10\nshoot 1.3 2\nidle 10\nshoot -2 1\nidle 10\ndump";
    const std::string text = level({{0, 4, kRed}, {0, 6, 6}, {1, 2, 6}, {1, 8, 6}, {2, 5, 6}}, 10, 3);
    start(text);
    const auto first = run(script).at(0);
    TearDown();
    SetUp();
    start(text);
    const auto second = run(script).at(0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first["moves"], 7);
}

} // namespace
