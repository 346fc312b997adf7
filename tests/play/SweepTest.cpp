// The controller's field upkeep: the sweep's delay and pacing, the launcher hand-over, detached
// groups falling, removing balls, the arcade rows and the rescue check of a rounded level.
#include "support/CaseName.h"
#include "support/ShotFixture.h"

#include <algorithm>

#include "balls/ball.h"
#include "core/Layers.h"
#include "core/Tags.h"

using namespace scenario;

namespace {

// A hanging level (animals mode: no target stars) with these rows and nothing else.
std::string hanging(const Rows& rows, const std::string& mode = "2") {
    // The mode can be replaced, so the same rows can be played under other rules; the rescue check
    // test relies on that.
    return tileMapLevel({{"GM", mode}, {"LMT", "10"}, {"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}}, rows);
}

// A rounded level: the centre ball (7) in row 4 with coloured balls around it.
std::string rounded(const Rows& rows) {
    return hanging(rows, "1");
}

class SweepTest : public ShotTest {
protected:
    // A failed ASSERT in here leaves only this helper. The calling test runs on, so its later
    // failures may just follow from this one.
    void startPlaying(const std::string& level) {
        start(level);
        run("play");
        ASSERT_EQ(state(), GameState::Playing);
    }
    // Cells are stored row by row, eleven to a row, so row 3, column 4 is index 4 + 11 * 3 = 37.
    // Null means that the cell is missing or holds no ball; an index past the last row throws.
    hx::GameObject* ballAt(int row, int col) {
        hx::GameObject* cell = builder().squares.at(std::size_t(col + 11 * row)).get();
        return cell ? cell->getComponent<Grid>()->Busy() : nullptr;
    }
    // Frames from the start of a sweep until it has finished examining candidates.
    int sweepFrames(int limit = 600) {
        // The first loop sits out the delay before the sweep, and only the second one counts. Both
        // use up the same limit, so a sweep that never starts or never ends cannot hang the test.
        // If it never starts, the result is 0.
        mainscript& c = controller();
        int n = 0;
        while (!c.destringAloneBall && limit-- > 0) frames(1);
        while (c.destringAloneBall && limit-- > 0) {
            frames(1);
            ++n;
        }
        return n;
    }
    // Frames from the start of a sweep until the shot it ends is over.
    int framesUntilShotEnds(int limit = 600) {
        // The catapult's cell stands in for a shot ball: the controller only needs a live
        // reference here that it can clear at the end. The count includes the delay before the
        // sweep, and a result equal to the limit means the shot never ended.
        mainscript& c = controller();
        c.newBall = c.boxCatapult;
        c.destroyAloneBall();
        int n = 0;
        while (c.newBall && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
};

namespace TheSweepWaitsLongerAfterABigBurstTable {
struct Case {
    int burst;
    double delay;
};
// The numbers fit 0.02 s for each burst ball with a floor of 0.6 s: 30 balls just reach the floor,
// 45 give 0.9 s and 60 give 1.2 s.
const Case values[] = {Case{0, 0.6}, Case{30, 0.6}, Case{45, 0.9}, Case{60, 1.2}};
} // namespace TheSweepWaitsLongerAfterABigBurstTable

class TheSweepWaitsLongerAfterABigBurst
    : public SweepTest,
      public ::testing::WithParamInterface<TheSweepWaitsLongerAfterABigBurstTable::Case> {};

TEST_P(TheSweepWaitsLongerAfterABigBurst, EachCase) {
    using namespace TheSweepWaitsLongerAfterABigBurstTable;
    const Case k = GetParam();
    SCOPED_TRACE(k.burst);
    // Six balls that do not touch keep the sweep busy for six frames once it begins.
    startPlaying(hanging({{1, 0, 2, 0, 1, 0, 2, 0, 1, 0, 2}}));
    mainscript& c = controller();
    c.countOfPreparedToDestroy = k.burst;
    c.destroyAloneBall();
    // The start is caught between two looks, 0.05 s before the delay is up and 0.01 s after it.
    // For 45 balls these fall at 0.85 s and 0.91 s. The second look needs a sweep that is still
    // running, hence the six separate balls.
    seconds(k.delay - 0.05);
    EXPECT_FALSE(c.destringAloneBall);
    seconds(0.06);
    EXPECT_TRUE(c.destringAloneBall);
}
INSTANTIATE_TEST_SUITE_P(SweepTest, TheSweepWaitsLongerAfterABigBurst,
                         ::testing::ValuesIn(TheSweepWaitsLongerAfterABigBurstTable::values), scenario::CaseName());

TEST_F(SweepTest, TheNextShotMayLeaveAtOnceAndTheShotEndsWithTheSweep) {
    startPlaying(hanging({{1, 0, 2, 0, 3}}));
    mainscript& c = controller();
    hx::GameObject* shot = ballAt(0, 0);
    ASSERT_NE(shot, nullptr);
    // Both references are set to the same ball to show that they are released at different times:
    // newBall2 during the call, which frees the launcher, and newBall only after the sweep.
    c.newBall = c.newBall2 = shot->ref();
    c.destroyAloneBall();
    EXPECT_FALSE(c.newBall2);
    EXPECT_TRUE(c.newBall);
    sweepFrames();
    EXPECT_TRUE(c.newBall) << "cleared one frame after the candidates";
    frames(2);
    EXPECT_FALSE(c.newBall);
}

// Balls that do not touch: each is a candidate of its own.
const Rows kApartBalls[] = {Rows{{1, 0, 1}}, Rows{{1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}},
                            Rows{{1, 0, 1, 0, 1}, {}, {2, 0, 2}}};

class EachExaminedCandidateCostsAFrame : public SweepTest, public ::testing::WithParamInterface<Rows> {};

// Against a field of one ball, measured in a scene of its own first.
TEST_P(EachExaminedCandidateCostsAFrame, EachCase) {
    startPlaying(hanging({{1}}));
    // This baseline holds the delay and the closing frames that every sweep has, so subtracting it
    // leaves the cost of the extra balls alone.
    const int single = framesUntilShotEnds();
    // The scene is torn down and built again by hand so that nothing of the first level remains.
    // The order keeps the calls paired with the SetUp and TearDown that the test framework makes
    // around the test.
    TearDown();
    SetUp();
    const Rows& rows = GetParam();
    startPlaying(hanging(rows));
    const int balls = int(fieldBalls().size());
    // One ball is already in the baseline, so six balls must take at least five frames more. It is
    // a lower bound only; extra frames are allowed.
    EXPECT_GE(framesUntilShotEnds() - single, balls - 1);
}
INSTANTIATE_TEST_SUITE_P(SweepTest, EachExaminedCandidateCostsAFrame, ::testing::ValuesIn(kApartBalls),
                         scenario::CaseName());

TEST_F(SweepTest, AGroupThatHangsFromNothingFallsAndFreesItsCells) {
    // Row 0 hangs from the top wall; the pair in row 3 touches nothing that does.
    startPlaying(hanging({{1, 1}, {}, {}, {0, 0, 0, 2, 2}}));
    hx::GameObject* anchored = ballAt(0, 0);
    // References are kept because the two balls leave their cells when they fall, and can then no
    // longer be found through ballAt.
    hx::ObjectRef loose[] = {ballAt(3, 3)->ref(), ballAt(3, 4)->ref()};
    controller().destroyAloneBall();
    sweepFrames();
    for (auto& ref : loose) {
        hx::GameObject* o = ref.get();
        ASSERT_NE(o, nullptr) << "still falling";
        EXPECT_EQ(o->layer(), Layers::Falling);
        EXPECT_EQ(o->tag(), Tags::Ball);
        // A falling ball must also leave its parent, or it would go on moving with the field.
        EXPECT_EQ(o->parent(), nullptr);
    }
    EXPECT_EQ(ballAt(3, 3), nullptr);
    EXPECT_EQ(ballAt(3, 4), nullptr);
    EXPECT_EQ(anchored->layer(), Layers::Ball);
    EXPECT_EQ(ballAt(0, 0), anchored);
    EXPECT_EQ(dumpNow()["falling"], 2);
}

TEST_F(SweepTest, AGroupSkipsBallsAlreadyDestroyed) {
    startPlaying(hanging({{1}, {}, {}, {0, 0, 0, 2, 2}}));
    hx::GameObject* burst = ballAt(3, 3);
    hx::GameObject* other = ballAt(3, 4);
    // Marked before the group is handed over, and the group is passed in directly without a sweep,
    // so the two balls differ in this flag alone.
    burst->getComponent<ball>()->Destroyed(true);
    controller().destroy(std::vector<hx::ObjectRef>{burst->ref(), other->ref()});
    EXPECT_EQ(burst->layer(), Layers::Default) << "moved off the field's layer, but not made to fall";
    EXPECT_NE(burst->tag(), Tags::Ball);
    EXPECT_EQ(other->layer(), Layers::Falling);
}

TEST_F(SweepTest, RemovingAllBallsSparesTheCentreBall) {
    startPlaying(rounded({{}, {}, {}, {0, 0, 0, 0, 1, 2}, {0, 0, 0, 0, 1, 7, 2}, {0, 0, 0, 0, 3, 3}}));
    controller().destroyAllballs();
    // Counted so that the test also fails when the centre ball is gone; the loop by itself would
    // then find nothing wrong.
    int centres = 0;
    for (auto* b : fieldBalls()) {
        if (b->tag() == Tags::CenterBall) {
            ++centres;
            EXPECT_EQ(b->layer(), Layers::Ball);
        } else {
            EXPECT_EQ(b->layer(), Layers::Default);
            EXPECT_TRUE(b->getComponent<ball>()->Destroyed());
        }
    }
    EXPECT_EQ(centres, 1);
}

TEST_F(SweepTest, RaisingTheFieldAddsARowAndEndsWithTheMovesCompletion) {
    startPlaying(hanging({{1}}));
    mainscript& c = controller();
    hx::GameObject& meshes = named("-Meshes");
    const float y0 = meshes.position().y;
    const std::size_t cells = builder().squares.size();
    // Cells and last row are both noted, because a raise has to add eleven cells and move the row
    // index along with them.
    const int lastRow = builder().lastRow;
    c.dropUp();
    EXPECT_TRUE(c.dropingDown);
    EXPECT_EQ(builder().squares.size(), cells + 11);
    EXPECT_EQ(builder().lastRow, lastRow + 1);
    c.dropUp(); // refused while the field moves
    EXPECT_EQ(builder().squares.size(), cells + 11);
    // Halfway through a rise of 0.5 that takes about 0.3 s, the field should be up by about 0.25.
    // The next wait brings the time to 0.35 s, past the end of the move.
    seconds(0.15);
    EXPECT_NEAR(meshes.position().y, y0 + 0.25f, 0.05f) << "a steady move";
    EXPECT_TRUE(c.dropingDown);
    seconds(0.2);
    EXPECT_NEAR(meshes.position().y, y0 + 0.5f, 1e-3);
    EXPECT_FALSE(c.dropingDown) << "the completion reached the controller";
    c.dropUp(); // moving again once the first raise is over
    EXPECT_EQ(builder().squares.size(), cells + 22);
}

TEST_F(SweepTest, TheArcadeDropMarksTheFieldMovingAndAddsATopRow) {
    startPlaying(hanging({{1, 0, 0, 0, 2}}));
    mainscript& c = controller();
    const std::size_t before = fieldBalls().size();
    // Unlike a raise, this drop is not over when the balls stop moving: the flag stays up until a
    // sweep has run, so the test starts one itself.
    c.dropDown();
    EXPECT_TRUE(c.dropingDown);
    EXPECT_GT(fieldBalls().size(), before) << "a new top row";
    c.destroyAloneBall();
    sweepFrames();
    EXPECT_FALSE(c.dropingDown) << "cleared when the sweep ends";
}

// The cells' shapes are off between shots, as in play: the drop still finds every ball's cell below,
// in its own column on the shifted and the plain rows, and the cell takes the ball at once; the new top
// row is made in the cells the old one left.
TEST_F(SweepTest, TheArcadeDropTakesEveryBallOneRowDownItsColumnWithItsCell) {
    startPlaying(hanging({{1, 0, 2}, {3, 4}}));
    mainscript& c = controller();
    builder().OffGridColliders();
    // Row and column of each ball before the drop. Two rows are used because neighbouring rows are
    // shifted against each other, and a ball must keep its column number across that shift.
    const int from[][2] = {{0, 0}, {0, 2}, {1, 0}, {1, 1}};
    std::vector<hx::GameObject*> dropped;
    for (auto [row, col] : from) {
        dropped.push_back(ballAt(row, col));
        ASSERT_NE(dropped.back(), nullptr) << row << "," << col;
    }
    c.dropDown();
    EXPECT_FALSE(builder().gridCollidersEnabled()) << "the shapes are left as they were";
    for (std::size_t i = 0; i < dropped.size(); ++i) {
        const int row = from[i][0] + 1, col = from[i][1];
        EXPECT_EQ(ballAt(row, col), dropped[i]) << "held by the cell below from the drop on: " << row << "," << col;
        // Ball and cell point at each other, so both directions are checked; the cell's side is in
        // the line above.
        EXPECT_EQ(dropped[i]->getComponent<ball>()->mesh, cell(row, col).ref());
    }
    EXPECT_EQ(ballAt(0, 0), nullptr) << "left by its ball, not yet taken by the new row";
    seconds(0.5);
    for (std::size_t i = 0; i < dropped.size(); ++i) {
        const hx::Vec3 want = cell(from[i][0] + 1, from[i][1]).position(), got = dropped[i]->position();
        EXPECT_NEAR(got.x, want.x, 1e-3f) << i;
        EXPECT_NEAR(got.y, want.y, 1e-3f) << i;
    }
    // The sweep clears the moving flag, which the second drop further down depends on.
    c.destroyAloneBall();
    sweepFrames();
    frames(2);
    // All eleven columns must be filled, although the old top row had balls only in columns 0 and
    // 2.
    for (int col = 0; col < 11; ++col) {
        hx::GameObject* top = ballAt(0, col);
        ASSERT_NE(top, nullptr) << "the new top row, column " << col;
        // Guards against an old ball being put back at the top and taken for a new one.
        EXPECT_EQ(std::count(dropped.begin(), dropped.end(), top), 0) << col;
        EXPECT_NEAR(top->position().x, cell(0, col).position().x, 1e-3f) << col;
    }
    for (std::size_t i = 0; i < dropped.size(); ++i)
        EXPECT_EQ(ballAt(from[i][0] + 1, from[i][1]), dropped[i]) << "the sweep's binding agrees: " << i;
    // The next drop goes on from there: each ball another row down in its column.
    c.dropDown();
    seconds(0.5);
    for (std::size_t i = 0; i < dropped.size(); ++i) {
        // Two rows below the start after two drops: the ball from row 1, column 1 is now in row 3,
        // column 1.
        const int row = from[i][0] + 2, col = from[i][1];
        EXPECT_EQ(ballAt(row, col), dropped[i]) << row << "," << col;
        EXPECT_NEAR(dropped[i]->position().x, cell(row, col).position().x, 1e-3f) << i;
    }
}

namespace TheRescueCheckStartsOnlyInARoundedLevelInPlayTable {
struct Case {
    std::string mode;
    bool playing;
    bool starts;
};
// Only mode 1 while playing starts the check. The second case changes the state alone and the last
// two the mode alone.
const Case values[] = {Case{"1", true, true}, Case{"1", false, false}, Case{"0", true, false}, Case{"2", true, false}};
} // namespace TheRescueCheckStartsOnlyInARoundedLevelInPlayTable

class TheRescueCheckStartsOnlyInARoundedLevelInPlay
    : public SweepTest,
      public ::testing::WithParamInterface<TheRescueCheckStartsOnlyInARoundedLevelInPlayTable::Case> {};

TEST_P(TheRescueCheckStartsOnlyInARoundedLevelInPlay, EachCase) {
    using namespace TheRescueCheckStartsOnlyInARoundedLevelInPlayTable;
    const Case& k = GetParam();
    SCOPED_TRACE(k.mode);
    startPlaying(
        hanging({{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {}, {}, {0, 0, 0, 0, 1, 2}, {0, 0, 0, 0, 1, 7, 2}}, k.mode));
    if (!k.playing) GamePlay::Instance->GameStatus(GameState::Pause);
    // Read after the pause, so a refused check has to leave the level paused and not put it back
    // into play.
    const GameState before = state();
    controller().CheckFreeChicken();
    EXPECT_EQ(state() == GameState::WaitForTarget2, k.starts);
    if (!k.starts) {
        EXPECT_EQ(state(), before);
    }
}
INSTANTIATE_TEST_SUITE_P(SweepTest, TheRescueCheckStartsOnlyInARoundedLevelInPlay,
                         ::testing::ValuesIn(TheRescueCheckStartsOnlyInARoundedLevelInPlayTable::values),
                         scenario::CaseName());

TEST_F(SweepTest, AFieldWithAColouredBallLeftGoesBackToPlayAfterTheWait) {
    startPlaying(rounded({{}, {}, {}, {0, 0, 0, 0, 1, 2}, {0, 0, 0, 0, 1, 7, 2}}));
    controller().CheckFreeChicken();
    // The state is looked at after 1.4 s and again after 1.6 s, which places the end of the wait
    // between the two.
    seconds(1.4);
    EXPECT_EQ(state(), GameState::WaitForTarget2);
    seconds(0.2);
    EXPECT_EQ(state(), GameState::Playing);
    EXPECT_EQ(controller().TargetCounter1(), 0);
}

TEST_F(SweepTest, TheRescuedCentreBallFliesToTheGoalAndIsGone) {
    startPlaying(rounded({{}, {}, {}, {0, 0, 0, 0, 1, 2}, {0, 0, 0, 0, 1, 7, 2}}));
    hx::GameObject* centre = e().findWithTag(Tags::CenterBall);
    ASSERT_NE(centre, nullptr);
    const hx::ObjectRef ref = centre->ref();
    // The layout is the same as in the test above, where the check led back to play. Here the
    // other balls lose their colour tags, and that alone makes the centre ball count as rescued.
    for (auto* b : fieldBalls())
        if (b != centre) b->setTag(std::string(Tags::Ball));
    controller().CheckFreeChicken();
    seconds(1.5);
    while (controller().TargetCounter1() == 0 && e().time() < 10) frames(1);
    ASSERT_EQ(controller().TargetCounter1(), 1);
    // The flight is timed from the frame in which the counter rose, so the position is taken
    // before any further frame runs.
    const hx::Vec3 from = centre->position();
    const double start = e().time();
    float lowest = from.y;
    // The lowest point is sampled in each frame, because the goal lies at a height of 6 and the
    // end position alone would not show the dip.
    while (e().time() - start < 0.5) {
        frames(1);
        lowest = std::min(lowest, centre->position().y);
    }
    EXPECT_LT(lowest, from.y - 0.5f) << "dips first";
    frames(1);
    // The raw pointer is read again below, so the ball must first be known to exist. It has
    // arrived at this point but is not yet removed; the last wait carries the time past 0.6 s.
    ASSERT_TRUE(ref);
    EXPECT_NEAR(centre->position().x, 2.3f, 1e-3);
    EXPECT_NEAR(centre->position().y, 6.f, 1e-3);
    EXPECT_NE(centre->rotation(), 0.f);
    seconds(0.2);
    EXPECT_FALSE(ref) << "gone after 0.6 s";
}

} // namespace
