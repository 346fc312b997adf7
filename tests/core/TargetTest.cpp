// Targets and the end of a level: the rules the controller checks every frame, in their order, and
// the goal size each mode shows.
#include "support/CaseName.h"
#include "support/ShotFixture.h"

#include "balls/ball.h"
#include "core/ModeGame.h"

using namespace scenario;

namespace {

// A full top row, so a vertical level starts with no target already won.
std::string fullTop(int mode) {
    // Neighbouring cells never share a number, so the row holds no ready group of equal balls at
    // the start.
    return tileMapLevel(
        {{"GM", std::to_string(mode)}, {"LMT", "10"}, {"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}},
        {{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2}});
}

class TargetTest : public ShotTest {};

namespace TheFirstEndRuleThatHoldsIsTakenTable {
const auto V = ModeGame::Vertical, R = ModeGame::Rounded, A = ModeGame::Animals;
const auto P = GameState::Playing, W2 = GameState::WaitForTarget2, Win = GameState::Win, Over = GameState::GameOver;
struct Case {
    ModeGame mode;
    GameState in;
    int targets, total, moves;
    bool shot;
    GameState out;
};
// Columns: mode, state before the frame, targets counted, TotalTargets, moves left, whether a shot
// is under way, state after. Vertical wins at 6 targets, Rounded at 1 but from WaitForTarget2 and
// not from Playing, Animals at its total. A total of 0 is no win, so 4 of 0 plays on. No moves
// left loses a row that is in Playing with no win reached and no shot under way.
const Case cases[] = {
    {V, P, 6, 0, 5, false, Win},
    {V, P, 5, 0, 5, false, P},
    {V, W2, 6, 0, 5, false, W2},
    {V, P, 6, 0, 0, false, Win}, // both a win and the loss hold: won
    {R, W2, 1, 0, 5, false, Win},
    {R, P, 1, 0, 5, false, P},
    {R, W2, 1, 0, 0, false, Win},
    {R, W2, 0, 0, 0, false, W2}, // the rescue check is under way: not lost
    {A, P, 3, 3, 5, false, Win},
    {A, P, 2, 3, 5, false, P},
    {A, P, 4, 0, 5, false, P},
    {A, P, 3, 3, 0, false, Win},
    {A, P, 0, 3, 0, false, Over},
    {V, P, 0, 0, -1, false, Over},
    {A, P, 0, 3, 0, true, P}, // the last shot is still being swept
    {A, GameState::Pause, 0, 3, 0, false, GameState::Pause},
};
} // namespace TheFirstEndRuleThatHoldsIsTakenTable

class TheFirstEndRuleThatHoldsIsTaken
    : public TargetTest,
      public ::testing::WithParamInterface<TheFirstEndRuleThatHoldsIsTakenTable::Case> {};

// Each row starts a fresh level, forces the state and the counters by hand, and lets the
// controller judge them in a single frame.
TEST_P(TheFirstEndRuleThatHoldsIsTaken, EachCase) {
    using namespace TheFirstEndRuleThatHoldsIsTakenTable;
    const Case& k = GetParam();
    SCOPED_TRACE(std::string(Modes::name(k.mode)) + " " + std::string(GameStates::name(k.in)) + " targets " +
                 std::to_string(k.targets) + " moves " + std::to_string(k.moves) + (k.shot ? " shot" : ""));
    start(fullTop(int(k.mode)));
    run("play");
    mainscript& c = controller();
    // This and the writes below come after start and play, so that setting up the level cannot
    // overwrite them.
    GamePlay::Instance->GameStatusDirect(k.in);
    c.TargetCounter1(k.targets);
    c.TotalTargets = k.total;
    LevelData::LimitAmount = float(k.moves);
    // A filled newBall stands for a shot under way, and the catapult box is simply an object at
    // hand. The animals row with 0 of 3 targets and 0 moves depends on it: the same numbers
    // without a shot end in GameOver.
    if (k.shot) c.newBall = c.boxCatapult;
    frames(1);
    EXPECT_EQ(GameStates::name(state()), GameStates::name(k.out));
    const auto ends = eventsOf("level_end");
    // An end is logged once, together with the change of state; rows that keep their state, such
    // as Vertical with 5 targets, must log none.
    EXPECT_EQ(ends.size(), k.out == k.in ? 0u : 1u);
    if (!ends.empty()) {
        EXPECT_EQ(ends.back()["won"], k.out == Win);
    }
}
INSTANTIATE_TEST_SUITE_P(TargetTest, TheFirstEndRuleThatHoldsIsTaken,
                         ::testing::ValuesIn(TheFirstEndRuleThatHoldsIsTakenTable::cases), scenario::CaseName());

namespace TheGoalShownDependsOnTheModeTable {
struct Case {
    int mode;
    int goal;
};
// Vertical shows 6 and Rounded 1, the same counts that win in the table of end rules. Animals has
// no fixed number and is tested apart.
const Case values[] = {Case{0, 6}, Case{1, 1}};
} // namespace TheGoalShownDependsOnTheModeTable

class TheGoalShownDependsOnTheMode : public TargetTest,
                                     public ::testing::WithParamInterface<TheGoalShownDependsOnTheModeTable::Case> {};

TEST_P(TheGoalShownDependsOnTheMode, EachCase) {
    using namespace TheGoalShownDependsOnTheModeTable;
    const Case k = GetParam();
    start(fullTop(k.mode));
    EXPECT_EQ(dumpNow()["targets_total"], k.goal);
}
INSTANTIATE_TEST_SUITE_P(TargetTest, TheGoalShownDependsOnTheMode,
                         ::testing::ValuesIn(TheGoalShownDependsOnTheModeTable::values), scenario::CaseName());

// An animals level shows the controller's own count.
TEST_F(TargetTest, TheGoalShownOfAnAnimalsLevelIsTheControllersCount) {
    start(fullTop(2));
    // Set after the level has started, so the dump has to report the current field and not a
    // figure kept from loading.
    controller().TotalTargets = 4;
    EXPECT_EQ(dumpNow()["targets_total"], 4);
}

TEST_F(TargetTest, AnAnimalsLevelIsWonWhenEveryTopRowCreatureIsFree) {
    // The top row's balls are the creatures to free: the total is their number.
    start(fullTop(2));
    run("play");
    int marked = 0;
    // isTarget adds 0 or 1, so the sum is the number of marked balls: 11, one for each cell of the
    // full top row.
    for (auto* b : fieldBalls()) marked += b->getComponent<ball>()->isTarget;
    EXPECT_EQ(marked, 11);
    EXPECT_EQ(controller().TotalTargets, marked);
    // One short of the total: 10 of 11 must leave the level in play, and 11 then wins it.
    controller().TargetCounter1(10);
    frames(1);
    EXPECT_EQ(state(), GameState::Playing);
    controller().TargetCounter1(11);
    frames(1);
    EXPECT_EQ(state(), GameState::Win);
}

TEST_F(TargetTest, ABurstTopRowCreatureOfAnAnimalsLevelFliesToTheCounter) {
    start(fullTop(2));
    run("play");
    const int before = controller().TargetCounter1();
    hx::GameObject* top = nullptr;
    // The loop does not stop at a match, so the last marked ball is taken; any marked one would
    // serve.
    for (auto* b : fieldBalls())
        if (b->getComponent<ball>()->isTarget) top = b;
    ASSERT_NE(top, nullptr);
    top->getComponent<ball>()->growUp(); // bursts it
    // Leaves time for the burst and the flight to finish before the count is compared.
    seconds(3);
    EXPECT_EQ(controller().TargetCounter1(), before + 1);
}

TEST_F(TargetTest, EveryTargetCountedIsLogged) {
    start(fullTop(0));
    run("play");
    // Without an argument TargetCounter1 reads the count, with one it sets it. The full top row
    // starts at 0, so the logged event carries 1.
    controller().TargetCounter1(controller().TargetCounter1() + 1);
    const auto counted = eventsOf("target");
    ASSERT_FALSE(counted.empty());
    EXPECT_EQ(counted.back()["count"], 1);
}

TEST_F(TargetTest, AVerticalLevelWithSixEmptyTopCellsIsWonWhenPlayBegins) {
    // The top row has six zeros, just the number Vertical needs, so the counter is full before
    // play. The win still has to wait: the state is not Win until play has begun, and two frames
    // later winStarted is set.
    start(tileMapLevel({{"GM", "0"}, {"LMT", "10"}}, {{1, 0, 0, 2, 0, 0, 3, 0, 0, 1, 2}, {1, 2, 3}}));
    EXPECT_GE(controller().TargetCounter1(), 6);
    EXPECT_NE(state(), GameState::Win);
    run("play\nframes 2");
    EXPECT_TRUE(GamePlay::Instance->winStarted);
}

} // namespace
