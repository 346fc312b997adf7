// Colour matching around a placed ball: the group by tag and by overlap (with its doubled neighbour),
// the decision, the paced group burst and its scale, rainbow balls, and the single ways to burst.
#include <gtest/gtest.h>

#include "balls/ball.h"
#include "core/GameState.h"
#include "core/Layers.h"
#include "support/CaseName.h"
#include "support/ScenarioFixture.h"

namespace {

using scenario::Rows;
using scenario::tileMapLevel;

// Works on whole levels: a test lays out a field of colour numbers, where 0 leaves a cell empty
// and 3 is red, then triggers a ball by hand instead of shooting one.
struct MatchTest : scenario::LevelSceneTest {
    // A burst ball is flagged at once but its object lives on for a while, and this counts those
    // flagged balls. It has to be read soon after the burst, because balls already removed from
    // the field drop out of the count.
    int destroyedCount() {
        int n = 0;
        for (auto* o : fieldBalls()) n += o->getComponent<ball>()->Destroyed();
        return n;
    }
};

// Size and bursting differ when a ball is listed twice. The score follows the entries: n of them
// pay 10 + 20 + ... + 10n, so 3 give 60 and 5 give 150.
struct GroupCase {
    const char* what;
    Rows rows;
    int shotRow, shotColumn;
    int size;     // entries of the group, doubles counted
    int bursting; // distinct balls that burst
    int score;
};

namespace TheGroupDecidesBetweenABurstAndAMissTable {
// Three entries are enough for a burst and two are a miss. In the touching case three balls make
// four entries, so the score is 10 + 20 + 30 + 40 = 100 although three balls burst.
const GroupCase cases[] = {
    {"a lone ball", {{3, 2}}, 0, 0, 1, 0, 0},
    {"one neighbour of its colour", {{3, 3, 2}}, 0, 0, 2, 0, 0},
    {"two neighbours that do not touch", {{3, 3, 3}}, 0, 1, 3, 3, 60},
    {"two neighbours that touch: the second is listed twice", {{0, 3, 3}, {0, 3}}, 1, 1, 4, 3, 100},
    {"a line of five from its end", {{3, 3, 3, 3, 3, 2}}, 0, 0, 5, 5, 150},
};
} // namespace TheGroupDecidesBetweenABurstAndAMissTable

class TheGroupDecidesBetweenABurstAndAMiss : public MatchTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(TheGroupDecidesBetweenABurstAndAMiss, EachCase) {
    const auto& c = GetParam();
    SCOPED_TRACE(c.what);
    startField(c.rows);
    // These start values make both outcomes visible. A burst takes the combo from 2 to 3 and the
    // bounce counter from 1 to 0; a miss takes them to 0 and 2. The dropingDown flag is cleared
    // either way.
    controller().ComboCount(2);
    controller().bounceCounter = 1;
    controller().dropingDown = true;
    ball& shot = *at(c.shotRow, c.shotColumn).getComponent<ball>();

    shot.checkNearestColor();
    frames(10);

    EXPECT_EQ(controller().countOfPreparedToDestroy, c.size);
    EXPECT_FALSE(controller().dropingDown);
    EXPECT_EQ(destroyedCount(), c.bursting);
    EXPECT_EQ(mainscript::Score(), c.score);
    if (c.bursting > 0) {
        EXPECT_EQ(controller().ComboCount(), 3);
        EXPECT_EQ(controller().bounceCounter, 0);
        EXPECT_EQ(shot.gameObject().layer(), Layers::Default);
    } else {
        EXPECT_EQ(controller().ComboCount(), 0);
        EXPECT_EQ(controller().bounceCounter, 2) << "one more shot without a burst";
        EXPECT_EQ(shot.gameObject().layer(), Layers::Ball);
    }
}
INSTANTIATE_TEST_SUITE_P(MatchTest, TheGroupDecidesBetweenABurstAndAMiss,
                         ::testing::ValuesIn(TheGroupDecidesBetweenABurstAndAMissTable::cases), scenario::CaseName());

TEST_F(MatchTest, RainbowBallsTakeTheShotsColourWhereverTheyStand) {
    startField({{3, 2, 3}, {}, {}, {0, 0, 0, 0, 0, 0, 0, 0, 2}});
    hx::GameObject& near = at(0, 1);
    hx::GameObject& far = at(3, 8);
    // The name is what marks a rainbow ball: both were laid out as colour 2. The near one turns
    // red and links the shot to the red ball beyond it, which makes three entries and 60 points.
    near.setName("ballRainbow_near");
    far.setName("ballRainbow_far");
    at(0, 0).getComponent<ball>()->checkNearestColor();
    frames(10);
    EXPECT_EQ(far.tag(), "red") << "recoloured though it touches nothing";
    EXPECT_FALSE(far.getComponent<ball>()->Destroyed());
    EXPECT_EQ(controller().countOfPreparedToDestroy, 3) << "shot, rainbow ball, and the red ball beyond";
    EXPECT_TRUE(near.getComponent<ball>()->Destroyed());
    EXPECT_EQ(mainscript::Score(), 60);
}

TEST_F(MatchTest, ABigGroupBurstsTwentyAtOnceThenOnePerFrameAndScoresOnceAtTheEnd) {
    // A snake of 25 red balls with the shot at its tail: no ball touches the tail but the next one.
    Rows rows(5);
    // The rows hold 11 + 1 + 11 + 1 + 1 = 25 balls, joined at alternate ends.
    rows[0] = std::vector<int>(11, 3);
    rows[1] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3};
    rows[2] = std::vector<int>(11, 3);
    rows[3] = {3};
    rows[4] = {3};
    startField(rows);
    hx::GameObject* perfect = controller().perfect.get();
    ASSERT_NE(perfect, nullptr);
    ASSERT_FALSE(perfect->activeSelf());

    at(4, 0).getComponent<ball>()->checkNearestColor();
    EXPECT_EQ(controller().countOfPreparedToDestroy, 25);
    EXPECT_EQ(destroyedCount(), 20) << "the first twenty within the call";
    // At 40 % a try, the chance that twenty tries all miss is 0.6 to the power 20, about 4 in
    // 100,000.
    EXPECT_TRUE(perfect->activeSelf()) << "twenty chances of 40 % in a group of more than ten";
    // Twenty balls went within the call, and the other five follow one per frame. The score is
    // read before each frame, so it is still zero when the last ball is about to burst.
    for (int k = 21; k <= 25; ++k) {
        EXPECT_EQ(mainscript::Score(), 0) << "the popup waits for the last ball";
        frames(1);
        EXPECT_EQ(destroyedCount(), k);
    }
    frames(1); // the pause after the last ball
    // 25 entries pay 10 × (25 × 26 / 2) = 3250, in a single popup.
    EXPECT_EQ(mainscript::Score(), 3250);
    EXPECT_EQ(eventsOf("popup").size(), 1u);
}

TEST_F(MatchTest, AGroupOfTenBurstsWithinTheCallAndNeverShowsPerfect) {
    startField({{3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2}});
    at(0, 0).getComponent<ball>()->checkNearestColor();
    // No frame has run yet: a group of up to twenty is finished inside the call. Ten is also not
    // more than ten, so the perfect sign stays hidden.
    EXPECT_EQ(destroyedCount(), 10);
    EXPECT_EQ(mainscript::Score(), 550);
    EXPECT_FALSE(controller().perfect.get()->activeSelf());
}

TEST_F(MatchTest, BurstBallsPopAndLeaveTheirCellsFree) {
    startField({{3, 3, 3}});
    hx::GameObject& cell = *builder().GetSquare(0, 2);
    const hx::ObjectRef victim = at(0, 2).ref();
    // The call is made on one ball and bursts another, the one passed in. Points, layer and flag
    // change at once, while the object stays until its effect has played.
    at(0, 0).getComponent<ball>()->DestroySingle(*victim.get(), 0);
    EXPECT_EQ(mainscript::Score(), 10);
    EXPECT_EQ(victim->layer(), Layers::Default);
    EXPECT_TRUE(victim->getComponent<ball>()->Destroyed());
    EXPECT_EQ(controller().bounceCounter, 0);
    frames(9); // past the 0.1 s growth
    bool popped = false;
    for (auto* child : cell.children()) popped = popped || child->name().find("BubbleExplosion") != std::string::npos;
    EXPECT_TRUE(popped) << "the burst effect stands in the ball's cell";
    EXPECT_TRUE(victim.alive());
    frames(70);
    EXPECT_FALSE(victim.alive());
    EXPECT_EQ(cell.getComponent<Grid>()->Busy(), nullptr);
}

TEST_F(MatchTest, ASplashedShotLetsTheNextShotGoAtOnce) {
    startField({{3}});
    hx::GameObject& b = at(0, 0);
    b.getComponent<ball>()->setTarget = true;
    // newBall2 holds the shot in flight. SplashDestroy has to empty it within the call, since the
    // object itself is gone only after the next frame.
    controller().newBall2 = b.ref();
    b.getComponent<ball>()->SplashDestroy();
    EXPECT_EQ(controller().newBall2.get(), nullptr);
    frames(1);
    EXPECT_TRUE(fieldBalls().empty()) << "gone without a burst";
    EXPECT_EQ(mainscript::Score(), 0);
}

} // namespace
