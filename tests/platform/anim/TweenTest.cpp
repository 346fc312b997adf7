/*
 * Runs tweens on real engine objects at 60 frames per second and checks both the motion and the
 * moment of completion. A Tween call registers the change, engine.frame() advances it, and the
 * last step sets the exact target before the completion runs. Completions go to a named component,
 * to the object's components as a message, or to a plain function; Arrival records the first two
 * kinds. The tests also cover what ends a tween early: replacement, stopAll() or destruction of
 * its object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/anim/Tween.h"

namespace hx {
namespace {

// Stands in for a game component that receives completions. It records the position at each call,
// so a test can tell whether the object had already arrived.
struct Arrival : ComponentOf<Arrival, Behaviour> {
    std::vector<std::string> calls;
    std::vector<Vec3> positionsSeen;
    bool call(std::string_view op) override {
        // Other operations are reported as not handled and leave no trace in the records.
        if (op != "newBall" && op != "OnMoveFinished") return false;
        calls.emplace_back(op);
        positionsSeen.push_back(gameObject().position());
        return true;
    }
};

struct AnimTween : ::testing::Test {
    Engine engine;
    static constexpr float kDt = 1.f / 60;
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kDt);
    }
};

TEST_F(AnimTween, ReachesTheTargetExactlyAtTheEndAndCompletesOnce) {
    auto& ball = engine.create("ball");
    ball.setPosition({1, 2, 0});
    auto& a = ball.addComponent<Arrival>();
    Tween::moveTo(ball, {4, -1, 0}, 0.3f, Ease::Linear, {&a, "newBall"});
    EXPECT_TRUE(Tween::isTweening(ball));
    frames(9); // half way
    // Half of the way from (1, 2) to (4, -1) is (2.5, 0.5).
    EXPECT_NEAR(ball.position().x, 2.5f, 1e-4f);
    EXPECT_NEAR(ball.position().y, 0.5f, 1e-4f);
    frames(8);
    // After 17 of 18 frames the ball must still be short of the target, with no early completion.
    EXPECT_NE(ball.position(), (Vec3{4, -1, 0}));
    EXPECT_TRUE(a.calls.empty());
    frames(1); // 18 frames of 1/60 s = 0.3 s
    // Compared exactly, so the end value has to be the target itself and not a sum of steps with
    // rounding left in it.
    EXPECT_EQ(ball.position(), (Vec3{4, -1, 0}));
    ASSERT_EQ(a.calls.size(), 1u);
    EXPECT_EQ(a.positionsSeen[0], (Vec3{4, -1, 0})); // completion after the final position is set
    EXPECT_FALSE(Tween::isTweening(ball));
    frames(30);
    EXPECT_EQ(a.calls.size(), 1u);
}

TEST_F(AnimTween, CompletionKinds) {
    auto& meshes = engine.create("-Meshes");
    auto& one = meshes.addComponent<Arrival>();
    auto& two = meshes.addComponent<Arrival>();
    int functionRuns = 0;
    // The message names no receiver: both Arrival components on the object must get it, once each.
    // The scale tween runs beside the move because it drives another property.
    Tween::moveBy(meshes, {0, 0.5f, 0}, 0.3f, Ease::Linear, TweenCompletion::message("OnMoveFinished"));
    Tween::scaleTo(meshes, {2, 2, 1}, 0.1f, Ease::OutQuad, TweenCompletion([&] { ++functionRuns; }));
    frames(20);
    EXPECT_EQ(one.calls, (std::vector<std::string>{"OnMoveFinished"}));
    EXPECT_EQ(two.calls, (std::vector<std::string>{"OnMoveFinished"}));
    EXPECT_EQ(functionRuns, 1);
    EXPECT_EQ(meshes.position(), (Vec3{0, 0.5f, 0}));
    EXPECT_EQ(meshes.localScale(), (Vec3{2, 2, 1}));
}

TEST_F(AnimTween, ANewMoveReplacesTheOldOneWithoutItsCompletion) {
    auto& ball = engine.create("ball");
    auto& a = ball.addComponent<Arrival>();
    int firstDone = 0, secondDone = 0, spinDone = 0;
    Tween::moveTo(ball, {10, 0, 0}, 0.5f, Ease::Linear, TweenCompletion([&] { ++firstDone; }));
    Tween::rotateBy(ball, 90, 0.5f, Ease::Linear, TweenCompletion([&] { ++spinDone; }));
    frames(6);
    float x = ball.position().x;
    // A local move and a world move both drive the position, so this one replaces the first. After
    // 6 frames the ball was at about x = 2; the new move starts from there.
    Tween::moveLocalTo(ball, {0, 3, 0}, 0.2f, Ease::Linear, TweenCompletion([&] { ++secondDone; }));
    frames(60);
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(spinDone, 1); // another property: not replaced
    EXPECT_EQ(ball.position(), (Vec3{0, 3, 0}));
    EXPECT_FLOAT_EQ(ball.localRotation(), 90);
    EXPECT_GT(x, 0.f);
    EXPECT_TRUE(a.calls.empty());
}

TEST_F(AnimTween, ADestroyedObjectsTweenVanishesSilently) {
    auto& ball = engine.create("ball");
    auto& keeper = engine.create("keeper");
    auto& a = keeper.addComponent<Arrival>();
    // The receiver sits on another object that stays alive, so silence here can only come from the
    // loss of the moving ball.
    TweenId id = Tween::moveTo(ball, {5, 5, 0}, 0.2f, Ease::OutBack, {&a, "newBall"});
    frames(3);
    engine.destroy(ball);
    frames(30);
    EXPECT_TRUE(a.calls.empty());
    EXPECT_FALSE(engine.system<TweenSystem>().isRunning(id));
    EXPECT_EQ(engine.system<TweenSystem>().activeCount(), 0u);
}

TEST_F(AnimTween, ACompletionToADestroyedTargetIsSkipped) {
    auto& ball = engine.create("ball");
    auto& other = engine.create("other");
    auto& a = other.addComponent<Arrival>();
    Tween::moveTo(ball, {1, 0, 0}, 0.1f, Ease::Linear, {&a, "newBall"});
    // From here on a dangles and must not be read; the test can only check that the move still
    // ends normally.
    engine.destroy(other);
    frames(10);
    EXPECT_EQ(ball.position(), (Vec3{1, 0, 0}));
}

TEST_F(AnimTween, StopAllEndsWithoutCompletions) {
    auto& ball = engine.create("ball");
    int done = 0;
    Tween::moveTo(ball, {1, 0, 0}, 0.2f, Ease::Linear, TweenCompletion([&] { ++done; }));
    Tween::scaleTo(ball, {3, 3, 3}, 0.2f, Ease::Linear, TweenCompletion([&] { ++done; }));
    frames(2);
    Tween::stopAll(ball);
    // Stopping leaves the ball part way, about 2/12 of the distance: it neither jumps to the end
    // nor returns to the start.
    Vec3 where = ball.position();
    frames(30);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(ball.position(), where);
    EXPECT_FALSE(Tween::isTweening(ball));
}

TEST_F(AnimTween, CompletionsMayStartTheNextMove) {
    auto& ball = engine.create("ball");
    int legs = 0;
    // A std::function rather than auto, because the lambda has to name itself. It captures back
    // and legs by reference, so both must outlive the tweens.
    std::function<void()> back = [&] {
        ++legs;
        // Only the first arrival starts another leg; without this test the chain would never end.
        if (legs == 1) Tween::moveTo(ball, {0, 0, 0}, 0.1f, Ease::InOutCubic, TweenCompletion(back));
    };
    Tween::moveTo(ball, {2, 0, 0}, 0.1f, Ease::InOutCubic, TweenCompletion(back));
    frames(6);
    EXPECT_EQ(legs, 1);
    // The return leg was started inside this frame's completion but must not move the ball until
    // the next frame. It then takes its full 6 frames.
    EXPECT_EQ(ball.position(), (Vec3{2, 0, 0}));
    frames(6);
    EXPECT_EQ(legs, 2);
    EXPECT_EQ(ball.position(), (Vec3{0, 0, 0}));
}

TEST_F(AnimTween, MoveLocalToFollowsTheParent) {
    auto& parent = engine.create("parent");
    parent.setPosition({10, 0, 0});
    auto& child = engine.create("child", &parent);
    Tween::moveLocalTo(child, {0, 2, 0}, 0.1f);
    frames(10);
    EXPECT_EQ(child.localPosition(), (Vec3{0, 2, 0}));
    // The parent's offset of 10 is added to the local target.
    EXPECT_EQ(child.position(), (Vec3{10, 2, 0}));
}

TEST_F(AnimTween, AZeroLengthMoveEndsOnTheNextFrame) {
    auto& ball = engine.create("ball");
    int done = 0;
    Tween::moveTo(ball, {3, 3, 0}, 0, Ease::Linear, TweenCompletion([&] { ++done; }));
    // Even with no duration, the call itself moves nothing; the change waits for a frame.
    EXPECT_EQ(ball.position(), (Vec3{}));
    frames(1);
    EXPECT_EQ(ball.position(), (Vec3{3, 3, 0}));
    EXPECT_EQ(done, 1);
}

} // namespace
} // namespace hx
