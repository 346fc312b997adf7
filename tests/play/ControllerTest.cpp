// The level controller: the level start, the colours in play, the launcher ball's colour, shot
// resolution against the game state, the sweep's hand-over of the launcher, and the end of a level.
#include "support/CaseName.h"
#include "support/ShotFixture.h"

#include <algorithm>

#include "balls/ColorBallScript.h"
#include "balls/ball.h"
#include "core/Tags.h"

using namespace scenario;

namespace {

// A full top row: an empty top cell of a vertical level is a target already won.
std::string smallField(const std::string& mode = "0") {
    // The top row fills all 11 cells and the second row adds two balls, so the field holds 13.
    // Only the mode varies between callers; the 20 moves are the figure later tests count down
    // from.
    return tileMapLevel({{"GM", mode}, {"LMT", "20"}, {"STAR1", "100"}, {"STAR2", "200"}, {"STAR3", "300"}},
                        {{1, 2, 3, 1, 1, 2, 2, 3, 3, 1, 2}, {2, 3}});
}

class ControllerTest : public ShotTest {
protected:
    // Loads the level, then runs it into play. A failed ASSERT leaves only this helper, and gtest
    // allows it here because the function returns void.
    void startPlaying(const std::string& level = smallField()) {
        start(level);
        run("play");
        ASSERT_EQ(state(), GameState::Playing);
    }
    // A launcher ball of this colour held by the catapult slot.
    hx::GameObject& catapultBall(BallColor color) {
        mainscript& c = controller();
        hx::GameObject* b = c.createFirstBall(c.boxCatapult->position());
        EXPECT_NE(b, nullptr);
        b->getComponent<ColorBallScript>()->SetColor(color);
        // The slot's Grid has to be told it holds the ball, since creating the ball at the slot's
        // position is a separate step. Whoever calls this frees the slot again with Busy(nullptr)
        // before destroying the ball.
        c.boxCatapult->getComponent<Grid>()->Busy(b);
        return *b;
    }
    // Returns the colour names in key order and checks the keys on the way: they must run 0, 1, 2
    // and so on. Keys 0 and 2 alone would fail at the second entry, even if the colours were
    // right.
    std::vector<std::string> colorsInPlay() {
        std::vector<std::string> out;
        int expectedKey = 0;
        for (auto& [key, color] : mainscript::colorsDict) {
            EXPECT_EQ(key, expectedKey++);
            out.emplace_back(BallColors::name(color));
        }
        return out;
    }
};

TEST_F(ControllerTest, ALevelStartsFromCleanCountersWhateverTheLastOneLeft) {
    // These values are static and outlive a scene, so they are dirtied before the level loads. If
    // the start skipped one of them, the leftover (777, 2, 6 or true) would show up in the checks
    // below.
    mainscript::Score(777);
    mainscript::doubleScore = 2;
    mainscript::stage = 6;
    mainscript::StopControl = true;
    hx::Prefs::setInt("OpenLevel", 4);
    const std::string level = smallField();
    startLevel(&level, 4);
    mainscript& c = controller();
    EXPECT_EQ(c.currentLevel, 4);
    EXPECT_EQ(mainscript::Score(), 0);
    EXPECT_EQ(mainscript::doubleScore, 1);
    EXPECT_EQ(mainscript::stage, 1);
    EXPECT_FALSE(mainscript::StopControl);
    EXPECT_EQ(c.ComboCount(), 0);
    EXPECT_EQ(c.stars, 0);
    EXPECT_EQ(c.creatorBallRef, creatorBall::Instance);
    // The first state recorded has to be BlockedGame, so nothing can be played before the panel
    // has been dealt with.
    EXPECT_EQ(eventsOf("state").at(0).value("state", ""), "BlockedGame");
}

TEST_F(ControllerTest, ColoursInPlayAreTheDistinctColoursOfTheFieldInChildOrder) {
    // A 0 leaves its cell empty: four balls in the first row and two in the second.
    startPlaying(tileMapLevel({{"GM", "2"}, {"LMT", "20"}}, {{1, 2, 3, 0, 1}, {2, 3}})); // six balls
    struct Case {
        std::vector<std::string> tags;
        std::vector<std::string> want;
    };
    // Each row tags the six balls in child order. In the second row "red" is met first and gets
    // key 0, its repeat adds nothing, "yellow" gets key 1, and the tags that are no colour are
    // passed over without using up a key.
    const Case cases[] = {
        {{"blue", "green", "red", "blue", "green", "red"}, {"blue", "green", "red"}},
        {{"red", "Ball", "empty", "centerball", "red", "yellow"}, {"red", "yellow"}},
        {{"Ball", "empty", "centerball", "animal", "Ball", "Ball"}, {}},
        {{"violet", "centerball", "Ball", "Ball", "blue", "violet"}, {"violet", "blue"}},
    };
    auto balls = fieldBalls();
    // The loop below indexes six tags by ball, so a different count has to stop the test here.
    ASSERT_EQ(balls.size(), 6u);
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < balls.size(); ++i) balls[i]->setTag(c.tags[i]);
        // Called directly after retagging, with no frame between, so the result comes from this
        // call alone.
        controller().GetColorsInGame();
        EXPECT_EQ(colorsInPlay(), c.want);
    }
}

TEST_F(ControllerTest, TheLauncherBallTakesAColourInPlayOnlyWhenItsOwnHasGone) {
    startPlaying();
    struct Case {
        BallColor held;
        std::vector<BallColor> inPlay;
        // More than one colour may be right: a yellow ball with green and red in play may turn
        // into either, and the test does not fix which.
        std::vector<std::string> allowed;
    };
    const Case cases[] = {
        {BallColor::blue, {BallColor::red}, {"red"}},
        {BallColor::yellow, {BallColor::green, BallColor::red}, {"green", "red"}},
        {BallColor::red, {BallColor::green, BallColor::red}, {"red"}}, // still in play: kept
        {BallColor::violet, {}, {"violet"}},                           // empty field: kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(BallColors::name(c.held));
        hx::GameObject& b = catapultBall(c.held);
        // The map is filled by hand and the rule is called before any frame runs. A frame would
        // let the controller's own colour routine work from the real field instead.
        mainscript::colorsDict.clear();
        for (std::size_t i = 0; i < c.inPlay.size(); ++i) mainscript::colorsDict[int(i)] = c.inPlay[i];
        controller().SetColorsForNewBall();
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), b.tag()), c.allowed.end()) << b.tag();
        // The tag and the script's mainColor are two records of the same colour and must change
        // together.
        EXPECT_EQ(BallColors::name(b.getComponent<ColorBallScript>()->mainColor), b.tag());
        // Free the slot first, then destroy the ball and run a frame for the destruction to take
        // effect, so the next case begins with an empty catapult.
        controller().boxCatapult->getComponent<Grid>()->Busy(nullptr);
        e().destroy(b);
        frames(1);
    }
}

TEST_F(ControllerTest, TheColourRoutineRecoloursTheLauncherBallWhenItsColourLeavesTheField) {
    startPlaying();
    // With every field ball tagged green, blue is no longer in play. Nothing is called by hand
    // here: a single frame must both notice the change and recolour the held ball.
    for (auto* b : fieldBalls()) b->setTag("green");
    hx::GameObject& held = catapultBall(BallColor::blue);
    frames(1);
    EXPECT_EQ(held.tag(), "green");
}

TEST_F(ControllerTest, AShotAtRestWaitsForPlayThenCostsAMoveAndHandsTheLauncherBack) {
    start(smallField());
    frames(1);
    mainscript& c = controller();
    hx::GameObject* shot = fieldBalls().at(3); // a lone blue ball with no blue neighbour
    ASSERT_NE(state(), GameState::Playing);
    // The three references stand for three stages of one shot: checkBall is cleared when the shot
    // is resolved, newBall2 at the same moment, and newBall only when the sweep is over. Setting
    // them by hand replaces a real flight.
    c.checkBall = c.newBall = c.newBall2 = shot->ref();
    frames(3);
    EXPECT_TRUE(c.checkBall) << "not resolved outside play";
    EXPECT_EQ(LevelData::LimitAmount.get(), 20.f);

    run("play");
    frames(1);
    EXPECT_FALSE(c.checkBall);
    // One shot costs exactly one of the 20 moves, and only now: the three frames before play left
    // the count alone.
    EXPECT_EQ(LevelData::LimitAmount.get(), 19.f);
    EXPECT_FALSE(c.newBall2) << "the next shot may leave while the sweep runs";
    EXPECT_TRUE(c.newBall);
    ASSERT_EQ(eventsOf("shot").size(), 1u);
    seconds(0.5);
    EXPECT_TRUE(c.newBall) << "the sweep waits at least 0.6 s";
    // This makes about 1.0 s since the shot was resolved, which leaves some 0.4 s after the 0.6 s
    // wait for the sweep to pass over the small field.
    seconds(0.5); // then examines the field's balls one a frame
    EXPECT_FALSE(c.newBall);
}

namespace TheMissLimitFollowsTheStageTable {
// missesBefore goes into bounceCounter, and the test shot is then one more miss on top of it.
struct Case {
    int stage, missesBefore;
    bool refreshes;
};
// At stage 3 a first miss only raises the counter to 1, while a second one refreshes the field.
// Stages 3 and 8 are the edges of the two-miss range; 2, 9 and 0 lie outside it, so one miss is
// enough there.
const Case cases[] = {
    {1, 0, true}, {2, 0, true}, {3, 0, false}, {3, 1, true}, {8, 0, false}, {8, 1, true}, {9, 0, true}, {0, 0, true},
};
} // namespace TheMissLimitFollowsTheStageTable

class TheMissLimitFollowsTheStage : public ControllerTest,
                                    public ::testing::WithParamInterface<TheMissLimitFollowsTheStageTable::Case> {};

// Misses in a row before the field is refreshed at once: one, or two from stage 3 to 8.
TEST_P(TheMissLimitFollowsTheStage, EachCase) {
    using namespace TheMissLimitFollowsTheStageTable;
    const Case& k = GetParam();
    SCOPED_TRACE("stage " + std::to_string(k.stage) + ", " + std::to_string(k.missesBefore) + " misses before");
    startPlaying();
    mainscript& c = controller();
    // Set after the level has started, because the start puts the stage back to 1.
    mainscript::stage = k.stage;
    c.bounceCounter = k.missesBefore;
    hx::GameObject* shot = fieldBalls().at(3); // a lone blue ball: the shot bursts nothing
    c.checkBall = c.newBall = c.newBall2 = shot->ref();
    frames(1);
    ASSERT_FALSE(c.checkBall);
    if (k.refreshes) {
        EXPECT_EQ(c.bounceCounter, 0);
        // A refresh clears the counter and schedules the drop half a second ahead of the engine's
        // clock; the tolerance covers the frame that has just run.
        EXPECT_NEAR(c.dropDownTime, float(e().time()) + 0.5f, 0.05f);
    } else {
        // Without a refresh the miss is only counted, no drop is scheduled, and the check for
        // loose balls is requested.
        EXPECT_EQ(c.bounceCounter, k.missesBefore + 1);
        EXPECT_EQ(c.dropDownTime, 0.f);
        EXPECT_TRUE(c.destringAloneBall);
    }
}
INSTANTIATE_TEST_SUITE_P(ControllerTest, TheMissLimitFollowsTheStage,
                         ::testing::ValuesIn(TheMissLimitFollowsTheStageTable::cases), scenario::CaseName());

namespace TheEndOfALevelFollowsTheRulesInTheirOrderTable {
struct Case {
    std::string mode;
    int targets;
    GameState from;
    float moves;
    bool shotUnderWay;
    GameState want;
};
// Mode "0" needs six targets: with no moves left, 6 still wins, and 5 with moves left plays on.
// Pause holds back both the win and the loss, as its two rows show.
const Case cases[] = {
    {"0", 6, GameState::Playing, 0, false, GameState::Win}, // the win is checked first
    {"0", 5, GameState::Playing, 3, false, GameState::Playing},
    {"0", 6, GameState::Pause, 3, false, GameState::Pause},
    {"1", 1, GameState::Playing, 3, false, GameState::Playing}, // rounded: only from WaitForTarget2
    {"1", 1, GameState::WaitForTarget2, 0, false, GameState::Win},
    {"1", 0, GameState::WaitForTarget2, 0, false, GameState::WaitForTarget2},
    {"0", 0, GameState::Playing, 0, true, GameState::Playing}, // not lost while a shot is under way
    {"0", 0, GameState::Playing, 0, false, GameState::GameOver},
    {"2", 0, GameState::Playing, 0, false, GameState::GameOver},
    {"2", 0, GameState::Pause, 0, false, GameState::Pause},
};
} // namespace TheEndOfALevelFollowsTheRulesInTheirOrderTable

class TheEndOfALevelFollowsTheRulesInTheirOrder
    : public ControllerTest,
      public ::testing::WithParamInterface<TheEndOfALevelFollowsTheRulesInTheirOrderTable::Case> {};

TEST_P(TheEndOfALevelFollowsTheRulesInTheirOrder, EachCase) {
    using namespace TheEndOfALevelFollowsTheRulesInTheirOrderTable;
    const Case& c = GetParam();
    SCOPED_TRACE("mode " + c.mode + " targets " + std::to_string(c.targets) + " moves " + std::to_string(c.moves));
    startPlaying(smallField(c.mode));
    mainscript& m = controller();
    // Targets, moves, shot and state are all set with no frame between them, so the single frame
    // below judges the whole combination at once.
    m.TargetCounter1(c.targets);
    LevelData::LimitAmount = c.moves;
    // Any live newBall counts as a shot under way, so an ordinary field ball serves here.
    if (c.shotUnderWay) m.newBall = fieldBalls().at(0)->ref();
    GamePlay::Instance->GameStatusDirect(c.from);
    frames(1);
    EXPECT_EQ(state(), c.want);
}
INSTANTIATE_TEST_SUITE_P(ControllerTest, TheEndOfALevelFollowsTheRulesInTheirOrder,
                         ::testing::ValuesIn(TheEndOfALevelFollowsTheRulesInTheirOrderTable::cases),
                         scenario::CaseName());

namespace TheAimingHintShowsThirtySecondsInOnlyDuringPlayTable {
const bool values[] = {true, false};
} // namespace TheAimingHintShowsThirtySecondsInOnlyDuringPlayTable

class TheAimingHintShowsThirtySecondsInOnlyDuringPlay : public ControllerTest,
                                                        public ::testing::WithParamInterface<bool> {};

TEST_P(TheAimingHintShowsThirtySecondsInOnlyDuringPlay, EachCase) {
    bool playing = GetParam();
    SCOPED_TRACE(playing);
    startPlaying();
    if (!playing) GamePlay::Instance->GameStatusDirect(GameState::Pause);
    hx::ObjectRef arrows = controller().arrows;
    // The checks fall at 29.5, 30.5 and 33.5 s. The hint must be hidden at the first, visible at
    // the second only in play, and hidden again at the third, so it appears around 30 s and stays
    // no longer than about three.
    seconds(29.5);
    EXPECT_FALSE(arrows->activeSelf());
    seconds(1);
    EXPECT_EQ(arrows->activeSelf(), playing);
    seconds(3);
    EXPECT_FALSE(arrows->activeSelf());
}
INSTANTIATE_TEST_SUITE_P(ControllerTest, TheAimingHintShowsThirtySecondsInOnlyDuringPlay,
                         ::testing::ValuesIn(TheAimingHintShowsThirtySecondsInOnlyDuringPlayTable::values),
                         scenario::CaseName());

} // namespace
