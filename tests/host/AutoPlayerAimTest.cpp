// The built-in player's aim: where its finger releases, the one turn at the top of a round field
// (which happens only for a release above the middle), the field it expects after a shot, and the
// liking for shots that set up the level's goal balls.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Tags.h"
#include "host/AutoPlayer.h"
#include "play/ShotPredictor.h"
#include "support/ShotFixture.h"

namespace {

using hexpop::AutoPlayer;
using hexpop::ShotPredictor;
using scenario::Properties;
using scenario::Rows;

constexpr int kBlue = 1, kGreen = 2, kRed = 3, kYellow = 5, kCentre = 7;

// ---------------------------------------------------------------- the release point

TEST(AutoPlayerReleaseTest, ReleaseLiesOnTheAimOnTheScreenAndAboveTheMiddleWhenItCan) {
    const hx::Vec2 from{0, -4.85f}, half{4, 6};
    struct Case {
        double degrees;
        bool exists, aboveMiddle;
    };
    const Case cases[] = {
        {90, true, true},  // straight up
        {60, true, true},  // steep to the right
        {125, true, true}, // steep to the left
        {45, true, false}, // reaches the side of the screen below the middle, still above the launch line
        {132, true, false},  {25, false, false},  // would have to be released below the launch line
        {160, false, false}, {-30, false, false}, // downwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const double rad = c.degrees * std::numbers::pi / 180;
        const hx::Vec2 dir{float(std::cos(rad)), float(std::sin(rad))};
        const auto r = hexpop::BestShot::releasePoint(from, dir, half);
        ASSERT_EQ(r.has_value(), c.exists);
        if (!r) continue;
        const hx::Vec2 v = *r - from;
        EXPECT_NEAR(v.x * dir.y - v.y * dir.x, 0, 1e-3) << "on the line of the aim";
        EXPECT_GT(v.x * dir.x + v.y * dir.y, 0) << "ahead of the launcher";
        EXPECT_LT(std::abs(r->x), half.x);
        EXPECT_LT(r->y, half.y);
        EXPECT_GT(r->y, -1.5f) << "a release at or below the launch line shoots nothing";
        EXPECT_EQ(r->y > 0, c.aboveMiddle) << r->y;
    }
}

// ---------------------------------------------------------------- a round field in the game

std::string roundLevel(int moves = 30) {
    Rows rows(10);
    rows[7] = {0, 0, 0, 0, kRed, kRed};
    rows[8] = {0, 0, 0, 0, kBlue, kCentre, kBlue};
    rows[9] = {0, 0, 0, 0, kYellow, kYellow};
    Properties props = {
        {"GM", "1"}, {"LMT", std::to_string(moves)}, {"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}};
    return scenario::tileMapLevel(props, rows);
}

// A round cluster that holds each colour once: no shot can burst anything, so the ball always stays
// in the cell it takes, whatever colour the launcher draws.
std::string roundLevelOfSingles() {
    Rows rows(10);
    rows[7] = {0, 0, 0, 0, kRed, kGreen};
    rows[8] = {0, 0, 0, 0, kBlue, kCentre, kYellow};
    Properties props = {{"GM", "1"}, {"LMT", "30"}, {"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}};
    return scenario::tileMapLevel(props, rows);
}

class AutoPlayerRoundTest : public scenario::ShotTest {
protected:
    hx::Vec2 launcherPos() {
        hx::GameObject* slot = controller().boxCatapult.get();
        return slot ? slot->position().xy() : hx::Vec2{};
    }
    // A steep shot that meets a ball of the small cluster only on its way back down from the top.
    std::optional<hx::Vec2> steepShotPastTheCluster(const ShotPredictor::Field& f) {
        EXPECT_EQ(f.mode, ModeGame::Rounded);
        const hx::Vec2 from = launcherPos();
        for (int deg = 60; deg <= 120; ++deg) {
            const double rad = deg * std::numbers::pi / 180;
            const hx::Vec2 d{float(std::cos(rad)), float(std::sin(rad))};
            if (ShotPredictor::predict(f, from, d, false).cell < 0 &&
                ShotPredictor::predict(f, from, d, true).cell >= 0)
                return d;
        }
        return std::nullopt;
    }
    int balls(const ShotPredictor::Field& f) {
        int n = 0;
        for (const auto& s : f.slots) n += !s.tag.empty();
        return n;
    }
};

TEST_F(AutoPlayerRoundTest, ReleasedBelowTheMiddleTheBallFliesOnPastTheTop) {
    start(roundLevel());
    run("play\nidle");
    const ShotPredictor::Field f = ShotPredictor::capture();
    const auto dir = steepShotPastTheCluster(f);
    ASSERT_TRUE(dir.has_value()) << "no steep shot passes the cluster";
    const hx::Vec2 from = launcherPos();
    const hx::Vec2 low = from + *dir * ((-0.5f - from.y) / dir->y);
    run("shoot " + std::to_string(low.x) + " " + std::to_string(low.y) + "\nseconds 3");
    EXPECT_EQ(balls(ShotPredictor::capture()), balls(f)) << "the ball took a cell";
    EXPECT_FALSE(state() == GameState::Win || state() == GameState::GameOver);
}

TEST_F(AutoPlayerRoundTest, ReleasedAboveTheMiddleTheBallComesBackToThePredictedCell) {
    start(roundLevelOfSingles());
    run("play\nidle");
    const ShotPredictor::Field f = ShotPredictor::capture();
    const auto dir = steepShotPastTheCluster(f);
    ASSERT_TRUE(dir.has_value()) << "no steep shot passes the cluster";
    const hx::Vec2 from = launcherPos();
    const int expected = ShotPredictor::predict(f, from, *dir, true).cell;
    const hx::Vec2 high = from + *dir * ((2.f - from.y) / dir->y);
    run("shoot " + std::to_string(high.x) + " " + std::to_string(high.y) + "\nidle\nseconds 0.5");
    const ShotPredictor::Field after = ShotPredictor::capture();
    ASSERT_EQ(after.slots.size(), f.slots.size());
    int taken = -1;
    for (std::size_t i = 0; i < after.slots.size(); ++i)
        if (f.slots[i].tag.empty() && !after.slots[i].tag.empty()) taken = int(i);
    // The game turns the ball in the first frame that sees it past the line, up to one physics step
    // beyond it, so after the turn the prediction may be off by one cell; without the turn the ball
    // would take none.
    ASSERT_GE(taken, 0) << "the ball took no cell";
    const auto near = ShotPredictor::neighbours(f, expected);
    EXPECT_TRUE(taken == expected || std::find(near.begin(), near.end(), taken) != near.end())
        << "took " << taken << ", predicted " << expected << " for the aim " << dir->x << "," << dir->y;
}

TEST_F(AutoPlayerRoundTest, AimsAboveTheMiddleAndRescuesTheCentreBall) {
    start(roundLevel(40));
    run("play\nidle");
    const auto aim = hexpop::BestShot::choose();
    ASSERT_TRUE(aim.has_value());
    EXPECT_GT(aim->release.y, 0.f) << "a steep aim is released above the middle";
    AutoPlayer player(*runner_, false);
    AutoPlayer::Result r;
    std::string error;
    ASSERT_TRUE(player.play(r, &error)) << error;
    EXPECT_EQ(r.result, "win") << "shots " << r.shots << ", moves left " << r.movesLeft;
    EXPECT_EQ(state(), GameState::Win);
    EXPECT_EQ(r.movesUsed, 40 - r.movesLeft);
}

// The player steers away from cells whose shots came to nothing, and takes one of them again only
// when nothing else is in reach.
TEST_F(AutoPlayerRoundTest, AvoidedCellsAreTakenOnlyWhenNothingElseIsInReach) {
    start(roundLevel());
    run("play\nidle");
    std::vector<int> avoid;
    std::optional<hexpop::BestShot::Aim> aim;
    for (int i = 0; i < 200; ++i) {
        aim = hexpop::BestShot::choose(avoid);
        ASSERT_TRUE(aim.has_value());
        if (std::find(avoid.begin(), avoid.end(), aim->cell) != avoid.end()) break;
        avoid.push_back(aim->cell);
    }
    ASSERT_GE(avoid.size(), 2u) << "a round cluster leaves more than one cell in reach";
    EXPECT_NE(std::find(avoid.begin(), avoid.end(), aim->cell), avoid.end())
        << "with every reachable cell avoided, one of them is still shot at";
    EXPECT_EQ(hexpop::BestShot::choose(avoid)->cell, hexpop::BestShot::choose()->cell)
        << "then the best of them, as with nothing avoided";
}

// ---------------------------------------------------------------- fields without a scene

// Rows of letters, row 0 first: . empty, B G R Y colours, C the centre ball; a lower-case colour is a
// goal ball of an animals level.
ShotPredictor::Field fieldOf(ModeGame mode, const std::vector<std::string>& rows) {
    ShotPredictor::Field f;
    f.mode = mode;
    f.slots.resize(11 * std::max<std::size_t>(rows.size(), 10));
    for (std::size_t i = 0; i < f.slots.size(); ++i) {
        const int r = int(i / 11), c = int(i % 11);
        f.slots[i].pos = {(c - 5) * 0.67f + (r % 2) * 0.33f, 5.0f - r * 0.58f};
    }
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size() && c < 11; ++c) {
            auto& s = f.slots[c + 11 * r];
            const char ch = rows[r][c];
            const char up = char(std::toupper(ch));
            s.tag = up == 'B'   ? "blue"
                    : up == 'G' ? "green"
                    : up == 'R' ? "red"
                    : up == 'Y' ? "yellow"
                    : up == 'C' ? std::string(Tags::CenterBall)
                                : "";
            s.target = ch != up;
        }
    return f;
}

std::vector<std::string> rowsOf(const ShotPredictor::Field& f, std::size_t count) {
    std::vector<std::string> out;
    for (std::size_t r = 0; r < count; ++r) {
        std::string row;
        for (std::size_t c = 0; c < 11; ++c) {
            const std::string& t = f.slots[c + 11 * r].tag;
            row += t.empty() ? '.' : t == Tags::CenterBall ? 'C' : char(std::toupper(t[0]));
        }
        while (!row.empty() && row.back() == '.') row.pop_back();
        out.push_back(row);
    }
    return out;
}

TEST(ShotPredictorResolveTest, TheFieldAfterAShotLosesWhatBurstsAndWhatFalls) {
    struct Case {
        const char* name;
        ModeGame mode;
        std::vector<std::string> before;
        int row, col;
        const char* color;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"a burst in the top row drops the ball that hung only from it",
         ModeGame::Vertical,
         {"GRR", "..B"},
         0,
         3,
         "red",
         {"G", ""}},
        {"a shot that bursts nothing stays where it is",
         ModeGame::Vertical,
         {"GRR", "..B"},
         0,
         3,
         "blue",
         {"GRRB", "..B"}},
        {"a burst below the top leaves what hangs elsewhere",
         ModeGame::Vertical,
         {"GGGG", "RR.Y", "...Y", "..Y"},
         1,
         2,
         "red",
         {"GGGG", "...Y", "...Y", "..Y"}},
        {"a round field holds on to its centre ball, what is cut off from it falls",
         ModeGame::Rounded,
         {"", "", "", "....RC", "....R", "...YY"},
         3,
         3,
         "red",
         {"", "", "", ".....C", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShotPredictor::Field f = fieldOf(c.mode, c.before);
        const int cell = c.col + 11 * c.row;
        ASSERT_TRUE(f.slots[std::size_t(cell)].tag.empty());
        const ShotPredictor::Field after = ShotPredictor::resolve(f, cell, c.color);
        EXPECT_EQ(rowsOf(after, c.after.size()), c.after);
        // What the evaluation counts matches the field it leaves.
        const ShotPredictor::Outcome o = ShotPredictor::evaluate(f, cell, c.color);
        int before = 0, left = 0;
        for (const auto& s : f.slots) before += !s.tag.empty();
        for (const auto& s : after.slots) left += !s.tag.empty();
        EXPECT_EQ(before + 1 - left, o.burst + o.dropped);
    }
}

TEST(ShotPredictorResolveTest, AShotOfAColourNoBallHasFallsWhenItHangsFromNothing) {
    // Placed far below the top row of a field without a centre ball, the ball of the one colour the
    // field lacks joins nothing: it falls, and placed next to the top row it stays.
    const ShotPredictor::Field f = fieldOf(ModeGame::Vertical, {"GRR", "", "", ""});
    EXPECT_EQ(rowsOf(ShotPredictor::resolve(f, 5 + 11 * 3, "yellow"), 4),
              (std::vector<std::string>{"GRR", "", "", ""}));
    EXPECT_EQ(rowsOf(ShotPredictor::resolve(f, 3, "yellow"), 4), (std::vector<std::string>{"GRRY", "", "", ""}));
}

// A direction said to be untouched by a shot's changes lands on the changed field as it did on the
// field before; and a path through a changed cell is never said to be untouched.
TEST(ShotPredictorResolveTest, APathThatPassesNoChangedCellLandsAsBefore) {
    const ShotPredictor::Field f =
        fieldOf(ModeGame::Vertical, {"GGRRBBYYGGR", "RGGRRBBYYG", "GRRBBYYGGRR", "...BB..YY", "...R....G"});
    const hx::Vec2 from{0, -4.85f};
    int reused = 0, changedLandings = 0;
    for (int cell : {3 + 11 * 5, 8 + 11 * 5, 0 + 11 * 3}) {
        SCOPED_TRACE(cell);
        for (const char* color : {"red", "green", "blue"}) {
            const ShotPredictor::Field after = ShotPredictor::resolve(f, cell, color);
            std::vector<hx::Vec2> changed;
            for (std::size_t i = 0; i < f.slots.size(); ++i)
                if (f.slots[i].tag != after.slots[i].tag) changed.push_back(f.slots[i].pos);
            ASSERT_FALSE(changed.empty());
            const ShotPredictor::Prepared before(f), now(after);
            for (int deg = 14; deg <= 166; deg += 2) {
                const double rad = deg * std::numbers::pi / 180;
                const hx::Vec2 d{float(std::cos(rad)), float(std::sin(rad))};
                std::vector<hx::Vec2> path;
                const ShotPredictor::Landing was = before.predict(from, d, true, &path);
                const ShotPredictor::Landing is = now.predict(from, d);
                const bool same = was.cell == is.cell && was.bounces == is.bounces && was.swallowed == is.swallowed;
                changedLandings += !same;
                if (!ShotPredictor::unaffected(was, path, changed)) continue;
                ++reused;
                EXPECT_TRUE(same) << color << " at " << deg << " degrees: " << was.cell << " then " << is.cell;
            }
        }
    }
    EXPECT_GT(reused, 0) << "some directions pass far from the changes";
    EXPECT_GT(changedLandings, 0) << "some directions land elsewhere after the shot";
}

TEST(ShotPredictorResolveTest, BuildingNextToAGoalBallOfItsColourIsLikedBetter) {
    // The same green pair at the top; only whether the top ball is one of the animals differs.
    const ShotPredictor::Field goal = fieldOf(ModeGame::Animals, {"g.YYY", "B"});
    const ShotPredictor::Field plain = fieldOf(ModeGame::Animals, {"G.YYY", "B"});
    const ShotPredictor::Outcome withGoal = ShotPredictor::evaluate(goal, 1, "green");
    const ShotPredictor::Outcome without = ShotPredictor::evaluate(plain, 1, "green");
    EXPECT_EQ(withGoal.burst, 0);
    EXPECT_EQ(without.burst, 0);
    EXPECT_GT(withGoal.value, without.value);
    // A ball of another colour there sets up nothing, goal or not.
    EXPECT_DOUBLE_EQ(ShotPredictor::evaluate(goal, 1, "red").value, ShotPredictor::evaluate(plain, 1, "red").value);
    // And freeing the goal ball is worth more than building towards it.
    const ShotPredictor::Field pair = fieldOf(ModeGame::Animals, {"gg.YYY", "B"});
    const ShotPredictor::Outcome freed = ShotPredictor::evaluate(pair, 2, "green");
    EXPECT_EQ(freed.targets, 2);
    EXPECT_GT(freed.value, withGoal.value);
}

} // namespace
