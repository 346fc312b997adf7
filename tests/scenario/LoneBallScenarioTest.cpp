// A ball that a burst leaves with no neighbour at all hangs from nothing and falls with the sweep
// after the shot, on a round field as on any other: its neighbour list still holds the ball itself,
// so the sweep looks at it, and a ball that is not the centre ball is anchored only through others.
#include "support/ShotFixture.h"

#include "balls/ColorBallScript.h"
#include "balls/ball.h"
#include "core/Layers.h"
#include "core/Tags.h"

using namespace scenario;

namespace {

constexpr int kGreen = 2, kRed = 3, kViolet = 4, kCentre = 7;

// The centre ball in row 4; a violet ball above it keeps the level going. Below it two red balls
// hang from it, and a green ball hangs from the right-hand red only. A red shot from straight below
// takes the cell under the two reds: the three burst, and the green is left alone.
std::string roundField() {
    return tileMapLevel(
        {{"GM", "1"}, {"LMT", "5"}, {"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}},
        {{}, {}, {}, {0, 0, 0, 0, 0, kViolet}, {0, 0, 0, 0, 0, kCentre}, {0, 0, 0, 0, kRed, kRed, kGreen}});
}

class LoneBallScenario : public ShotTest {};

TEST_F(LoneBallScenario, ABallABurstLeavesWithNoNeighbourOnARoundFieldFallsWithTheSweep) {
    start(roundField());
    run("play\nidle 10");
    hx::GameObject* held = controller().catapultBall();
    ASSERT_NE(held, nullptr);
    held->getComponent<ColorBallScript>()->SetColor(BallColor::red);
    ASSERT_NE(heldAt(5, 6), nullptr);
    const hx::ObjectRef green = heldAt(5, 6)->ref();
    const hx::ObjectRef violet = heldAt(3, 5)->ref();
    ASSERT_EQ(green.get()->tag(), "green");

    run("shoot 0.2 3");
    for (int i = 0; i < 120 && eventsOf("burst").empty(); ++i) frames(1);
    ASSERT_EQ(eventsOf("burst").size(), 1u) << "the shot bursts the two reds";
    EXPECT_EQ(eventsOf("burst")[0].value("size", 0), 3);
    frames(5); // the group bursts one ball a frame
    ASSERT_EQ(green.get()->layer(), Layers::Ball) << "the green ball did not burst";
    ball* lone = green.get()->getComponent<ball>();
    lone->connectNearBalls();
    ASSERT_EQ(lone->nearBalls.size(), 1u) << "no ball is left next to the green one";
    EXPECT_EQ(lone->nearBalls[0].get(), green.get()) << "its list holds itself";
    ASSERT_EQ(state(), GameState::WaitForTarget2) << "the field is looked over for its last coloured ball";

    bool fell = false;
    for (int i = 0; i < 90 && !fell; ++i) {
        frames(1);
        fell = green.get() && green.get()->layer() == Layers::Falling;
    }
    EXPECT_TRUE(fell) << "the lone ball falls within 1.5 s of the burst";
    EXPECT_EQ(state(), GameState::WaitForTarget2) << "by the sweep, before the field's look has ended";
    ASSERT_TRUE(violet);
    EXPECT_EQ(violet.get()->layer(), Layers::Ball) << "the ball on the centre ball stays";
    seconds(2);
    EXPECT_EQ(state(), GameState::Playing) << "a coloured ball is left: the level goes on";
}

} // namespace
