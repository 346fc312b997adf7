// The scrolling of the field: the lift at level start and during play, the stop of a downward move,
// two lifts asked for close together, the target-star marker and the top line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "balls/ball.h"
#include "board/RemainLine.h"
#include "board/SmoothMove.h"
#include "core/GameState.h"
#include "platform/anim/LineRenderer.h"
#include "platform/view/Camera.h"
#include "platform/view/SpriteRenderer.h"
#include "support/CaseName.h"
#include "support/ScenarioFixture.h"

namespace {

using scenario::Rows;
using scenario::tileMapLevel;

// Tolerance for heights that come out of float sums such as rowY() plus a lift. Checks that a
// field has not moved at all use the tighter 1e-6 instead.
constexpr float kEps = 1e-3f;
// Length of one frame in seconds, used to turn frame counts into times: 30 frames are half a
// second, and 6 frames cover the tenth of a second a lift waits before it moves.
constexpr float kDt = 1.f / 60;
constexpr float kRowPitch = 0.58f;
constexpr float kRow0Y = 5.0f; // "Creator" stands at y 5 under "-Meshes"
constexpr float kTopAboveRow0 = 0.45f;

float rowY(int row) {
    return kRow0Y - kRowPitch * float(row);
}

// A vertical level whose top row is full (so no target stars count) and whose column 5 holds a ball in
// every row down to `lowestRow`.
std::string columnLevel(int lowestRow) {
    // One more than `lowestRow`, because row 0 counts too: columnLevel(7) makes eight rows. The
    // ball in column 5 takes colour 1 + r % 5, which stays within 1 to 5, so neighbours in the
    // column differ in colour.
    Rows rows(std::size_t(lowestRow) + 1);
    rows[0] = {1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1};
    for (int r = 1; r <= lowestRow; ++r) rows[std::size_t(r)] = {0, 0, 0, 0, 0, 1 + r % 5};
    return tileMapLevel({{"GM", "0"}, {"LMT", "40"}}, rows);
}

// Shared helpers for reading and moving the field. Balls, cells and the top border hang under
// "-Meshes", so a test places the whole board by translating that one object, then asks the
// builder for a lift and watches fieldY(), lowestBallY() and the game state frame by frame.
struct BoardScrollTest : scenario::LevelSceneTest {
    GameState state() { return GamePlay::Instance->GameStatus(); }
    hx::GameObject& field() { return named("-Meshes"); }
    hx::GameObject& top() { return named("TopBorder"); }
    float fieldY() { return field().position().y; }
    // Takes in each ball that fieldBalls() lists, those marked destroyed included. With no balls
    // it returns 1e9, which makes any height check fail instead of passing by accident.
    float lowestBallY() {
        float lowest = 1e9f;
        for (auto* b : fieldBalls()) lowest = std::min(lowest, b->position().y);
        return lowest;
    }
    // Finds a ball by height, not by cell, so it still works after a lift: the row's start height
    // is shifted by the field's present position. The 0.01 tolerance is far below the 0.58 between
    // rows, so a neighbouring row cannot match. It gives the first match, which is enough for rows
    // below 0 in columnLevel(), as they hold a single ball.
    hx::GameObject* ballAt(int row) {
        for (auto* b : fieldBalls())
            if (std::fabs(b->position().y - (fieldY() + rowY(row))) < 0.01f) return b;
        return nullptr;
    }
    // Frames until `done` holds; fails the test after `limit` frames.
    int framesUntil(const std::function<bool()>& done, int limit = 600) {
        // The condition is tested before each frame, so the result is 0 when it already holds.
        // Running out of frames records a failure without ending the test, and the caller goes on
        // with `limit` as the count.
        for (int n = 0; n < limit; ++n) {
            if (done()) return n;
            frames(1);
        }
        ADD_FAILURE() << "still waiting after " << limit << " frames";
        return limit;
    }
    // Frames until "-Meshes" has stood still for half a second.
    void settle() {
        float last = fieldY();
        int still = 0;
        // Any movement sets the count back to 0, so 30 still frames in a row are needed. That is
        // longer than the tenth of a second a lift waits before moving, about 6 frames, so calling
        // this right after asking for a lift does not return during the wait. Shorten it below
        // that and the tests would read the field before it moved.
        for (int n = 0; n < 600 && still < 30; ++n) {
            frames(1);
            still = std::fabs(fieldY() - last) < 1e-6f ? still + 1 : 0;
            last = fieldY();
        }
        // A failed ASSERT in a helper leaves the helper and not the test, so the checks after
        // settle() still run and may report failures of their own.
        ASSERT_GE(still, 30) << "the field never came to rest";
    }
    // The level started, its start lift over, then play running with the field moved by `shift`.
    void startPlaying(int lowestRow, float shift) {
        startLevel(columnLevel(lowestRow));
        // The start lift has to be over before play begins. Setting Playing earlier would leave
        // that lift running, and it would move the field under the test and change the state when
        // it ended.
        framesUntil([&] { return state() == GameState::PreTutorial; });
        GamePlay::Instance->GameStatus(GameState::Playing);
        // Applied after the start lift, so it adds to the height the lift left. For a map down to
        // row 7 there is no start lift and the lowest ball stands at 0.94 + shift; for row 12 it
        // stands at 1.2 + shift.
        field().translate({0, shift, 0});
    }
};

// --- the start lift ------------------------------------------------------------------------------

namespace StartLiftLeavesTheLowestBallAt1_2OrLeavesAShortMapAloneTable {
// The cases lie on both sides of the -1.3 line. Row 11 starts at -1.38 and is lifted by 2.58, row
// 69 starts at -35.02 and is lifted by 36.22, while row 5 starts at 2.1 and stays there.
struct Case {
    const char* what;
    int lowestRow;
};
const Case cases[] = {
    {"lowest ball just under the line", 11},
    {"a third of the map below the screen", 20},
    {"the tallest map", 69},
    {"every ball above the line", 5},
};
} // namespace StartLiftLeavesTheLowestBallAt1_2OrLeavesAShortMapAloneTable

class StartLiftLeavesTheLowestBallAt1_2OrLeavesAShortMapAlone
    : public BoardScrollTest,
      public ::testing::WithParamInterface<StartLiftLeavesTheLowestBallAt1_2OrLeavesAShortMapAloneTable::Case> {};

TEST_P(StartLiftLeavesTheLowestBallAt1_2OrLeavesAShortMapAlone, EachCase) {
    const auto& c = GetParam();
    SCOPED_TRACE(c.what);
    startLevel(columnLevel(c.lowestRow));
    const float before = rowY(c.lowestRow);
    ASSERT_NEAR(lowestBallY(), before, kEps) << "built where the grid puts it";
    const std::size_t cells = builder().squares.size();
    framesUntil([&] { return state() == GameState::PreTutorial; });
    // The rule of the start lift: a lowest ball under -1.3 is brought to 1.2, otherwise the field
    // is left alone. Row 10 would start at -0.8 and stay, so row 11 is the first to be lifted.
    const float expected = before < -1.3f ? 1.2f : before;
    EXPECT_NEAR(lowestBallY(), expected, kEps);
    EXPECT_NEAR(fieldY(), expected - before, kEps) << "the whole field moved with it";
    // The border stands 0.45 above row 0, which is 5.45 with the field at y 0. It must move by the
    // same amount as the field, since the lifts during play use its height to decide when to stop.
    EXPECT_NEAR(top().position().y, fieldY() + kRow0Y + kTopAboveRow0, kEps) << "the top border rides along";
    EXPECT_EQ(builder().squares.size(), cells) << "the start lift adds no cells";
    // For an orthographic camera this size is half the height of the view, so a ball is in view
    // when its distance from the camera's height is smaller. The check takes the camera to stand
    // at y 0.
    const float view = hx::Camera::main()->orthographicSize;
    EXPECT_LT(std::fabs(lowestBallY()), view) << "the lowest row is in view";
    // Two more seconds, enough to show a second lift starting late or a slow drift.
    frames(120);
    EXPECT_NEAR(fieldY(), expected - before, kEps) << "and stays";
}
INSTANTIATE_TEST_SUITE_P(BoardScrollTest, StartLiftLeavesTheLowestBallAt1_2OrLeavesAShortMapAlone,
                         ::testing::ValuesIn(StartLiftLeavesTheLowestBallAt1_2OrLeavesAShortMapAloneTable::cases),
                         scenario::CaseName());

TEST_F(BoardScrollTest, StartLiftHoldsBlockedGameUntilTheFieldStandsThenShowsThePanel) {
    startLevel(columnLevel(30));
    // Row 30 starts at 5 - 17.4 = -12.4, so the field has to rise by 13.6 to bring it to 1.2. The
    // field starts at y 0, which makes the distance and the final fieldY() the same number.
    const float target = 1.2f - rowY(30);
    int frame = 0, lastMove = -1;
    float last = fieldY();
    while (state() == GameState::BlockedGame && frame < 600) {
        frames(1);
        ++frame;
        // Compared with the frame before, so the state is checked in the very frame the movement
        // happened. A release in the same frame as the last step would therefore fail here, even
        // though the field had just arrived.
        const bool moved = std::fabs(fieldY() - last) > 1e-6f;
        last = fieldY();
        if (moved) {
            lastMove = frame;
            EXPECT_EQ(state(), GameState::BlockedGame) << "frame " << frame << ": released while the field moves";
        }
    }
    ASSERT_GT(lastMove, 0) << "the field moved";
    EXPECT_LE(frame - lastMove, 1) << "released at most a frame after the field arrives";
    ASSERT_EQ(state(), GameState::PreTutorial);
    EXPECT_NEAR(fieldY(), target, kEps) << "released with the field home";
    EXPECT_TRUE(named("Canvas").findChild("PreTutorial")->activeSelf()) << "the pre-level panel is shown";
    const auto seen = eventsOf("state");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().value("state", ""), "PreTutorial");
    // The event log is searched as well as the state, because a change to Playing and back within
    // one frame would not show in the state read after it.
    for (const auto& ev : seen) EXPECT_NE(ev.value("state", ""), "Playing") << "no shot could be made meanwhile";
}

TEST_F(BoardScrollTest, StartLiftWaitsATenthThenEasesOutOverOneAndAHalfSeconds) {
    startLevel(columnLevel(40));
    // Row 40 starts at -18.2, so the lift covers 19.4. Dividing fieldY() by this gives the share
    // of the way done, from 0 to 1. The long way keeps the rounding of positions small against
    // that share.
    const float distance = 1.2f - rowY(40);
    struct Sample {
        double time;
        float fraction;
    };
    std::vector<Sample> samples;
    // The sample is taken after the frame and before the state is read again, so the frame that
    // ends the hold is recorded too. The check on samples.back() at the end relies on this.
    while (state() == GameState::BlockedGame && samples.size() < 600) {
        frames(1);
        samples.push_back({e().time(), fieldY() / distance});
    }
    auto firstMove = std::find_if(samples.begin(), samples.end(), [](const Sample& s) { return s.fraction > 0; });
    ASSERT_NE(firstMove, samples.end());
    // The move's first step leaves the field where it is; the next frame is one frame into it.
    const double moveStart = firstMove->time - kDt;
    // The wait is expected to end at 0.1 + 1/60, about 0.117 s. The tolerance of one and a half
    // frames allows for the wait ending between two frames.
    EXPECT_NEAR(moveStart, 0.1 + kDt, 1.5 * kDt) << "measured a tenth of a second after the scene starts";
    // Gives the share of the way done at the sample nearest to a moment counted from the start of
    // the move. Samples are one frame apart, so the one found is at most about half a frame off.
    auto at = [&](double elapsed) {
        auto it = std::min_element(samples.begin(), samples.end(), [&](const Sample& a, const Sample& b) {
            return std::fabs(a.time - moveStart - elapsed) < std::fabs(b.time - moveStart - elapsed);
        });
        return it->fraction;
    };
    // A steady speed would give 0.33 after 0.5 s and 0.67 after 1.0 s. The expected 0.6 and 0.86
    // show the field rising fast at first and slowing towards the end: about 11.6 of the 19.4
    // units are done in the first third of the time.
    EXPECT_NEAR(at(0.5), 0.6f, 0.02f);
    EXPECT_NEAR(at(1.0), 0.86f, 0.02f);
    auto arrival =
        std::find_if(samples.begin(), samples.end(), [](const Sample& s) { return s.fraction >= 1 - 1e-5f; });
    ASSERT_NE(arrival, samples.end());
    EXPECT_NEAR(arrival->time - moveStart, 1.5, 3 * kDt) << "the move lasts about 1.5 s";
    EXPECT_NEAR(samples.back().fraction, 1.f, 1e-4f);
}

TEST_F(BoardScrollTest, ABallMarkedDestroyedStillCountsAtLevelStart) {
    startLevel(columnLevel(12));
    hx::GameObject* lowest = ballAt(12);
    ASSERT_NE(lowest, nullptr);
    // Row 12 starts at -1.96. Were the marked ball left out, row 11 would be brought to 1.2 and
    // this ball would end at 0.62. During play the rule is the opposite, and a destroyed ball is
    // passed over.
    lowest->getComponent<ball>()->Destroyed(true);
    framesUntil([&] { return state() == GameState::PreTutorial; });
    EXPECT_NEAR(lowest->position().y, 1.2f, kEps);
}

// --- lifts during play ---------------------------------------------------------------------------

namespace LiftInPlayKeepsTheLowestCountedBallAt0_2Table {
// Map A: column down to row 7 (0.94), short enough that the top border sits 4.51 above the lowest
// ball. Map B: down to row 12; the start lift puts it at 1.2 with the top border far above 5.
struct Case {
    const char* what;
    int lowestRow;
    float lowestBefore;   // where the test puts the lowest ball before asking for the lift
    bool destroyLowest;   // mark the lowest ball destroyed first
    float expectedLowest; // the lowest ball afterwards
    // True when the lift goes upward, which appends one row of 11 cells under the last one; a lift
    // that goes down or stays put adds none.
    bool rowAdded;
};
const float b12Start = 1.2f;
const Case cases[] = {
    {"top border at 4.0, lowest ball at -0.5: up 0.7", 7, -0.5f, false, 0.2f, true},
    {"lowest ball at -0.2, inside the band: no move", 7, -0.2f, false, -0.2f, false},
    {"lowest ball at -1.08 destroyed, the next at -0.5 counts", 7, -1.08f, true, 0.2f - kRowPitch, true},
    {"top border hidden above 5: down to 0.2", 12, b12Start, false, 0.2f, false},
    {"top border hidden, lowest ball under the line: up, with a row", 12, -1.5f, false, 0.2f, true},
};
} // namespace LiftInPlayKeepsTheLowestCountedBallAt0_2Table

class LiftInPlayKeepsTheLowestCountedBallAt0_2
    : public BoardScrollTest,
      public ::testing::WithParamInterface<LiftInPlayKeepsTheLowestCountedBallAt0_2Table::Case> {};

TEST_P(LiftInPlayKeepsTheLowestCountedBallAt0_2, EachCase) {
    const auto& c = GetParam();
    SCOPED_TRACE(c.what);
    startPlaying(c.lowestRow, 0);
    // Moves by the difference between the wanted and the present height, so it does not matter
    // where the start lift left the field. For map A the top border then stands at lowestBefore +
    // 4.51, which is 4.01 for -0.5.
    field().translate({0, c.lowestBefore - lowestBallY(), 0});
    ASSERT_NEAR(lowestBallY(), c.lowestBefore, kEps);
    // Marked after the field is placed and before the lift is asked for, so the lift is the first
    // to see it. The ball at -1.08 is then passed over and the one at -0.5 goes up by 0.7 to 0.2,
    // carrying the marked ball to -0.38, which is 0.2 - 0.58.
    if (c.destroyLowest) ballAt(c.lowestRow)->getComponent<ball>()->Destroyed(true);
    hx::GameObject* lowest = ballAt(c.lowestRow);
    ASSERT_NE(lowest, nullptr);
    const std::size_t cells = builder().squares.size();
    const float before = fieldY();

    builder().MoveLevelDown();
    // Three frames are 0.05 s, half of the wait, so neither a new row nor any movement is due yet.
    frames(3);
    EXPECT_EQ(builder().squares.size(), cells) << "nothing happens during the first tenth";
    settle();
    EXPECT_NEAR(lowest->position().y, c.expectedLowest, kEps);
    EXPECT_EQ(builder().squares.size(), cells + (c.rowAdded ? 11u : 0u));
    if (c.rowAdded) {
        hx::GameObject* added = builder().GetSquare(builder().lastRow, 0);
        ASSERT_NE(added, nullptr);
        EXPECT_NEAR(added->position().y, builder().GetSquare(builder().lastRow - 1, 0)->position().y - kRowPitch, kEps)
            << "the new row lines up under the last one";
    }
    // Both numbers are the same literal only in the case that must not move, so comparing floats
    // exactly picks that case. The field is then held to 1e-6, tighter than the tolerance used for
    // the ball.
    if (c.expectedLowest == c.lowestBefore) {
        EXPECT_NEAR(fieldY(), before, 1e-6f);
    }
    EXPECT_EQ(state(), GameState::Playing);
}
INSTANTIATE_TEST_SUITE_P(BoardScrollTest, LiftInPlayKeepsTheLowestCountedBallAt0_2,
                         ::testing::ValuesIn(LiftInPlayKeepsTheLowestCountedBallAt0_2Table::cases),
                         scenario::CaseName());

TEST_F(BoardScrollTest, DownwardMoveInPlayStopsOnceTheTopBorderIsAt5_5) {
    startPlaying(7, 0);
    // Top border at 6.0, lowest ball at 1.49: the lift wants to go down by 1.29.
    field().translate({0, 6.0f - top().position().y, 0});
    ASSERT_NEAR(lowestBallY(), 1.49f, kEps);
    const float start = fieldY();
    builder().MoveLevelDown();
    // The lowest point is kept over all 240 frames. If it equals the final height, the border
    // neither went lower and came back nor crept on after the stop.
    float lowestTop = top().position().y;
    for (int n = 0; n < 240; ++n) {
        frames(1);
        lowestTop = std::min(lowestTop, top().position().y);
    }
    EXPECT_LE(top().position().y, 5.5f);
    EXPECT_GT(top().position().y, 5.4f) << "no further than one frame's step past 5.5";
    EXPECT_NEAR(lowestTop, top().position().y, 1e-6f) << "and it does not go on later";
    // The border goes from 6.0 to just under 5.5, so the field drops by 0.5 to 0.6. The lowest
    // ball therefore stays near 0.95 and does not reach 0.2.
    EXPECT_LT(start - fieldY(), 0.6f) << "well short of the 1.29 it aimed for";
    EXPECT_EQ(state(), GameState::Playing);
}

namespace LiftInPlayLeavesTheStateAloneUntilItEndsThenOnlyAWinOrALossStaysTable {
struct Case {
    // `during` is the state put in place before the lift and again before it ends; `after` is what
    // the end of the lift makes of it. GameOver and Win are kept, and the other states tested
    // become Playing.
    GameState during, after;
};
const Case cases[] = {
    {GameState::Playing, GameState::Playing},
    {GameState::WaitForTarget2, GameState::Playing},
    {GameState::WaitAfterClose, GameState::Playing},
    {GameState::GameOver, GameState::GameOver},
    {GameState::Win, GameState::Win},
};
} // namespace LiftInPlayLeavesTheStateAloneUntilItEndsThenOnlyAWinOrALossStaysTable

class LiftInPlayLeavesTheStateAloneUntilItEndsThenOnlyAWinOrALossStays
    : public BoardScrollTest,
      public ::testing::WithParamInterface<
          LiftInPlayLeavesTheStateAloneUntilItEndsThenOnlyAWinOrALossStaysTable::Case> {};

TEST_P(LiftInPlayLeavesTheStateAloneUntilItEndsThenOnlyAWinOrALossStays, EachCase) {
    const auto& c = GetParam();
    SCOPED_TRACE(GameStates::name(c.during));
    startPlaying(7, 0);
    field().translate({0, -0.8f - lowestBallY(), 0});
    GamePlay::Instance->GameStatusDirect(c.during);
    builder().MoveLevelDown();
    const float before = fieldY();
    bool moved = false;
    // Waits for 0.05 of the way from -0.8 to 0.2, so the state is read while the field is plainly
    // moving and well before the lift ends.
    for (int n = 0; n < 200 && !moved; ++n) {
        frames(1);
        moved = std::fabs(fieldY() - before) > 0.05f;
    }
    ASSERT_TRUE(moved);
    EXPECT_EQ(state(), c.during) << "unchanged while the field moves";
    GamePlay::Instance->GameStatusDirect(c.during); // whatever else ran meanwhile, this is the state at the end
    settle();
    EXPECT_NEAR(lowestBallY(), 0.2f, kEps);
    EXPECT_EQ(state(), c.after);
}
INSTANTIATE_TEST_SUITE_P(
    BoardScrollTest, LiftInPlayLeavesTheStateAloneUntilItEndsThenOnlyAWinOrALossStays,
    ::testing::ValuesIn(LiftInPlayLeavesTheStateAloneUntilItEndsThenOnlyAWinOrALossStaysTable::cases),
    scenario::CaseName());

// --- two lifts close together --------------------------------------------------------------------

TEST_F(BoardScrollTest, TwoLiftsAskedForInOneFrameMoveTheFieldOnceAndAddOneRow) {
    startPlaying(7, 0);
    field().translate({0, -0.5f - lowestBallY(), 0});
    const std::size_t cells = builder().squares.size();
    builder().MoveLevelDown();
    // No frame runs between the two requests, so both are pending together. Were each carried out,
    // the board would gain 22 cells instead of 11. The lowest ball goes from -0.5 to 0.2 once.
    builder().MoveLevelDown();
    settle();
    EXPECT_NEAR(lowestBallY(), 0.2f, kEps);
    EXPECT_EQ(builder().squares.size(), cells + 11) << "one lift, one new row";
    EXPECT_EQ(state(), GameState::Playing);
}

TEST_F(BoardScrollTest, ASecondLiftDuringTheFirstTakesOverAndEndsWhereOneLiftWould) {
    startPlaying(7, 0);
    field().translate({0, -3.0f - lowestBallY(), 0});
    builder().MoveLevelDown();
    frames(30); // a third of the way up
    const float midway = lowestBallY();
    ASSERT_GT(midway, -3.0f + 0.3f);
    // The second request has to find the lowest ball under the band in which a lift does nothing;
    // a ball at -0.2 is already inside it. Without this check the test could pass although the
    // second lift had nothing to do.
    ASSERT_LT(midway, -0.3f) << "still low enough to ask for a lift of its own";
    builder().MoveLevelDown();
    float last = fieldY();
    for (int n = 0; n < 240; ++n) {
        frames(1);
        // The second lift must start from where the first has brought the field. Going back to the
        // first lift's starting point would show as a drop here, even if the field ended at the
        // right height.
        EXPECT_GE(fieldY(), last - 1e-6f) << "frame " << n << ": the field never steps back";
        last = fieldY();
    }
    EXPECT_NEAR(lowestBallY(), 0.2f, kEps);
    EXPECT_EQ(state(), GameState::Playing);
}

TEST_F(BoardScrollTest, ALiftAskedForDuringTheStartLiftStillHoldsThePlayUntilTheFieldStands) {
    startLevel(columnLevel(30));
    frames(30);
    ASSERT_EQ(state(), GameState::BlockedGame);
    // Half a unit of the 13.6 this map needs, so the second lift is asked for while the first is
    // moving and not during its wait.
    ASSERT_GT(fieldY(), 0.5f) << "the start lift is under way";
    builder().MoveLevelUp();
    float last = fieldY();
    int still = 0;
    for (int n = 0; n < 300 && still < 30; ++n) {
        frames(1);
        const bool moving = std::fabs(fieldY() - last) > 1e-6f;
        if (moving) {
            EXPECT_EQ(state(), GameState::BlockedGame) << "frame " << n << ": released while moving";
        }
        still = moving ? 0 : still + 1;
        last = fieldY();
    }
    // The resting height is 1.2, that of the start lift, not the 0.2 used during play. The lift
    // that takes over must keep the rule of the phase it was asked for in.
    EXPECT_NEAR(lowestBallY(), 1.2f, kEps);
    EXPECT_EQ(state(), GameState::PreTutorial);
    int released = 0;
    for (const auto& ev : eventsOf("state")) released += ev.value("state", "") == "PreTutorial";
    EXPECT_EQ(released, 1) << "the panel is offered once";
}

// --- target-star markers -------------------------------------------------------------------------

struct MarkerTest : BoardScrollTest {
    // A marker template as the level has it: a root with the flying star as its child.
    hx::GameObject& markerTemplate(hx::Vec3 targetPos) {
        hx::GameObject& root = e().createTemplate("Marker");
        hx::GameObject& star = e().create("Star", &root);
        star.addComponent<hx::SpriteRenderer>().sprite = {"target_star", {0.5f, 0.5f}};
        star.addComponent<SmoothMove>().targetPos = targetPos;
        return root;
    }
    int targets() { return mainscript::Instance->TargetCounter1(); }
};

TEST_F(MarkerTest, AMarkerMadeInPlayCountsOnceAndFliesToItsTarget) {
    startPlaying(7, 0);
    const hx::Vec3 goal{2.5f, 7.0f, 0};
    hx::GameObject& tmpl = markerTemplate(goal);
    const int before = targets();
    const hx::Vec3 from{1.0f, 2.0f, 0};
    hx::GameObject& root = e().instantiate(tmpl, from);
    // A reference that turns false once the star is destroyed. The loop below asks it before each
    // use, where a plain pointer would be left dangling after the flight.
    hx::ObjectRef star = root.child(0)->ref();
    const double madeAt = e().time();
    frames(1);
    EXPECT_EQ(targets(), before + 1);
    EXPECT_EQ(root.parent(), &field()) << "the marker's root rides with the field";
    EXPECT_EQ(star->getComponent<hx::SpriteRenderer>()->sortingLayer, 2) << "drawn over the field";

    float lowestY = from.y;
    std::optional<hx::Vec3> lastSeen;
    double goneAt = 0;
    for (int n = 0; n < 400; ++n) {
        if (!star) {
            goneAt = e().time();
            break;
        }
        // Copied before the frame runs, because the star may be gone after it. The last copy is
        // the star's final position, which is compared with the goal.
        lastSeen = star->position();
        lowestY = std::min(lowestY, lastSeen->y);
        frames(1);
    }
    ASSERT_TRUE(lastSeen);
    EXPECT_GT(goneAt, 0) << "the marker is destroyed at the end of its flight";
    EXPECT_GE(goneAt - madeAt, 1.6);
    EXPECT_LE(goneAt - madeAt, 2.6);
    EXPECT_NEAR(lastSeen->x, goal.x, kEps);
    EXPECT_NEAR(lastSeen->y, goal.y, kEps);
    EXPECT_NEAR(lastSeen->z, 0, kEps);
    // From y 2.0 the star has to sink below -1.5 before it climbs to 7.0, so a straight flight to
    // the goal would fail.
    EXPECT_LT(lowestY, from.y - 3.5f) << "it dips before it rises";
    EXPECT_EQ(targets(), before + 1) << "one target for the whole flight";
}

namespace AMarkerMadeOutsidePlayCountsOnceAndStaysWithTheFieldTable {
const GameState values[] = {GameState::PreTutorial, GameState::BlockedGame, GameState::WaitForTarget2};
} // namespace AMarkerMadeOutsidePlayCountsOnceAndStaysWithTheFieldTable

class AMarkerMadeOutsidePlayCountsOnceAndStaysWithTheField : public MarkerTest,
                                                             public ::testing::WithParamInterface<GameState> {};

TEST_P(AMarkerMadeOutsidePlayCountsOnceAndStaysWithTheField, EachCase) {
    GameState s = GetParam();
    SCOPED_TRACE(GameStates::name(s));
    startPlaying(7, 0);
    GamePlay::Instance->GameStatusDirect(s);
    hx::GameObject& tmpl = markerTemplate({2.5f, 7.0f, 0});
    const int before = targets();
    hx::GameObject& root = e().instantiate(tmpl, hx::Vec3{1.0f, 2.0f, 0});
    hx::ObjectRef star = root.child(0)->ref();
    // 200 frames are about 3.3 s, longer than the 2.6 s a flight may last, so a star that had set
    // off would be gone by now.
    frames(200);
    ASSERT_TRUE(star) << "it is not destroyed";
    EXPECT_EQ(targets(), before + 1);
    EXPECT_NEAR(star->position().y, 2.0f, kEps) << "it stays in place";
    field().translate({0, 1.5f, 0});
    EXPECT_NEAR(star->position().y, 3.5f, kEps) << "and moves with the field";
}
INSTANTIATE_TEST_SUITE_P(MarkerTest, AMarkerMadeOutsidePlayCountsOnceAndStaysWithTheField,
                         ::testing::ValuesIn(AMarkerMadeOutsidePlayCountsOnceAndStaysWithTheFieldTable::values),
                         scenario::CaseName());

TEST_F(MarkerTest, TheLevelsMarkersInEmptyTopCellsCountAndRideUpWithTheStartLift) {
    Rows rows(26);
    // The zeros in columns 1, 4 and 7 are the three empty top cells. The single ball in row 25
    // starts at -9.5 and forces a start lift of 10.7, so the markers have to ride a long way.
    rows[0] = {1, 0, 3, 4, 0, 1, 2, 0, 4, 5, 1};
    rows[25] = {0, 0, 0, 0, 0, 2};
    const std::string text = tileMapLevel({{"GM", "0"}}, rows);
    startLevel(&text, 1, 0); // the template gets its marker behaviour before the board is built
    hx::GameObject* tmpl = e().templateByPath("Prefabs/TargetStar");
    ASSERT_NE(tmpl, nullptr);
    if (!tmpl->getComponentInChildren<SmoothMove>(true)) tmpl->addComponent<SmoothMove>();
    frames(1);
    framesUntil([&] { return state() == GameState::PreTutorial; });
    EXPECT_EQ(targets(), 3) << "one per empty top cell";
    int markers = 0;
    for (auto* o : e().liveObjects()) {
        auto* move = o->getComponent<SmoothMove>();
        if (!move) continue;
        ++markers;
        // Compared with the present height of a top cell, not a fixed number, since the cells have
        // moved with the lift. A marker that had flown off or stayed behind would differ.
        EXPECT_NEAR(o->position().y, builder().GetSquare(0, 0)->position().y, kEps) << "still in its top cell";
    }
    EXPECT_EQ(markers, 3);
    EXPECT_NEAR(lowestBallY(), 1.2f, kEps);
}

// --- the top line --------------------------------------------------------------------------------

TEST(RemainLineTest, PlacedForTheCameraSizeAndShortenedFromBothEnds) {
    // Sizes 5 and 6 have a place of their own; for 7 and 5.5 the line keeps the (1, 3) it was
    // given. The check at 5.5 shows that sizes in between are not interpolated.
    struct Case {
        float cameraSize;
        float x, y;
    };
    const Case cases[] = {{5, 0, 5.8f}, {6, 0, 6.7f}, {7, 1, 3}, {5.5f, 1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cameraSize);
        hx::Engine e;
        hx::GameObject& cam = e.create("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<hx::Camera>().orthographicSize = c.cameraSize;
        hx::GameObject& obj = e.create("RemainLine");
        obj.setPosition({1, 3, 0});
        auto& line = obj.addComponent<hx::LineRenderer>();
        auto& remain = obj.addComponent<RemainLine>();
        e.frame(kDt);
        EXPECT_NEAR(obj.position().x, c.x, kEps);
        EXPECT_NEAR(obj.position().y, c.y, kEps);
        auto ends = [&]() { return line.positions; };
        ASSERT_EQ(ends().size(), 2u);
        // The ends are at x -8 and 8 even where the object stands at x 1, so only the height comes
        // from the object.
        EXPECT_EQ(ends()[0], (hx::Vec3{-8, c.y, 0}));
        EXPECT_EQ(ends()[1], (hx::Vec3{8, c.y, 0}));
        // Each end comes in by half the amount: 8 - 4 / 2 = 6. The later call with 10 gives 8 - 5
        // = 3, counted from the full length and not from the already shortened line, which would
        // give 1.
        remain.UpdateLine(4);
        EXPECT_EQ(ends()[0], (hx::Vec3{-6, c.y, 0}));
        EXPECT_EQ(ends()[1], (hx::Vec3{6, c.y, 0}));
        obj.setPosition({0, 2, 0});
        remain.UpdateLine(10);
        EXPECT_EQ(ends()[0], (hx::Vec3{-3, 2, 0})) << "at the line's current height";
        EXPECT_EQ(ends()[1], (hx::Vec3{3, 2, 0}));
        // Back to full length at the height the object has now, 2, and not at the height it was
        // first placed at.
        remain.ResetLine();
        EXPECT_EQ(ends()[0], (hx::Vec3{-8, 2, 0}));
        EXPECT_EQ(ends()[1], (hx::Vec3{8, 2, 0}));
    }
}

} // namespace
