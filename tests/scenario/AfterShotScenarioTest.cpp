// What follows a shot, through the real level scene: a cluster cut loose falls into the pots, a
// vertical level is won by its top-row targets, a level is lost on its last move only once the shot
// is swept, and a rounded level ends with the centre ball's rescue.
#include "support/ShotFixture.h"

#include "balls/ColorBallScript.h"
#include "balls/ball.h"
#include "core/Layers.h"
#include "core/Tags.h"

using namespace scenario;

namespace {

constexpr int kRed = 3, kGreen = 2;

std::string level(const Rows& rows, int mode, int moves) {
    return tileMapLevel({{"GM", std::to_string(mode)},
                         {"LMT", std::to_string(moves)},
                         {"STAR1", "50"},
                         {"STAR2", "100"},
                         {"STAR3", "200"}},
                        rows);
}

// Red either side of the top cell of column 5 (a shot at (-0.17, 3) lands there and bursts three),
// red in the corners to keep red in play, and two green balls hanging from the right-hand red only.
Rows burstCutsGreensLoose() {
    return {{kRed, 0, 0, 0, kRed, 0, kRed, 0, 0, 0, kRed}, {0, 0, 0, 0, 0, 0, kGreen}, {0, 0, 0, 0, 0, 0, 0, kGreen}};
}

int sumOf(const std::vector<nlohmann::json>& popups, std::size_t from) {
    int sum = 0;
    for (std::size_t i = from; i < popups.size(); ++i) sum += popups[i].value("value", 0);
    return sum;
}

class AfterShotScenario : public ShotTest {
protected:
    // The field of the last event of that type since the scene was loaded, or -1.
    int eventValueOf(std::string_view type, const std::string& field) {
        const auto all = eventsOf(type);
        return all.empty() ? -1 : all.back().value(field, -1);
    }
    // Makes the ball ready to shoot red, whatever it drew.
    void loadRed() {
        hx::GameObject* held = controller().boxCatapult->getComponent<Grid>()->Busy();
        ASSERT_NE(held, nullptr);
        held->getComponent<ColorBallScript>()->SetColor(BallColor::red);
    }
};

TEST_F(AfterShotScenario, ABurstCutsAClusterLooseAndItFallsIntoThePots) {
    start(level(burstCutsGreensLoose(), 2, 10));
    run("play\nidle 10");
    loadRed();
    run("shoot -0.17 3");
    int mostFalling = 0;
    for (int i = 0; i < 240; ++i) {
        frames(1);
        int falling = 0; // what the dump shows as "falling", without taking the event log
        for (auto* o : e().findAllOnLayer(Layers::Falling)) falling += o->tag() == Tags::Ball;
        mostFalling = std::max(mostFalling, falling);
    }
    seconds(4);
    EXPECT_EQ(eventValueOf("burst", "size"), 3);
    const auto popups = eventsOf("popup");
    auto d = dumpNow();
    EXPECT_EQ(mostFalling, 2) << "both green balls fall";
    EXPECT_EQ(d["falling"], 0) << "and are gone";
    for (const auto& b : d["field"]) EXPECT_NE(b["color"], "green") << d["field"].dump();
    // The burst pays 60; every later popup is a pot paying for a landed ball.
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups.front()["value"], 60);
    EXPECT_GE(popups.size(), 2u) << "a green ball landed in a pot";
    EXPECT_EQ(d["score"], 60 + sumOf(popups, 1));
}

TEST_F(AfterShotScenario, AVerticalLevelIsWonWhenItsSixthTopTargetGoesEvenOnItsLastMove) {
    // Four empty top cells count at once; the burst takes two target balls of the top row.
    start(level({{kRed, kRed, 0, 0, kRed, 0, kRed, 0, kRed, kRed, kRed}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}, 0, 1));
    run("play\nidle 10");
    ASSERT_EQ(controller().TargetCounter1(), 4);
    loadRed();
    run("shoot -0.17 3\nseconds 3");
    EXPECT_EQ(eventValueOf("burst", "size"), 3);
    EXPECT_GE(controller().TargetCounter1(), 6);
    EXPECT_TRUE(GamePlay::Instance->winStarted);
    EXPECT_TRUE(eventsOf("state").size() > 0);
    for (const auto& ev : eventsOf("level_end")) EXPECT_EQ(ev["won"], true);
    EXPECT_FALSE(panelShown(ObjectNames::OutOfMoves));
}

TEST_F(AfterShotScenario, TheLastMoveLosesOnlyOnceItsShotIsSwept) {
    start(level({{kRed, 0, 0, 0, 0, 0, 0, 0, 0, 0, kRed}}, 2, 1));
    run("play\nidle 10\nshoot 1.5 3");
    mainscript& c = controller();
    while (LevelData::LimitAmount.get() > 0 && e().time() < 30) frames(1);
    ASSERT_EQ(LevelData::LimitAmount.get(), 0.f);
    EXPECT_TRUE(c.newBall);
    while (c.newBall && e().time() < 30) {
        EXPECT_EQ(state(), GameState::Playing) << "not lost while the shot is swept";
        frames(1);
    }
    frames(1);
    EXPECT_EQ(state(), GameState::GameOver);
    ASSERT_EQ(eventsOf("level_end").size(), 1u);
    EXPECT_EQ(eventsOf("level_end")[0]["won"], false);
}

TEST_F(AfterShotScenario, ARoundedLevelWhoseLastColouredBallsFallEndsInTheRescue) {
    start(level({{}, {}, {}, {0, 0, 0, 0, kGreen}, {0, 0, 0, 0, kRed, 7}}, 1, 1));
    run("play\nidle 10");
    LevelData::LimitAmount = 0; // the last move has just been used
    hx::GameObject* centre = e().findWithTag(Tags::CenterBall);
    ASSERT_NE(centre, nullptr);
    const hx::ObjectRef centreRef = centre->ref();
    std::vector<hx::ObjectRef> coloured;
    for (auto* b : fieldBalls())
        if (b->tag() != Tags::CenterBall) coloured.push_back(b->ref());
    ASSERT_EQ(coloured.size(), 2u);
    controller().destroy(coloured);
    EXPECT_EQ(state(), GameState::WaitForTarget2);
    seconds(1.4);
    EXPECT_EQ(state(), GameState::WaitForTarget2) << "not lost while the field is checked";
    seconds(0.5);
    EXPECT_EQ(controller().TargetCounter1(), 1);
    EXPECT_TRUE(GamePlay::Instance->winStarted);
    seconds(0.5);
    EXPECT_FALSE(centreRef) << "flown away";
    seconds(10);
    EXPECT_TRUE(panelShown(ObjectNames::MenuComplete));
}

// Released low, a ball is not turned back at the top of a round field; one that misses the cluster
// leaves the screen there, and its turn ends as if it had been placed instead of waiting for it for good.
TEST_F(AfterShotScenario, ABallLostAtTheTopOfARoundFieldEndsItsTurn) {
    hx::Random::shared().seed(1);
    start(nullptr, 5);
    run("play\nidle 10");
    const float moves = LevelData::LimitAmount.get();
    run("shoot -1.987 -1.0\nidle 20\nseconds 2"); // fails the test when the game never comes to rest
    EXPECT_EQ(LevelData::LimitAmount.get(), moves - 1);
    EXPECT_EQ(state(), GameState::Playing); // after the check for a cleared field
    run("shoot 0 2\nidle 20");              // and the next shot can be played
    EXPECT_EQ(LevelData::LimitAmount.get(), moves - 2);
}

} // namespace
