// The launcher: the three slots refilling and releasing, the ball's travel into the catapult, the
// plain and row-drop moves, ball colours, the fall-out rule and the spinning decoration.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "balls/ColorBallScript.h"
#include "balls/Ratete.h"
#include "balls/ball.h"
#include "balls/bouncer.h"
#include "core/GameState.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Tween.h"
#include "support/CaseName.h"
#include "support/ScenarioFixture.h"

namespace {

using scenario::Rows;
using scenario::tileMapLevel;

// Absolute tolerance for positions, angles and scales that should have come to rest. Checks made
// in mid-move use wider margins such as 0.01 or 0.3.
constexpr float kEps = 1e-4f;

// Slots and balls in an engine of their own: no controller, no game state (nothing is made).
struct BareLauncher : ::testing::Test {
    hx::Engine e;
    // waitForAnim is static, so it outlives the engine of a single test. It is cleared on both
    // sides because a test that stopped early with the flag still set would freeze the slots of
    // the next one.
    void SetUp() override { Grid::waitForAnim = false; }
    void TearDown() override { Grid::waitForAnim = false; }
    // The name matters here: in the cases below the same Grid component releases beyond 0.9 as
    // boxSecond and beyond 2.0 as boxFirst, while "a cell" still keeps its ball at 5.
    hx::GameObject& slot(std::string name, hx::Vec3 at) {
        hx::GameObject& s = e.create(std::move(name));
        s.setPosition(at);
        s.addComponent<Grid>();
        return s;
    }
    hx::GameObject& aBall(hx::Vec3 at) {
        hx::GameObject& b = e.create("ball1");
        b.setPosition(at);
        b.addComponent<ball>();
        b.addComponent<bouncer>();
        return b;
    }
    // Time advances in fixed steps of a sixtieth of a second, so frames(30) is half a second and
    // the frame counts below can be read as durations.
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(1.f / 60);
    }
};

TEST_F(BareLauncher, SlotsLetABallGoOnlyOnceItIsFartherThanTheirReach) {
    struct Case {
        const char* slot;
        float away;
        bool keeps;
    };
    // The reach itself still counts as inside: boxSecond keeps a ball at 0.9 and drops it at 0.91.
    // The slot stands at the origin and the ball is moved along y alone, so away is exactly the
    // distance between them.
    const Case cases[] = {
        {"boxSecond", 0.9f, true},  {"boxSecond", 0.91f, false}, {"boxSecond", 0.f, true}, {"boxFirst", 2.0f, true},
        {"boxFirst", 2.01f, false}, {"boxFirst", 0.95f, true},   {"a cell", 5.f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.slot) + " at " + std::to_string(c.away));
        hx::GameObject& s = slot(c.slot, {0, 0, 0});
        hx::GameObject& b = aBall({0, c.away, 0});
        s.getComponent<Grid>()->Busy(&b);
        frames(1);
        EXPECT_EQ(s.getComponent<Grid>()->Busy() == &b, c.keeps);
        e.destroy(s);
        e.destroy(b);
        // This extra frame lets the destroyed pair go before the next case makes another slot,
        // often of the same name.
        frames(1);
    }
}

TEST_F(BareLauncher, WhileTheSlotsWaitForAnAnimationTheyNeitherTakeNorRelease) {
    hx::GameObject& second = slot("boxSecond", {-1.25f, -5.25f, -1});
    hx::GameObject& catapult = slot("boxCatapult", {0, -4.85f, -1});
    // The catapult takes its ball from the slot held in this reference. Both slots then hold the
    // same ball for a while: the catapult from the moment it claims it, boxSecond until the ball
    // is out of reach.
    catapult.getComponent<Grid>()->boxSecond = second.ref();
    hx::GameObject& b = aBall(second.position());
    second.getComponent<Grid>()->Busy(&b);
    Grid& shooting = *catapult.getComponent<Grid>();

    Grid::waitForAnim = true;
    frames(3);
    EXPECT_EQ(shooting.Busy(), nullptr);
    EXPECT_FALSE(hx::Tween::isTweening(b));

    Grid::waitForAnim = false;
    frames(1);
    EXPECT_EQ(shooting.Busy(), &b);
    EXPECT_TRUE(hx::Tween::isTweening(b)) << "on its way to the catapult";
    EXPECT_EQ(second.getComponent<Grid>()->Busy(), &b) << "kept until it has moved away";

    // Half a second is longer than the move. The slots are sqrt(1.25² + 0.4²), about 1.31, apart,
    // which is more than the 0.9 reach of boxSecond, so arriving at the catapult is enough to free
    // that slot.
    frames(30);
    EXPECT_EQ(second.getComponent<Grid>()->Busy(), nullptr);
    // The flag is set by hand and the ball stays where it is, so the catapult's release below
    // follows from setTarget and not from distance. While waitForAnim is on, even a launched ball
    // stays registered.
    b.getComponent<ball>()->setTarget = true; // launched
    Grid::waitForAnim = true;
    frames(2);
    EXPECT_EQ(shooting.Busy(), &b);
    Grid::waitForAnim = false;
    frames(1);
    EXPECT_EQ(shooting.Busy(), nullptr);
}

TEST_F(BareLauncher, SetColorByColourOrByNumber) {
    struct Case {
        const char* what;
        bool byNumber;
        int value;
        int mainColor;
        const char* sprite;
        const char* tag;
    };
    // Colour and number behave differently. Green by colour changes the main colour, sprite and
    // tag; number 2 changes the main colour and takes the sprite at index 2 but leaves the tag
    // red. Yellow and 11 have no sprite here, so the main colour changes while sprite and tag stay
    // as they were.
    const Case cases[] = {
        {"a colour with a sprite", false, int(BallColor::green), 2, "ball_green", "green"},
        {"a colour without a sprite", false, int(BallColor::yellow), 5, "ball_red", "red"},
        {"a sprite number", true, 2, 2, "ball_green", "red"},
        {"a number past the sprites", true, 11, 11, "ball_red", "red"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hx::GameObject& b = e.create("ball1");
        b.addComponent<hx::SpriteRenderer>();
        auto& color = b.addComponent<ColorBallScript>();
        color.sprites = {{"ball_rainbow", {1, 1}}, {"ball_red", {1, 1}}, {"ball_green", {1, 1}}};
        // Starting from red gives each case a known sprite and tag, so a value left untouched
        // shows up as "ball_red" or "red".
        color.SetColor(BallColor::red);
        if (c.byNumber)
            color.SetColor(c.value);
        else
            color.SetColor(BallColor(c.value));
        EXPECT_EQ(int(color.mainColor), c.mainColor);
        EXPECT_EQ(b.getComponent<hx::SpriteRenderer>()->sprite.name, c.sprite);
        EXPECT_EQ(b.tag(), c.tag);
        e.destroy(b);
        frames(1);
    }
}

TEST_F(BareLauncher, ChangeRandomColorPicksAmongTheColoursInPlayAndStopsTheAnimation) {
    hx::GameObject& b = e.create("ball1");
    b.addComponent<hx::SpriteRenderer>();
    auto& color = b.addComponent<ColorBallScript>();
    color.sprites = {{"ball_blue", {1, 1}}, {"ball_red", {1, 1}}, {"ball_green", {1, 1}}, {"ball_yellow", {1, 1}}};
    color.SetColor(BallColor::yellow);
    auto& anim = b.addComponent<hx::Animation>();
    hx::AnimationClip idle;
    idle.name = "idle";
    idle.loop = true;
    idle.linear(hx::AnimProperty::ScaleX, {{0, 1}, {1, 1.1f}});
    anim.addClip(idle);
    anim.play("idle");

    // With an empty dictionary ChangeRandomColor leaves both the colour and the running animation
    // alone. The animation is stopped only when there is a colour to pick.
    mainscript::colorsDict.clear();
    color.ChangeRandomColor();
    EXPECT_EQ(color.mainColor, BallColor::yellow) << "nothing in play: the ball keeps its colour";
    EXPECT_TRUE(anim.isPlaying());

    // Yellow has a sprite but is left out of the dictionary. Finding exactly three colours after
    // the draws therefore shows that the choice comes from the colours in play and not from the
    // sprite list.
    mainscript::colorsDict = {{0, BallColor::blue}, {1, BallColor::red}, {2, BallColor::green}};
    // A fixed seed on the shared generator makes the counts repeatable from run to run.
    hx::Random::shared().seed(7);
    std::map<BallColor, int> seen;
    const int draws = 600;
    for (int i = 0; i < draws; ++i) {
        color.ChangeRandomColor();
        ++seen[color.mainColor];
        EXPECT_EQ(b.tag(), BallColors::name(color.mainColor));
    }
    EXPECT_EQ(seen.size(), 3u);
    // 600 draws over three colours give 200 expected, and the margin is 60, so counts from 140 to
    // 260 pass.
    for (auto [c, n] : seen) EXPECT_NEAR(n, draws / 3, draws / 10) << BallColors::name(c);
    EXPECT_FALSE(anim.isPlaying());
    // The dictionary is static, so it is emptied here to keep these colours out of later tests.
    mainscript::colorsDict.clear();
}

TEST_F(BareLauncher, ABallWithoutAParentFallsOutBelowSixteen) {
    struct Case {
        float y;
        bool parented;
        bool stays;
    };
    // The limit belongs to the falling side: -15.9 stays and exactly -16 goes. The last case has
    // the same height but a parent, and that alone keeps the ball.
    const Case cases[] = {{-15.9f, false, true}, {-16.f, false, false}, {-30.f, false, false}, {-16.f, true, true}};
    hx::GameObject& holder = e.create("-Ball");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + (c.parented ? " in the field" : " falling"));
        hx::GameObject& b = e.create("ball1", c.parented ? &holder : nullptr);
        b.addComponent<ColorBallScript>();
        b.setPosition({0, c.y, 0});
        // The ball may be gone after the next frame, so its fate is read through an ObjectRef.
        // Using the plain reference b after that point would touch a destroyed object.
        const hx::ObjectRef ref = b.ref();
        frames(1);
        EXPECT_EQ(ref.alive(), c.stays);
        if (ref) e.destroy(*ref.get());
        frames(1);
    }
}

TEST_F(BareLauncher, RateteTurnsClockwiseADegreeAFrame) {
    hx::GameObject& wheel = e.create("wheel");
    wheel.addComponent<Ratete>();
    frames(3);
    // Clockwise is negative: three frames of one degree give -3.
    EXPECT_NEAR(wheel.localRotation(), -3.f, kEps);
}

// The launcher of a real level.
struct LauncherTest : scenario::LevelSceneTest {
    void startSettled(const Rows& rows = {{1, 2, 3, 1, 2, 3}, {3, 2, 1, 3, 2}, {1, 2, 3, 1}}) { startField(rows); }
    // Both the object and its Grid are dereferenced without a check, so the name must be that of a
    // slot present in the level scene.
    Grid& slotGrid(std::string_view name) { return *named(name).getComponent<Grid>(); }
};

namespace TheNextBallIsMadeOnlyWhilePlayingWithMovesLeftTable {
struct Case {
    const char* what;
    float limit;
    GameState state;
    bool makes;
};
// A ball is made when the limit is above zero and the state is Playing, Win or WaitForTarget2.
// Half a move is enough, so the limit is compared with zero and not with one.
const Case cases[] = {
    {"no moves left", 0.f, GameState::Playing, false},
    {"half a move left", 0.5f, GameState::Playing, true},
    {"playing", 30.f, GameState::Playing, true},
    {"won, the last balls fly out", 30.f, GameState::Win, true},
    {"a round field's last ball", 30.f, GameState::WaitForTarget2, true},
    {"the pre-level panel", 30.f, GameState::PreTutorial, false},
    {"the boost shop", 30.f, GameState::Pause, false},
    {"lost", 30.f, GameState::GameOver, false},
};
} // namespace TheNextBallIsMadeOnlyWhilePlayingWithMovesLeftTable

class TheNextBallIsMadeOnlyWhilePlayingWithMovesLeft
    : public LauncherTest,
      public ::testing::WithParamInterface<TheNextBallIsMadeOnlyWhilePlayingWithMovesLeftTable::Case> {};

TEST_P(TheNextBallIsMadeOnlyWhilePlayingWithMovesLeft, EachCase) {
    const auto& c = GetParam();
    SCOPED_TRACE(c.what);
    startSettled();
    // Limit and state are set after the field has started, so the case's values are the ones in
    // force during the three frames that follow.
    LevelData::LimitAmount = c.limit;
    GamePlay::Instance->GameStatusDirect(c.state);
    frames(3);
    hx::GameObject* made = slotGrid("boxSecond").Busy();
    EXPECT_EQ(made != nullptr, c.makes);
    if (made) {
        // By now the ball may already have left for the catapult, so it is looked for near
        // boxSecond and not exactly on it. Both slots hold it at this stage.
        EXPECT_NEAR(hx::Vec2::distance(made->position().xy(), named("boxSecond").position().xy()), 0.f, 0.3f);
        EXPECT_EQ(slotGrid("boxCatapult").Busy(), made) << "the catapult takes it at once";
    }
}
INSTANTIATE_TEST_SUITE_P(LauncherTest, TheNextBallIsMadeOnlyWhilePlayingWithMovesLeft,
                         ::testing::ValuesIn(TheNextBallIsMadeOnlyWhilePlayingWithMovesLeftTable::cases),
                         scenario::CaseName());

TEST_F(LauncherTest, TheBallTravelsIntoTheCatapultInAThirdOfASecondAndOnlyThenIsReady) {
    startSettled();
    GamePlay::Instance->GameStatus(GameState::Playing);
    hx::GameObject* b = nullptr;
    double takenAt = 0;
    // Polls for up to a second and stops in the frame where the catapult first holds a ball; that
    // time is the start of the journey.
    for (int i = 0; i < 60 && !b; ++i) {
        frames(1);
        if ((b = slotGrid("boxCatapult").Busy())) takenAt = e().time();
    }
    ASSERT_NE(b, nullptr);
    ball& flight = *b->getComponent<ball>();
    double readyAt = 0;
    // newBall turns true when the ball has arrived, not when it is claimed. Anything that needs a
    // ball ready to shoot has to wait for this flag and not for Busy().
    for (int i = 0; i < 60 && !flight.newBall; ++i) {
        frames(1);
        if (flight.newBall) readyAt = e().time();
    }
    ASSERT_TRUE(flight.newBall);
    // Both times are read at whole frames, so the measured span may be off by about a frame; the
    // margin is one and a half frames, 0.025 s.
    EXPECT_NEAR(readyAt - takenAt, bouncer::moveTime, 1.5 / 60);
    const hx::Vec3 catapult = named("boxCatapult").position();
    EXPECT_NEAR(b->position().x, catapult.x, kEps);
    EXPECT_NEAR(b->position().y, catapult.y, kEps);
    EXPECT_FALSE(Grid::waitForAnim);

    hx::GameObject* next = slotGrid("boxSecond").Busy();
    ASSERT_NE(next, nullptr) << "a new ball once the first had moved more than 0.9 away";
    EXPECT_NE(next, b);
    EXPECT_FALSE(next->getComponent<ball>()->newBall);
}

// The ball waiting in the launcher breathes: a little wider and taller and back, over and over.
TEST_F(LauncherTest, TheWaitingBallBreathes) {
    startSettled();
    GamePlay::Instance->GameStatus(GameState::Playing);
    hx::GameObject* b = nullptr;
    for (int i = 0; i < 60 && !b; ++i) {
        frames(1);
        b = slotGrid("boxCatapult").Busy();
    }
    ASSERT_NE(b, nullptr);
    auto* anim = b->getComponent<hx::Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->isPlaying("idle"));
    // The start values lie outside any expected scale, so the first sample replaces both. Width
    // and height are pooled, which means that either axis leaving the range fails the test.
    float lowest = 10, highest = 0;
    for (int i = 0; i < 300; ++i) { // five seconds: two whole breaths
        frames(1);
        const hx::Vec3 s = b->localScale();
        lowest = std::min({lowest, s.x, s.y});
        highest = std::max({highest, s.x, s.y});
    }
    EXPECT_GE(lowest, 1.f - kEps) << "never smaller than itself";
    EXPECT_GT(highest, 1.04f) << "a breath shows";
    EXPECT_LT(highest, 1.08f) << "a gentle one";
    EXPECT_TRUE(anim->isPlaying("idle")) << "it goes on while the ball waits";
}

TEST_F(LauncherTest, ABallMadeOutsidePlayDoesNotBreathe) {
    startSettled();
    GamePlay::Instance->GameStatusDirect(GameState::Win); // the last balls are made to fly out
    frames(3);
    hx::GameObject* b = slotGrid("boxSecond").Busy();
    ASSERT_NE(b, nullptr);
    auto* anim = b->getComponent<hx::Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_FALSE(anim->isPlaying());
    frames(60);
    // The made ball carries an Animation, but the clip is not started outside play, so a second
    // later its scale is still exactly 1.
    EXPECT_EQ(b->localScale().x, 1.f);
}

namespace APlainMoveDependsOnTheGameStateTable {
// The move is one unit along x, so the distance covered on x equals the fraction done. In play a
// move takes 0.3 s: one frame gives (1/60) / 0.3 = 1/18, and nine frames give 0.15 / 0.3 = 0.5.
struct Case {
    const char* what;
    GameState state;
    float afterOneFrame;
    float afterHalf;
};
// The fraction of the way done after one frame and after 0.15 s.
const Case cases[] = {
    {"playing: a third of a second", GameState::Playing, 1.f / 18, 0.5f},
    {"won: at once", GameState::Win, 1.f, 1.f},
    {"the boost shop: no move", GameState::Pause, 0.f, 0.f},
};
} // namespace APlainMoveDependsOnTheGameStateTable

class APlainMoveDependsOnTheGameState
    : public LauncherTest,
      public ::testing::WithParamInterface<APlainMoveDependsOnTheGameStateTable::Case> {};

TEST_P(APlainMoveDependsOnTheGameState, EachCase) {
    const auto& c = GetParam();
    SCOPED_TRACE(c.what);
    startSettled();
    GamePlay::Instance->GameStatusDirect(c.state);
    hx::GameObject& b = *fieldBalls().front();
    const hx::Vec3 from = b.position(), to = from + hx::Vec3{1, -1, 0};
    b.getComponent<bouncer>()->bounceTo(to);
    // The target is recorded in all three states, even in Pause where the ball then stays put. It
    // takes x and y from the request and z from the ball.
    EXPECT_EQ(b.getComponent<bouncer>()->targetPrepare, (hx::Vec3{to.x, to.y, from.z}));
    frames(1);
    EXPECT_NEAR(b.position().x - from.x, c.afterOneFrame, 0.01f);
    frames(8);
    EXPECT_NEAR(b.position().x - from.x, c.afterHalf, 0.01f);
}
INSTANTIATE_TEST_SUITE_P(LauncherTest, APlainMoveDependsOnTheGameState,
                         ::testing::ValuesIn(APlainMoveDependsOnTheGameStateTable::cases), scenario::CaseName());

TEST_F(LauncherTest, TheRowDropLandsOnTheCellBelowShiftedByItsRow) {
    startSettled();
    // dropDown finds the cell below through the grid colliders, so they must be on, and a frame
    // must pass, before it is called. The last part of this test turns them off to get a ball with
    // no cell below.
    builder().EnableGridColliders();
    frames(1);
    struct Case {
        const char* what;
        int row, column;
        float ownOffset;
        hx::Vec3 (*expected)(hx::Vec3, hx::Vec3);
        int belowRow, belowColumn;
    };
    // A ball whose own offset is 0.33 lands straight on the x of the cell below. One with offset 0
    // goes to its present x plus 0.33. In both cases y comes from the cell.
    const Case cases[] = {
        {"from a shifted row onto a plain one", 1, 2, 0.33f,
         [](hx::Vec3, hx::Vec3 cellBelow) {
             return hx::Vec3{cellBelow.x, cellBelow.y, 0};
         },
         2, 2},
        {"from a plain row onto a shifted one", 0, 3, 0.f,
         [](hx::Vec3 ballPos, hx::Vec3 cellBelow) {
             return hx::Vec3{ballPos.x + 0.33f, cellBelow.y, 0};
         },
         1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hx::GameObject& b = *cell(c.row, c.column).getComponent<Grid>()->Busy();
        auto& move = *b.getComponent<bouncer>();
        move.offset = c.ownOffset;
        move.dropDown();
        const hx::Vec3 want = c.expected(b.position(), cell(c.belowRow, c.belowColumn).position());
        EXPECT_NEAR(move.targetPrepare.x, want.x, kEps);
        EXPECT_NEAR(move.targetPrepare.y, want.y, kEps);
        // The z in the expected vector is not used: a dropped ball keeps its own depth.
        EXPECT_NEAR(move.targetPrepare.z, b.position().z, kEps);
    }
    // A ball with no cell below stays where it is.
    builder().OffGridColliders();
    frames(1);
    hx::GameObject& b = *cell(2, 1).getComponent<Grid>()->Busy();
    // The target is cleared first, so a dropDown that finds no cell shows as a vector that is
    // still zero.
    b.getComponent<bouncer>()->targetPrepare = {};
    b.getComponent<bouncer>()->dropDown();
    EXPECT_EQ(b.getComponent<bouncer>()->targetPrepare, hx::Vec3{});
}

} // namespace
