// The built-in player: where its predictor says a shot comes to rest (checked against the real
// flight), what it chooses to shoot at, and a whole level played by it.
#include <cmath>

#include "balls/ball.h"
#include "host/AutoPlayer.h"
#include "play/ShotPredictor.h"
#include "support/ShotFixture.h"

namespace {

using hexpop::AutoPlayer;
using hexpop::ShotPredictor;
using scenario::Properties;
using scenario::Rows;

constexpr int kBlue = 1, kGreen = 2, kRed = 3, kYellow = 5;
// A full top row, so that play does not end at once on an empty top.
const std::vector<int> kGreenTop(11, kGreen);
const std::vector<int> kMixedTop = {kGreen, kBlue, kGreen, kBlue, kGreen, kBlue, kGreen, kBlue, kGreen, kBlue, kGreen};

std::string level(const Rows& rows, int moves = 20) {
    Properties props = {
        {"GM", "0"}, {"LMT", std::to_string(moves)}, {"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}};
    return scenario::tileMapLevel(props, rows);
}

class AutoPlayerTest : public scenario::ShotTest {
protected:
    void startPlaying(const std::string& text) {
        start(text);
        run("play\nidle");
    }
    hx::Vec2 launcherPos() {
        hx::GameObject* slot = controller().boxCatapult.get();
        return slot ? slot->position().xy() : hx::Vec2{};
    }
    std::string launcherColor() { return dumpNow()["launcher"]["catapult"].get<std::string>(); }
    int findBall(const ShotPredictor::Field& f, int row, int col) {
        int i = col + 11 * row;
        EXPECT_FALSE(f.slots.at(std::size_t(i)).tag.empty()) << "no ball at " << row << "," << col;
        return i;
    }
    // Shoots towards a world point and returns the cell (row*11+col) the shot ball took, or -1.
    int shootAndFindCell(hx::Vec2 towards, const ShotPredictor::Field& before) {
        run("shoot " + std::to_string(towards.x) + " " + std::to_string(towards.y) + "\nidle\nseconds 0.5");
        ShotPredictor::Field after = ShotPredictor::capture();
        int found = -1;
        for (std::size_t i = 0; i < after.slots.size(); ++i)
            if (before.slots[i].tag.empty() && !after.slots[i].tag.empty()) found = int(i);
        return found;
    }
};

TEST_F(AutoPlayerTest, StraightShotAtABallRestsInTheCellBelowIt) {
    startPlaying(level({kGreenTop, {0, 0, 0, 0, 0, kBlue}}));
    ShotPredictor::Field f = ShotPredictor::capture();
    const int target = findBall(f, 1, 5);
    const hx::Vec2 from = launcherPos();
    const hx::Vec2 dir = f.slots[std::size_t(target)].pos - from;
    ShotPredictor::Landing landing = ShotPredictor::predict(f, from, dir);
    ASSERT_GE(landing.cell, 0);
    EXPECT_EQ(landing.bounces, 0);
    EXPECT_EQ(landing.cell / 11, 2) << "the row below the ball";
    auto below = ShotPredictor::neighbours(f, target);
    EXPECT_NE(std::find(below.begin(), below.end(), landing.cell), below.end());
    EXPECT_EQ(shootAndFindCell(from + dir, f), landing.cell);
}

TEST_F(AutoPlayerTest, ShotAtTheWallBouncesToTheMirroredSide) {
    startPlaying(level({kMixedTop}));
    ShotPredictor::Field f = ShotPredictor::capture();
    const hx::Vec2 from = launcherPos();
    // Towards the left wall at a steep angle: after one bounce it climbs on the right of the field.
    const hx::Vec2 dir{-1.f, 1.f};
    ShotPredictor::Landing landing = ShotPredictor::predict(f, from, dir);
    ASSERT_GE(landing.cell, 0);
    EXPECT_EQ(landing.bounces, 1);
    EXPECT_GT(f.slots[std::size_t(landing.cell)].pos.x, 0.f);
    // The same straight line without the wall would end far to the left.
    ShotPredictor::Field open = f;
    open.wallX = 100;
    ShotPredictor::Landing unbounced = ShotPredictor::predict(open, from, dir);
    EXPECT_EQ(unbounced.bounces, 0);
    EXPECT_NE(unbounced.cell, landing.cell);
    EXPECT_EQ(shootAndFindCell(from + dir * 4, f), landing.cell);
}

// The predictor and the game's flight agree on the cell for a table of shots: slanted, into the gaps
// of a ragged second row, off either wall. These stop between balls, where the first, small circle
// of the ball's search decides the cell, so a predictor whose search or touch rules drift from the
// ball's picks another cell here.
struct TableShot {
    const char* what;
    hx::Vec2 direction;
};

class PredictedShotTest : public AutoPlayerTest, public ::testing::WithParamInterface<TableShot> {};

TEST_P(PredictedShotTest, PredictedCellIsTheCellTheShotTakes) {
    startPlaying(level(
        {kMixedTop, {kRed, 0, kYellow, 0, 0, kRed, 0, kYellow, 0, 0, kRed}, {0, 0, kBlue, 0, 0, 0, 0, 0, kBlue}}));
    const ShotPredictor::Field f = ShotPredictor::capture();
    const hx::Vec2 from = launcherPos();
    const hx::Vec2 dir = GetParam().direction;
    const ShotPredictor::Landing landing = ShotPredictor::predict(f, from, dir);
    ASSERT_GE(landing.cell, 0);
    EXPECT_EQ(shootAndFindCell(from + dir * 6, f), landing.cell);
}

INSTANTIATE_TEST_SUITE_P(Shots, PredictedShotTest,
                         ::testing::Values(TableShot{"a little left", {-0.12f, 1}},
                                           TableShot{"towards the left gap", {-0.45f, 1}},
                                           TableShot{"just past a ball's edge", {0.33f, 1}},
                                           TableShot{"steep right, off the wall", {1.3f, 1}},
                                           TableShot{"flat left, off the wall", {-2.2f, 1}}),
                         [](const auto& info) { return "shot" + std::to_string(info.index); });

TEST_F(AutoPlayerTest, ChosenTargetIsTheCellThatBurstsTheTwoOfTheLauncherColour) {
    // Two of every colour in play, each pair next to an empty cell.
    startPlaying(level({{kRed, kRed, 0, kBlue, kBlue, 0, kYellow, kYellow, 0, kGreen, kGreen}}));
    const std::string color = launcherColor();
    ShotPredictor::Field f = ShotPredictor::capture();
    std::vector<int> pair;
    for (std::size_t i = 0; i < f.slots.size(); ++i)
        if (f.slots[i].tag == color) pair.push_back(int(i));
    ASSERT_EQ(pair.size(), 2u) << color;
    auto aim = hexpop::BestShot::choose();
    ASSERT_TRUE(aim.has_value());
    ShotPredictor::Outcome outcome = ShotPredictor::evaluate(f, aim->cell, color);
    EXPECT_EQ(outcome.burst, 3) << "cell " << aim->cell;
}

TEST_F(AutoPlayerTest, EvaluateCountsBurstAndDropAndTopRowTargets) {
    startPlaying(level({{kRed, kRed, 0, kBlue}, {kGreen, kGreen}}));
    ShotPredictor::Field f = ShotPredictor::capture();
    // Red at row 0 col 2 joins the two reds: they burst, and the greens below the reds lose their hold.
    ShotPredictor::Outcome red = ShotPredictor::evaluate(f, 2, "red");
    EXPECT_EQ(red.burst, 3);
    EXPECT_EQ(red.dropped, 2);
    EXPECT_EQ(red.targets, 3);
    // A blue there bursts nothing.
    ShotPredictor::Outcome blue = ShotPredictor::evaluate(f, 2, "blue");
    EXPECT_EQ(blue.burst, 0);
    EXPECT_EQ(blue.dropped, 0);
    EXPECT_LT(blue.value, red.value);
}

TEST_F(AutoPlayerTest, PlaysASmallLevelToAWin) {
    start(level({{kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue},
                 {kBlue, kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue, kRed}},
                30));
    AutoPlayer player(*runner_, false);
    AutoPlayer::Result r;
    std::string error;
    ASSERT_TRUE(player.play(r, &error)) << error;
    EXPECT_EQ(r.result, "win");
    EXPECT_GT(r.shots, 0);
    EXPECT_EQ(r.movesUsed, 30 - r.movesLeft);
    EXPECT_GT(r.score, 0);
    EXPECT_EQ(state(), GameState::Win);
}

} // namespace
