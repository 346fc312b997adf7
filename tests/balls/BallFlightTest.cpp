// A ball from the launcher into the field: the launch conditions, the regulated flight, the contact
// and border rules, the search for a free cell and the snap, the hit wobble, the round-field border.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "balls/ColorBallScript.h"
#include "balls/ball.h"
#include "core/GameState.h"
#include "core/Layers.h"
#include "platform/anim/Animation.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/view/Camera.h"
#include "support/CaseName.h"
#include "support/ScenarioFixture.h"

namespace {

using scenario::Rows;
using scenario::tileMapLevel;

constexpr float kEps = 1e-4f;

// The helpers build on each other: startPlaying, then readyBall, then release, then untilPlaced. A
// release before the ball is ready launches nothing, so most tests wait for readyBall first.
struct BallFlightTest : scenario::LevelSceneTest {
    // Starts a level that hangs from the top (without the target stars of a vertical one, which
    // would win it), waits for its field to settle and begins play.
    void startPlaying(const Rows& rows) {
        startField(rows);
        // A fatal assertion inside startField only leaves startField itself. Without this check
        // the code below would go on with a scene that was never set up.
        if (HasFatalFailure()) return;
        // As the panel's button does: the panel goes (a release over it would belong to it) and play begins.
        named("Canvas").findChild("PreTutorial")->setActive(false);
        GamePlay::Instance->GameStatus(GameState::Playing);
    }
    // The ball in "boxCatapult" once it has arrived there and may be launched.
    hx::GameObject& readyBall() {
        // A frame runs before each look, so at least one passes even if a ball is already waiting.
        // Being held by the grid is not enough: the slot is taken while the ball is still moving
        // in, and newBall turns true only on arrival.
        for (int i = 0; i < 120; ++i) {
            frames(1);
            hx::GameObject* held = named("boxCatapult").getComponent<Grid>()->Busy();
            if (held && held->getComponent<ball>()->newBall) return *held;
        }
        // The function returns a reference, so it cannot use ASSERT; the exception ends the test
        // as a failure instead.
        throw std::runtime_error("no ball became ready in the launcher");
    }
    // A screen point whose world point lies at `world`, or just on the far side of it in y when the
    // conversion rounds (so a point on the launch line really is on it).
    hx::Vec2 screenFor(hx::Vec2 world) {
        hx::Camera* cam = hx::Camera::main();
        hx::Vec2 s = cam->worldToScreen({world.x, world.y, 0});
        // Screen y grows as world y falls, so each step nudges the point down by 0.001, at most
        // 100 times. If -1.5 came back as -1.4999, the "on the launch line" case would count as
        // above the line and launch.
        for (int i = 0; i < 100 && cam->screenToWorld(s).y > world.y; ++i) s.y += 0.001f;
        return s;
    }
    // Press and release go to the same point but each gets a frame of its own. Two frames have
    // therefore passed on return, and a launched ball may already have moved.
    void release(hx::Vec2 world) {
        const hx::Vec2 s = screenFor(world);
        hx::Input::feedPointerDown(s);
        frames(1);
        hx::Input::endFrame();
        hx::Input::feedPointerUp(s);
        frames(1);
        hx::Input::endFrame();
    }
    // Frames until the ball has settled in the field (its behaviour switches itself off).
    void untilPlaced(hx::GameObject& b, int maxFrames = 300) {
        // The loop ends on the first frame that finds the behaviour off, so later checks see the
        // ball just after it was placed. The ASSERT leaves only this helper; a calling test
        // carries on after a failure.
        for (int i = 0; i < maxFrames && b.getComponent<ball>()->enabled(); ++i) frames(1);
        ASSERT_FALSE(b.getComponent<ball>()->enabled()) << "the ball never settled";
    }
    int swishes() {
        int n = 0;
        // The comparison adds 0 or 1, and the empty default lets a sound event without a clip
        // count as 0. Tests compare two counts, because earlier sounds may be in the list.
        for (const auto& ev : eventsOf("sound")) n += ev.value("clip", "") == "swish0";
        return n;
    }
};

// One ball high in the middle of the field.
const Rows kOneBall = {{0, 0, 0, 0, 0, 1}};

// One row of the launch table: the situation before the release, then what is expected of it. The
// point and the launch are expected separately, because a release can be read and still be
// refused.
struct LaunchCase {
    const char* what;
    GameState state;
    float releaseY;
    // otherShot fills the controller's newBall2, stopControl sets the shared
    // mainscript::StopControl, and gameOver sets the controller's own flag, whatever the game
    // state is.
    bool otherShot, stopControl, gameOver;
    bool storesPoint, launches;
};

// A shot ball stops breathing at once, at its own size, so it flies and lands as any ball would.
TEST_F(BallFlightTest, AShotBallStopsBreathingAtItsOwnSize) {
    startPlaying({{1, 2, 3, 1, 2, 3}, {3, 2, 1, 3, 2}});
    hx::GameObject& b = readyBall();
    frames(40); // well into a breath
    auto* anim = b.getComponent<hx::Animation>();
    ASSERT_NE(anim, nullptr);
    ASSERT_TRUE(anim->isPlaying("idle"));
    // The ball must really be swollen here. At scale 1 the checks after the shot would pass even
    // if the animation never put the size back.
    ASSERT_GT(b.localScale().x, 1.005f);
    release({0.5f, 3});
    ASSERT_TRUE(b.getComponent<ball>()->setTarget) << "the ball was shot";
    EXPECT_FALSE(anim->isPlaying());
    // The comparison is exact and repeated over 20 frames, so a scale that is restored once and
    // then animated again also fails.
    for (int i = 0; i < 20; ++i) {
        frames(1);
        EXPECT_EQ(b.localScale().x, 1.f);
        EXPECT_EQ(b.localScale().y, 1.f);
    }
}

namespace ReleaseLaunchesOnlyWhenEveryConditionHoldsTable {
// The rows also fix the order of the checks. With another shot in progress the point is not
// stored, so that check comes before the reading; with touch launching blocked it is stored but
// nothing launches, so that one comes after. The heights -1.4 and -1.5 bracket the launch line,
// which itself does not launch.
const LaunchCase cases[] = {
    {"playing, aimed up the field", GameState::Playing, 2.0f, false, false, false, true, true},
    {"just above the launch line", GameState::Playing, -1.4f, false, false, false, true, true},
    {"on the launch line", GameState::Playing, -1.5f, false, false, false, true, false},
    {"below the launch line", GameState::Playing, -3.0f, false, false, false, true, false},
    {"another shot in progress", GameState::Playing, 2.0f, true, false, false, false, false},
    {"touch launching blocked", GameState::Playing, 2.0f, false, true, false, true, false},
    {"the controller's game over flag", GameState::Playing, 2.0f, false, false, true, false, false},
    {"looking for the last ball of a round field", GameState::WaitForTarget2, 2.0f, false, false, false, true, true},
    {"the pre-level panel", GameState::PreTutorial, 2.0f, false, false, false, false, false},
    {"the boost shop", GameState::Pause, 2.0f, false, false, false, false, false},
    {"the field moving", GameState::BlockedGame, 2.0f, false, false, false, false, false},
    {"lost", GameState::GameOver, 2.0f, false, false, false, false, false},
};
} // namespace ReleaseLaunchesOnlyWhenEveryConditionHoldsTable

class ReleaseLaunchesOnlyWhenEveryConditionHolds : public BallFlightTest,
                                                   public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(ReleaseLaunchesOnlyWhenEveryConditionHolds, EachCase) {
    const auto& c = GetParam();
    SCOPED_TRACE(c.what);
    startPlaying(kOneBall);
    hx::GameObject& b = readyBall();
    ball& flight = *b.getComponent<ball>();
    // The state is changed only after the ball is ready, because the wait in readyBall runs its
    // frames in the Playing state.
    GamePlay::Instance->GameStatusDirect(c.state);
    hx::GameObject& other = *fieldBalls().front();
    // Any ball in newBall2 marks a shot as under way, so a placed ball from the field serves here.
    if (c.otherShot) controller().newBall2 = other.ref();
    mainscript::StopControl = c.stopControl;
    controller().gameOver = c.gameOver;
    const int swishBefore = swishes();

    release({0.5f, c.releaseY});

    EXPECT_EQ(flight.launched, c.launches);
    EXPECT_EQ(flight.setTarget, c.launches);
    // A launch plays the swish exactly once and a refused release plays none, so the sound count
    // also shows a double launch.
    EXPECT_EQ(swishes() - swishBefore, c.launches ? 1 : 0);
    if (c.storesPoint) {
        EXPECT_NEAR(flight.worldPos.y, c.releaseY, 1e-3f);
    } else {
        // Each row that stores no point releases at y = 2, so a worldPos.y still at 0 means it was
        // never written.
        EXPECT_EQ(flight.worldPos.y, 0.f) << "the point is read only after the earlier conditions";
    }
    if (c.launches) {
        EXPECT_EQ(controller().newBall2.get(), &b);
        EXPECT_EQ(controller().newBall.get(), &b);
        EXPECT_NEAR(flight.target.x, 0.5f, 1e-3f);
    } else {
        // A refused release must leave newBall2 as it was: the field ball in the "another shot"
        // row, null in the others.
        EXPECT_EQ(controller().newBall2.get(), c.otherShot ? &other : nullptr);
        EXPECT_TRUE(flight.newBall) << "the ball stays ready";
    }
    // StopControl is static and outlives the scene, so a value left on would block launching in
    // later tests. The checks above are EXPECTs, which let this line run after a failure; an
    // ASSERT among them would skip it.
    mainscript::StopControl = false;
}
INSTANTIATE_TEST_SUITE_P(BallFlightTest, ReleaseLaunchesOnlyWhenEveryConditionHolds,
                         ::testing::ValuesIn(ReleaseLaunchesOnlyWhenEveryConditionHoldsTable::cases),
                         scenario::CaseName());

TEST_F(BallFlightTest, ABallIsLaunchedOnceAndOnlyAfterArrivingInTheCatapult) {
    startPlaying(kOneBall);
    // The first ball is on its way from "boxSecond": a release during the move launches nothing.
    hx::GameObject* moving = nullptr;
    // This stops on the first frame that finds the slot taken, which is earlier than readyBall
    // would return: the ball is still travelling and newBall is false.
    for (int i = 0; i < 120 && !moving; ++i) {
        frames(1);
        moving = named("boxCatapult").getComponent<Grid>()->Busy();
    }
    ASSERT_NE(moving, nullptr);
    ASSERT_FALSE(moving->getComponent<ball>()->newBall);
    release({0, 2});
    EXPECT_FALSE(moving->getComponent<ball>()->launched);

    hx::GameObject& b = readyBall();
    EXPECT_EQ(&b, moving);
    EXPECT_NEAR(b.position().x, named("boxCatapult").position().x, kEps) << "it arrived in the slot";
    release({0, 2});
    ASSERT_TRUE(b.getComponent<ball>()->launched);
    // The count is taken after the first launch, so a swish from the second release would be the
    // only thing to change it.
    const int after = swishes();
    release({1, 2});
    EXPECT_EQ(swishes(), after) << "a second release while the first shot flies does nothing";
}

TEST_F(BallFlightTest, TheShotLeavesAtFifteenAlongTheAim) {
    startPlaying(kOneBall);
    hx::GameObject& b = readyBall();
    // The start must be read before the release. The expected direction runs from here to the
    // aimed point, and the ball has left this place by the time the velocity is checked.
    const hx::Vec3 from = b.position();
    release({0, 3});
    frames(3);
    hx::Rigidbody2D* body = hx::Physics2D::rigidbody(b);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->continuous);
    const hx::Vec2 v = body->velocity();
    EXPECT_NEAR(v.length(), 15.f, 1e-3f);
    const hx::Vec2 aim = (hx::Vec2{0, 3} - from.xy()).normalized();
    EXPECT_NEAR(v.normalized().x, aim.x, 1e-3f);
    EXPECT_NEAR(v.normalized().y, aim.y, 1e-3f);

    // While a post-shot refresh is due the regulation rests.
    controller().dropDownTime = float(e().time()) + 1;
    body->setVelocity({0, 3});
    frames(1);
    EXPECT_NEAR(body->velocity().y, 3.f, 1e-3f);
    controller().dropDownTime = 0;
    frames(1);
    EXPECT_NEAR(body->velocity().length(), 15.f, 1e-3f);
}

// regulatedVelocity needs no scene, so the rule is checked with plain vectors.
TEST(BallSpeedRule, HoldsTheSpeedBetweenFifteenAndTwentyAndLiftsFlatClimbs) {
    struct Case {
        hx::Vec2 in, out;
    };
    // The speed is scaled with its direction kept: {30, 40} has length 50, so it is multiplied by
    // 20/50 to give {12, 16}, and {3, 0} is multiplied by 5. A zero vector has no direction and
    // stays zero. A y above 0 but below 1.5 becomes 1.7 whatever the sign of x, while 0, negative
    // values and 1.5 itself are left alone.
    const Case cases[] = {
        {{25, 0}, {20, 0}},         {{0, -25}, {0, -20}}, {{30, 40}, {12, 16}}, {{3, 0}, {15, 0}},
        {{0, -3}, {0, -15}},        {{0, 0}, {0, 0}},     {{12, 16}, {12, 16}}, {{15, 0}, {15, 0}},
        {{19, 1.0f}, {19, 1.7f}},   {{19, 0}, {19, 0}},   {{19, -1}, {19, -1}}, {{19, 1.5f}, {19, 1.5f}},
        {{-18, 0.2f}, {-18, 1.7f}},
    };
    for (const auto& c : cases) {
        const hx::Vec2 got = ball::regulatedVelocity(c.in);
        EXPECT_NEAR(got.x, c.out.x, 1e-4f) << c.in.x << "," << c.in.y;
        EXPECT_NEAR(got.y, c.out.y, 1e-4f) << c.in.x << "," << c.in.y;
    }
}

TEST_F(BallFlightTest, AShotStoppedByAPlacedBallSettlesInTheNearestFreeCell) {
    startPlaying(kOneBall);
    hx::GameObject& placed = *fieldBalls().front();
    hx::GameObject& b = readyBall();
    // The aim is the centre of the placed ball, so the shot is stopped by that ball and not by a
    // wall.
    release(placed.position().xy());
    untilPlaced(b);

    ball& shot = *b.getComponent<ball>();
    hx::GameObject* home = shot.mesh.get();
    ASSERT_NE(home, nullptr);
    // The only placed ball is in row 0, column 5, and these two cells touch it from below. Which
    // one is nearer depends on where the shot stops, so either is accepted.
    EXPECT_TRUE(home == &cell(1, 4) || home == &cell(1, 5)) << "a free cell touching the ball it hit: " << home->name();
    // Ball and cell refer to each other: mesh leads to the cell and Busy leads back to the ball.
    // Both must agree after a snap.
    EXPECT_EQ(home->getComponent<Grid>()->Busy(), &b);
    EXPECT_NEAR(b.position().x, home->position().x, kEps);
    EXPECT_NEAR(b.position().y, home->position().y, kEps);
    EXPECT_EQ(b.layer(), Layers::Ball);
    EXPECT_EQ(b.parent(), &named("-Ball"));
    EXPECT_EQ(hx::Physics2D::rigidbody(b), nullptr);
    EXPECT_FALSE(shot.setTarget);
    EXPECT_FALSE(shot.findMesh);
    EXPECT_EQ(controller().checkBall.get(), nullptr) << "the controller resolved the shot";
    // lastBall keeps the stopping point and not the cell's centre, so it is only expected to be
    // close to the final position.
    EXPECT_LT(hx::Vec2::distance(mainscript::lastBall.xy(), b.position().xy()), 0.9f) << "where it stopped";
    // The cells' shapes are on only while a search runs.
    frames(40);
    EXPECT_FALSE(cell(1, 4).getComponent<hx::BoxCollider2D>()->enabled());
}

namespace TheSnapHappensInThePhysicsStepAndHandsTheBallOverTable {
struct Case {
    const char* what;
    // The first two are set on the ball and the controller; the last two say whether the ball
    // jumps to meshPos and whether the controller receives it.
    bool newBall, gameOver, moves, handsOver;
};
const Case cases[] = {
    {"a shot ball", true, false, true, true},
    {"a ball that is no shot", false, false, true, false},
    {"after the game is over", true, true, false, false},
};
} // namespace TheSnapHappensInThePhysicsStepAndHandsTheBallOverTable

class TheSnapHappensInThePhysicsStepAndHandsTheBallOver
    : public BallFlightTest,
      public ::testing::WithParamInterface<TheSnapHappensInThePhysicsStepAndHandsTheBallOverTable::Case> {};

TEST_P(TheSnapHappensInThePhysicsStepAndHandsTheBallOver, EachCase) {
    const auto& c = GetParam();
    SCOPED_TRACE(c.what);
    startPlaying(kOneBall);
    hx::GameObject& b = readyBall();
    ball& shot = *b.getComponent<ball>();
    shot.newBall = c.newBall;
    // The flag and the target are set by hand and fixedUpdate is called directly, so one physics
    // step is tested without a flight or a cell search before it.
    shot.stopedBall = true;
    shot.meshPos = {1.25f, 2.5f, 0};
    controller().gameOver = c.gameOver;
    const hx::Vec3 before = b.position();
    shot.fixedUpdate();
    EXPECT_EQ(b.position() == shot.meshPos, c.moves);
    if (!c.moves) {
        EXPECT_EQ(b.position(), before);
    }
    // The step uses up the flag when it moves the ball. After game over it does nothing, so the
    // flag stays set.
    EXPECT_EQ(shot.stopedBall, c.gameOver);
    EXPECT_EQ(controller().checkBall.get(), c.handsOver ? &b : nullptr);
    // Moving and handing over are separate: the ball that is no shot moves to meshPos but keeps
    // its launcher layer and stays enabled.
    EXPECT_EQ(b.layer(), c.handsOver ? Layers::Ball : Layers::Launcher);
    EXPECT_EQ(shot.enabled(), !c.handsOver);
}
INSTANTIATE_TEST_SUITE_P(BallFlightTest, TheSnapHappensInThePhysicsStepAndHandsTheBallOver,
                         ::testing::ValuesIn(TheSnapHappensInThePhysicsStepAndHandsTheBallOverTable::cases),
                         scenario::CaseName());

TEST_F(BallFlightTest, AShotThatReachesTheTopWallTakesAFreeCellOfTheTopRow) {
    startPlaying({{1}});
    hx::GameObject& b = readyBall();
    // The aim keeps the ball's own x, so it flies straight up. The single ball sits in column 0,
    // out of the way, and the top wall is what stops the shot.
    release({b.position().x, 4});
    untilPlaced(b);
    hx::GameObject* home = b.getComponent<ball>()->mesh.get();
    ASSERT_NE(home, nullptr);
    bool topRow = false;
    for (int c = 0; c < 11; ++c) topRow = topRow || home == &cell(0, c);
    EXPECT_TRUE(topRow) << home->name();
    EXPECT_NEAR(b.position().y, cell(0, 0).position().y, kEps);
}

namespace ContactRulesStopOnPlacedBallsAndTheTopWallOnlyTable {
enum class Other { PlacedBall, NextLauncherBall, TopWall, SideWall };
struct Case {
    const char* what;
    Other other;
    bool stops;
};
const Case cases[] = {
    {"a placed ball", Other::PlacedBall, true},
    {"the next ball in the launcher", Other::NextLauncherBall, false},
    {"the top wall of a vertical level", Other::TopWall, true},
    {"a side wall", Other::SideWall, false},
};
} // namespace ContactRulesStopOnPlacedBallsAndTheTopWallOnlyTable

// decltype of an array element gives a const reference to Case; the reference and const are
// stripped because WithParamInterface needs the plain value type.
class ContactRulesStopOnPlacedBallsAndTheTopWallOnly
    : public BallFlightTest,
      public ::testing::WithParamInterface<
          std::remove_cvref_t<decltype(ContactRulesStopOnPlacedBallsAndTheTopWallOnlyTable::cases[0])>> {};

TEST_P(ContactRulesStopOnPlacedBallsAndTheTopWallOnly, EachCase) {
    using namespace ContactRulesStopOnPlacedBallsAndTheTopWallOnlyTable;
    const auto& c = GetParam();
    SCOPED_TRACE(c.what);
    startPlaying(kOneBall);
    hx::GameObject& b = readyBall();
    release({0, 2});
    frames(20); // the next ball waits in "boxSecond"
    ball& shot = *b.getComponent<ball>();
    // The shot must still be flying after the 20 frames, or a cleared setTarget would say nothing
    // about the contact made below.
    ASSERT_TRUE(shot.setTarget);
    hx::GameObject* other = nullptr;
    switch (c.other) {
    case Other::PlacedBall:
        other = fieldBalls().front();
        break;
    case Other::NextLauncherBall:
        other = named("boxSecond").getComponent<Grid>()->Busy();
        break;
    case Other::TopWall:
        other = &named("TopBorder");
        break;
    case Other::SideWall:
        other = &named("Border");
        break;
    }
    ASSERT_NE(other, nullptr);
    // The handler is called with the other object's collider, so the rule is tested without
    // steering the ball into it.
    shot.onTriggerEnter(*other->getComponent<hx::Collider2D>());
    EXPECT_EQ(!shot.setTarget, c.stops);
    // Either flag counts, because the search may still be running or may already have ended with a
    // cell to snap to.
    EXPECT_EQ(shot.findMesh || shot.stopedBall, c.stops) << "a cell search started";
}
INSTANTIATE_TEST_SUITE_P(BallFlightTest, ContactRulesStopOnPlacedBallsAndTheTopWallOnly,
                         ::testing::ValuesIn(ContactRulesStopOnPlacedBallsAndTheTopWallOnlyTable::cases),
                         scenario::CaseName());

TEST_F(BallFlightTest, ABallAimedDownThatReachesTheBottomBurstsWithoutACell) {
    startPlaying(kOneBall);
    hx::GameObject& b = readyBall();
    // The height -1 lies above the launch line at -1.5, so the release is accepted, yet the
    // resulting target has a negative y.
    release({2, -1});
    ball& shot = *b.getComponent<ball>();
    ASSERT_TRUE(shot.setTarget);
    ASSERT_LT(shot.target.y, 0);
    // The ball is moved past bottomBorder by hand, so the next frame must notice it.
    b.setPosition({b.position().x, shot.bottomBorder - 0.5f, b.position().z});
    frames(1);
    EXPECT_FALSE(shot.setTarget);
    // The reference is taken while the ball exists. After the 90 frames the object is expected to
    // be gone, so b must not be used there.
    const hx::ObjectRef ref = b.ref();
    frames(90);
    EXPECT_FALSE(ref.alive()) << "burst and gone";
    EXPECT_EQ(mainscript::Score(), 0);
    EXPECT_EQ(controller().newBall2.get(), nullptr) << "the next shot may go";
    EXPECT_TRUE(eventsOf("shot").empty()) << "no cell, nothing to resolve";
}

TEST_F(BallFlightTest, TheWobbleMovesAtMostFiftyBallsAndPutsThemBack) {
    // Six full rows of three colours; the shot is recoloured to a fourth so that nothing bursts.
    Rows rows;
    for (int r = 0; r < 6; ++r) {
        std::vector<int> row;
        // Row 0 runs 1, 2, 3, 1 and so on, and each next row starts one colour later. The 6 x 11 =
        // 66 balls are more than the limit of fifty, so the limit is really reached.
        for (int c = 0; c < 11; ++c) row.push_back(1 + (c + r) % 3);
        rows.push_back(row);
    }
    startPlaying(rows);
    hx::GameObject& b = readyBall();
    release({b.position().x, 3});
    frames(2);
    b.getComponent<ColorBallScript>()->SetColor(BallColor::yellow);

    std::vector<hx::GameObject*> balls = fieldBalls();
    std::set<hx::GameObject*> moved;
    bool placedMoved = false;
    for (int i = 0; i < 150; ++i) {
        frames(1);
        for (auto* o : balls) {
            ball* bb = o->getComponent<ball>();
            hx::GameObject* home = bb->mesh.get();
            // A ball counts as moved once it is off its cell's centre in any frame. The set keeps
            // each ball once, however often it swings.
            if (home && hx::Vec2::distance(o->position().xy(), home->position().xy()) > 1e-4f) moved.insert(o);
        }
        // The shot is watched only after its behaviour is off, since before that it is away from
        // any cell because it is flying.
        if (!b.getComponent<ball>()->enabled()) {
            hx::GameObject* home = b.getComponent<ball>()->mesh.get();
            if (home && hx::Vec2::distance(b.position().xy(), home->position().xy()) > 1e-4f) placedMoved = true;
        }
    }
    EXPECT_FALSE(b.getComponent<ball>()->enabled());
    // The table must hold exactly fifty entries, while the balls seen moving may be fewer, so that
    // check below is only an upper bound.
    EXPECT_EQ(controller().animTable.size(), 50u);
    EXPECT_FALSE(moved.empty()) << "the neighbours wobble";
    EXPECT_LE(moved.size(), 50u) << "fifty balls at most";
    EXPECT_FALSE(placedMoved) << "the placed ball itself never moves";
    for (auto* o : balls) {
        hx::GameObject* home = o->getComponent<ball>()->mesh.get();
        ASSERT_NE(home, nullptr);
        EXPECT_NEAR(hx::Vec2::distance(o->position().xy(), home->position().xy()), 0.f, 1e-4f) << "back in its cell";
        EXPECT_FALSE(o->getComponent<ball>()->animStarted);
    }
}

namespace ABallOverTheBottomLineOrALauncherBallBurstsOnTheBorderCheckTable {
struct Case {
    const char* what;
    // Name of the object whose position the ball is moved to; null leaves it in its cell.
    const char* near;
    bool bursts;
};
const Case cases[] = {
    {"on the line the field must not cross", "GameOverBorder", true},
    {"on a ball waiting in the launcher", "boxSecond", true},
    {"in its own cell", nullptr, false},
};
} // namespace ABallOverTheBottomLineOrALauncherBallBurstsOnTheBorderCheckTable

class ABallOverTheBottomLineOrALauncherBallBurstsOnTheBorderCheck
    : public BallFlightTest,
      public ::testing::WithParamInterface<ABallOverTheBottomLineOrALauncherBallBurstsOnTheBorderCheckTable::Case> {};

TEST_P(ABallOverTheBottomLineOrALauncherBallBurstsOnTheBorderCheck, EachCase) {
    const auto& c = GetParam();
    SCOPED_TRACE(c.what);
    startPlaying(kOneBall);
    readyBall();
    // These frames let the next ball reach "boxSecond"; the second case needs a ball waiting
    // there.
    frames(20);
    hx::GameObject& placed = *fieldBalls().front();
    if (c.near) placed.setPosition(named(c.near).position());
    placed.getComponent<ball>()->CheckBallCrossedBorder();
    EXPECT_EQ(placed.getComponent<ball>()->Destroyed(), c.bursts);
    // A burst ball leaves the Ball layer at once, and here the burst scores 10, unlike a shot lost
    // at the bottom, which scores nothing.
    EXPECT_EQ(placed.layer(), c.bursts ? Layers::Default : Layers::Ball);
    EXPECT_EQ(mainscript::Score(), c.bursts ? 10 : 0);
}
INSTANTIATE_TEST_SUITE_P(BallFlightTest, ABallOverTheBottomLineOrALauncherBallBurstsOnTheBorderCheck,
                         ::testing::ValuesIn(ABallOverTheBottomLineOrALauncherBallBurstsOnTheBorderCheckTable::cases),
                         scenario::CaseName());

TEST(BallState, HitBugKeepsValuesUpToTwo) {
    ball b;
    b.HitBug1(2);
    EXPECT_EQ(b.HitBug1(), 2);
    // Reading 2 after setting 3 fits both ignoring the value and capping it; the last step shows
    // that a lower value still replaces a higher one.
    b.HitBug1(3);
    EXPECT_EQ(b.HitBug1(), 2);
    b.HitBug1(1);
    EXPECT_EQ(b.HitBug1(), 1);
}

} // namespace
