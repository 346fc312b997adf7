/*
 * Builds small scenes, advances them in fixed physics steps and compares the motion of bodies with
 * values worked out by hand. The usual path is to create an object with a helper, give it a body,
 * call steps(n), then read velocity or position; changes made between two steps calls show how a
 * setting reaches a live body. The determinism test instead runs its own engine twice and compares
 * the recorded numbers.
 */
#include <cmath>

#include "PhysicsTestKit.h"

using namespace hx;
using namespace hx::test;

namespace {
constexpr float kDt = Engine::kFixedDeltaTime;

struct ForceCase {
    float mass, radius;
    Vec2 force;
    ForceMode mode;
};
} // namespace

class ForceOverStep : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceOverStep, VelocityAfterOneStepFollowsMassNotShapeSize) {
    const ForceCase& fc = GetParam();
    GameObject& ball = circle("ball", {0, 0}, fc.radius);
    auto& rb = body(ball);
    rb.setMass(fc.mass);
    rb.addForce(fc.force, fc.mode); // before the body is even built
    steps(1);
    // A force acts for one step of 0.02 s, so {-800, 0} on mass 4 gives -800 * 0.02 / 4 = -4. An
    // impulse has no time factor, so {3, 1} on mass 2 gives {1.5, 0.5}.
    Vec2 expected = fc.mode == ForceMode::Force ? fc.force * (kDt / fc.mass) : fc.force / fc.mass;
    EXPECT_NEAR(rb.velocity().x, expected.x, 1e-4f * (1 + std::abs(expected.x)));
    EXPECT_NEAR(rb.velocity().y, expected.y, 1e-4f * (1 + std::abs(expected.y)));
    // A force lasts one step only.
    steps(1);
    EXPECT_NEAR(rb.velocity().x, expected.x, 1e-4f * (1 + std::abs(expected.x)));
}

// The first two cases differ only in radius, 0.3 against 2, and expect the same velocity, so a
// mass derived from the shape's area would fail here.
INSTANTIATE_TEST_SUITE_P(Physics, ForceOverStep,
                         ::testing::Values(ForceCase{1, 0.3f, {5, 10}, ForceMode::Force},
                                           ForceCase{1, 2.0f, {5, 10}, ForceMode::Force},
                                           ForceCase{0.25f, 0.3f, {3, -4}, ForceMode::Force},
                                           ForceCase{4, 0.1f, {-800, 0}, ForceMode::Force},
                                           ForceCase{2, 0.3f, {3, 1}, ForceMode::Impulse},
                                           ForceCase{1, 1.5f, {0, 7}, ForceMode::Impulse}));

TEST_F(PhysicsTest, ForceOnABuiltBodyActsOverTheNextStep) {
    GameObject& ball = circle("ball", {0, 0}, 0.3f);
    auto& rb = body(ball);
    steps(2);
    rb.addForce({0, 50});
    // addForce only stores the force; the velocity stays exactly zero until a step applies it.
    EXPECT_EQ(rb.velocity(), (Vec2{0, 0}));
    steps(1);
    EXPECT_NEAR(rb.velocity().y, 50 * kDt, 1e-4);
}

TEST_F(PhysicsTest, GravityScaleIsPerBody) {
    GameObject& a = circle("a", {0, 0}, 0.3f);
    GameObject& b = circle("b", {5, 0}, 0.3f);
    GameObject& c = circle("c", {10, 0}, 0.3f);
    auto& ra = body(a, {}, 0);
    auto& rb = body(b, {}, 1);
    auto& rc = body(c, {}, 2);
    steps(10);
    EXPECT_EQ(ra.velocity().y, 0);
    EXPECT_NEAR(rb.velocity().y, -9.81f * 10 * kDt, 1e-3);
    EXPECT_NEAR(rc.velocity().y, -2 * 9.81f * 10 * kDt, 1e-3);
    EXPECT_LT(c.position().y, b.position().y);
    EXPECT_EQ(a.position().y, 0);
    rc.setGravityScale(0);
    Vec2 v = rc.velocity();
    steps(3);
    // Scale 0 stops the acceleration, not the motion: three more steps at scale 2 would have added
    // about 1.18 downwards.
    EXPECT_NEAR(rc.velocity().y, v.y, 1e-5);
}

TEST_F(PhysicsTest, SetGravityChangesTheWorld) {
    EXPECT_EQ(Physics2D::gravity(), (Vec2{0, -9.81f}));
    Physics2D::setGravity({1, 0});
    GameObject& a = circle("a", {0, 0}, 0.3f);
    auto& ra = body(a, {}, 1);
    steps(5);
    EXPECT_NEAR(ra.velocity().x, 5 * kDt, 1e-4);
    // Zero here shows that the new vector replaces the old gravity rather than adding to it.
    EXPECT_EQ(ra.velocity().y, 0);
}

TEST_F(PhysicsTest, GameMovedObjectTeleportsItsBodyBeforeTheStep) {
    GameObject& ball = circle("ball", {0, 0}, 0.3f);
    auto& rb = body(ball, {1, 0});
    steps(5);
    EXPECT_NEAR(ball.position().x, 5 * kDt, 1e-4);
    // The ball stood at 0.1 after five steps. The new place has to reach the body before the next
    // step moves it, giving 10 + 0.02; otherwise the step would write back about 0.12.
    ball.setPosition({10, 4, 3});
    steps(1);
    EXPECT_NEAR(ball.position().x, 10 + kDt, 1e-4);
    EXPECT_NEAR(ball.position().y, 4, 1e-5);
    EXPECT_EQ(ball.position().z, 3); // depth is the scene's, not the physics'
    EXPECT_NEAR(rb.position().x, 10 + kDt, 1e-4);
}

TEST_F(PhysicsTest, FreezeRotationKeepsTheObjectUnturned) {
    GameObject& spun = circle("spun", {0, 0}, 0.3f);
    GameObject& frozen = circle("frozen", {5, 0}, 0.3f);
    auto& rs = body(spun);
    auto& rf = body(frozen);
    rf.freezeRotation = true;
    rs.setAngularVelocity(90);
    rf.setAngularVelocity(90);
    steps(10);
    EXPECT_GT(spun.rotation(), 10);
    EXPECT_EQ(frozen.rotation(), 0);
}

TEST_F(PhysicsTest, KinematicBodyIgnoresGravityAndForces) {
    GameObject& k = circle("k", {0, 0}, 0.3f);
    auto& rk = body(k, {2, 0}, 1);
    rk.setKinematic(true);
    rk.addForce({0, 100});
    steps(5);
    EXPECT_NEAR(rk.velocity().x, 2, 1e-5);
    EXPECT_EQ(rk.velocity().y, 0);
    rk.setKinematic(false);
    steps(1);
    // Also shows that the earlier force was dropped, not saved: 100 * 0.02 = 2 upwards on mass 1
    // would outweigh one step of gravity, about -0.2.
    EXPECT_LT(rk.velocity().y, 0);
}

TEST_F(PhysicsTest, BodyAddedAndRemovedAtRunTime) {
    GameObject& ball = circle("ball", {0, 0}, 0.3f, false, 9);
    auto* collider = ball.getComponent<Collider2D>();
    steps(3);
    EXPECT_EQ(Physics2D::rigidbody(ball), nullptr);
    EXPECT_EQ(ball.position().y, 0); // static: nothing moves it

    Rigidbody2D& rb = Physics2D::addRigidbody(ball);
    rb.setVelocity({1, 0});
    steps(5);
    EXPECT_EQ(collider->attachedRigidbody(), &rb);
    EXPECT_LT(ball.position().y, 0);
    EXPECT_GT(ball.position().x, 0);

    Physics2D::removeRigidbody(ball);
    EXPECT_EQ(Physics2D::rigidbody(ball), nullptr);
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    Vec3 placed = ball.position();
    steps(5);
    EXPECT_EQ(ball.position(), placed);
    // A static collider again: it follows its object and queries find it there.
    ball.setPosition({3, 3});
    EXPECT_EQ(Physics2D::overlapCircle({3, 3}, 0.1f, Physics2D::layerMask(9)), collider);

    // Brought back with fresh settings: falling again, from rest.
    Rigidbody2D& again = Physics2D::addRigidbody(ball);
    // The same component comes back, so rb still refers to it, but its old velocity must be gone:
    // a leftover {1, 0} would move x off 3 below.
    EXPECT_EQ(&again, &rb);
    EXPECT_EQ(again.velocity(), (Vec2{0, 0}));
    steps(2);
    EXPECT_LT(ball.position().y, 3);
    EXPECT_EQ(ball.position().x, 3);
}

TEST_F(PhysicsTest, RemovedBodyLeavesAStaticColliderThatMakesNoStaticContacts) {
    // The wall spans x 0.25 to 0.75 and the ball reaches 0.3, so they overlap from the start: the
    // empty log comes from both being static, not from a gap.
    GameObject& wall = box("wall", {0.5f, 0}, {0.5f, 2});
    recorder(wall);
    GameObject& ball = circle("ball", {0, 0}, 0.3f);
    body(ball);
    Physics2D::removeRigidbody(ball);
    steps(5);
    EXPECT_TRUE(log.empty());
    // Without gravity the ball stays in the overlap, so the enter can only come from the body's
    // return.
    Physics2D::addRigidbody(ball).gravityScale = 0;
    steps(1);
    EXPECT_EQ(count("wall.enter:ball"), 1);
}

TEST_F(PhysicsTest, TemplateCopiesGetTheirOwnBodies) {
    GameObject& tmpl = engine.createTemplate("ball");
    tmpl.addComponent<CircleCollider2D>().setRadius(0.3f);
    tmpl.addComponent<Rigidbody2D>().gravityScale = 0;
    GameObject& a = engine.instantiate(tmpl, Vec3{0, 0});
    GameObject& b = engine.instantiate(tmpl, Vec3{5, 0});
    a.getComponent<Rigidbody2D>()->setVelocity({1, 0});
    steps(5);
    EXPECT_GT(a.position().x, 0);
    EXPECT_EQ(b.position().x, 5);
    EXPECT_EQ(tmpl.getComponent<Rigidbody2D>()->velocity(), (Vec2{0, 0}));
    // Callbacks and query results are ordered by collider id, so a copied id would leave that
    // order undecided.
    EXPECT_NE(a.getComponent<Collider2D>()->id(), b.getComponent<Collider2D>()->id());
}

// Side walls with a bouncy, frictionless material reflect the ball and keep its speed.
class WallBounce : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WallBounce, BallAt18KeepsItsSpeedWithinOnePercent) {
    for (float x : {-3.f, 3.f}) {
        // The centres are shifted outwards by half the width of 1, which puts the inner faces at
        // -3 and 3.
        GameObject& w = box(x < 0 ? "left" : "right", {x + (x < 0 ? -0.5f : 0.5f), 0}, {1, 200});
        auto* c = w.getComponent<Collider2D>();
        c->friction = 0;
        c->bounciness = 1;
    }
    GameObject& ball = circle("ball", {0, 0}, 0.3f);
    auto& rb = body(ball, Vec2{0.95f, 0.31f}.normalized() * 18);
    rb.continuous = GetParam();
    int flips = 0;
    float lastVx = rb.velocity().x;
    for (int i = 0; i < 150; ++i) {
        steps(1);
        Vec2 v = rb.velocity();
        ASSERT_NEAR(v.length(), 18, 0.18) << "step " << i;
        if ((v.x > 0) != (lastVx > 0)) ++flips;
        lastVx = v.x;
        ASSERT_GT(ball.position().x, -3);
        ASSERT_LT(ball.position().x, 3);
    }
    // Horizontal speed is about 17.1, so 150 steps (3 s) cover some 51 units. The ball's centre
    // has 5.4 between the walls, which makes about 9 flips; requiring 6 shows that the speed was
    // kept through real bounces.
    EXPECT_GE(flips, 6);
}

INSTANTIATE_TEST_SUITE_P(Physics, WallBounce, ::testing::Bool());

namespace {
// A small pile: balls dropped into a box, recorded step by step.
std::vector<float> runPile() {
    Engine engine;
    std::vector<std::string> log;
    auto& floor = engine.create("floor");
    floor.setLocalPosition({0, -3});
    floor.addComponent<BoxCollider2D>().setSize({6, 1});
    std::vector<GameObject*> balls;
    for (int i = 0; i < 30; ++i) {
        auto& b = engine.create("ball");
        // Five columns 0.5 apart by six rows 0.7 apart: ball 7 lands at (0, 0.7). With radius 0.3,
        // neighbours in a row overlap by 0.1 at the start, so contacts arise at once.
        b.setLocalPosition({float(i % 5) * 0.5f - 1.f, float(i / 5) * 0.7f});
        b.addComponent<CircleCollider2D>().setRadius(0.3f);
        b.addComponent<Rigidbody2D>().setVelocity({float(i % 3) - 1, 0});
        b.addComponent<ContactRecorder>().log = &log;
        balls.push_back(&b);
    }
    for (int i = 0; i < 120; ++i) engine.frame(Engine::kFixedDeltaTime);
    std::vector<float> out;
    for (auto* b : balls) {
        out.push_back(b->position().x);
        out.push_back(b->position().y);
        out.push_back(b->rotation());
    }
    out.push_back(float(log.size()));
    std::hash<std::string> h;
    // Hashes are kept in log order, so a swapped pair of events shows too. Reducing them below
    // 100000 lets a float hold each one exactly.
    for (auto& s : log) out.push_back(float(h(s) % 100000));
    return out;
}
} // namespace

TEST(PhysicsDeterminism, SameSceneGivesTheSameResultsAndEvents) {
    auto first = runPile();
    auto second = runPile();
    // back() is the last event's reduced hash, or the event count 0 when nothing was logged.
    ASSERT_GT(first.back(), 0); // there were events
    // Compared without a tolerance: even a last-bit difference in one position fails.
    EXPECT_EQ(first, second);
}

// A falling body drags a child's shape along; a still shape elsewhere stays where it is.
TEST_F(PhysicsTest, AFallingBodyCarriesItsChildsShape) {
    GameObject& faller = circle("faller", {0, 5}, 0.2f);
    body(faller, {0, 0}, 1);
    // The place is local to the parent, so the flag starts at (1, 5). In 0.6 s it falls by about
    // 1.8, to near 3.2.
    GameObject& flag = box("flag", {1, 0}, {0.2f, 0.2f}, true, 4, &faller);
    box("post", {-3, 0}, {0.2f, 0.2f}, true, 4);
    steps(30);
    const Vec2 at = flag.position().xy();
    EXPECT_LT(at.y, 4.f);
    EXPECT_EQ(Physics2D::overlapCircleAll(at, 0.05f, Physics2D::layerMask(4)).size(), 1u);
    EXPECT_TRUE(Physics2D::overlapCircleAll({1, 5}, 0.05f, Physics2D::layerMask(4)).empty());
    EXPECT_EQ(Physics2D::overlapCircleAll({-3, 0}, 0.05f, Physics2D::layerMask(4)).size(), 1u);
}
