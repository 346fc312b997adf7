/*
 * Checks the contact callbacks: which object is told, in which step, with what data, and which
 * pairs stay silent because of layers, disabled parts or missing bodies. Recorders attached to
 * objects append entries of the form receiver.event:other to one shared log, which the tests count
 * after stepping; they also keep details of the contacts for closer checks. An onEnter hook runs
 * inside the callback, which lets tests destroy objects or remove bodies while events are being
 * handed out.
 */
#include "PhysicsTestKit.h"

using namespace hx;
using namespace hx::test;

namespace {

// Records, at each physics step it wakes for, whether the watched object had already been called.
// That exposes the order between contact callbacks and routines waiting on the step. watched has
// to be set before the routine first resumes, as it is dereferenced there.
struct StepWatcher : ComponentOf<StepWatcher, Behaviour> {
    const ContactRecorder* watched = nullptr;
    std::vector<std::pair<std::uint64_t, bool>> resumes; // (step, had the watched object had its callback)
    Routine watch() {
        for (;;) {
            co_await NextPhysicsStep{};
            resumes.emplace_back(gameObject().engine().physicsStepCount(), watched->lastEventStep != 0);
        }
    }
};

} // namespace

TEST_F(PhysicsTest, TriggerBeginReachesBothSidesOnceAfterTheStep) {
    GameObject& zone = box("zone", {0, 0}, {1, 1}, true);
    GameObject& ball = circle("ball", {-2, 0}, 0.25f);
    body(ball, {10, 0});
    auto& zoneRec = recorder(zone);
    recorder(ball);
    auto& watcher = engine.create("watcher").addComponent<StepWatcher>();
    watcher.watched = &zoneRec;
    // At 0.2 per step the ball needs about seven steps to reach the zone, so after this one the
    // routine still starts well before the event.
    steps(1);
    watcher.startRoutine(watcher.watch());

    steps(20); // the ball crosses the zone and leaves it
    EXPECT_EQ(count("zone.trigger:ball"), 1);
    EXPECT_EQ(count("ball.trigger:zone"), 1);
    EXPECT_EQ(log.size(), 2u); // no stay events for triggers
    // The routine waiting for that physics step already saw the callback.
    ASSERT_NE(zoneRec.lastEventStep, 0u);
    bool checked = false;
    for (auto& [step, seen] : watcher.resumes)
        if (step == zoneRec.lastEventStep) {
            EXPECT_TRUE(seen);
            checked = true;
        }
    // Fails if the routine never woke in the event's step, when the loop above would have checked
    // nothing.
    EXPECT_TRUE(checked);
}

TEST_F(PhysicsTest, SolidBeginTellsEachSideTheOtherPartyWithNormalTowardsItself) {
    GameObject& wall = box("wall", {2, 0}, {1, 4});
    GameObject& ball = circle("ball", {0, 0}, 0.5f);
    auto& rb = body(ball, {10, 0});
    auto& wallRec = recorder(wall);
    auto& ballRec = recorder(ball);
    steps(15);
    ASSERT_EQ(ballRec.enters.size(), 1u);
    ASSERT_EQ(wallRec.enters.size(), 1u);

    // Each side sees the pair from its own view: gameObject, collider and rigidbody are the other
    // party's, otherCollider is the receiver's own.
    const Collision2D& atBall = ballRec.enters[0];
    EXPECT_EQ(atBall.gameObject, &wall);
    EXPECT_EQ(atBall.collider, wall.getComponent<Collider2D>());
    EXPECT_EQ(atBall.otherCollider, ball.getComponent<Collider2D>());
    EXPECT_EQ(atBall.rigidbody, nullptr);
    ASSERT_FALSE(atBall.contacts.empty());
    EXPECT_NEAR(atBall.contacts[0].normal.x, -1, 1e-4);
    EXPECT_NEAR(atBall.contacts[0].point.x, 1.5, 0.02);
    // Other party minus receiver, with the speed from before the impact is resolved: 0 - 10 = -10
    // here, and 10 - 0 at the wall.
    EXPECT_NEAR(atBall.relativeVelocity.x, -10, 1e-3);

    const Collision2D& atWall = wallRec.enters[0];
    EXPECT_EQ(atWall.gameObject, &ball);
    EXPECT_EQ(atWall.rigidbody, &rb);
    EXPECT_EQ(atWall.otherCollider, wall.getComponent<Collider2D>());
    ASSERT_FALSE(atWall.contacts.empty());
    EXPECT_NEAR(atWall.contacts[0].normal.x, 1, 1e-4);
    EXPECT_NEAR(atWall.relativeVelocity.x, 10, 1e-3);
}

TEST_F(PhysicsTest, CollisionStayComesEveryStepAfterTheBeginStep) {
    GameObject& floor = box("floor", {0, -0.5f}, {10, 1});
    GameObject& ball = circle("ball", {0, 0.6f}, 0.5f);
    body(ball, {}, 1);
    auto& rec = recorder(ball);
    recorder(floor);
    // Single steps, so that the loop ends in the very step the contact begins; a larger batch
    // could already have counted stays.
    for (int i = 0; i < 30 && rec.enters.empty(); ++i) steps(1);
    ASSERT_EQ(rec.enters.size(), 1u);
    EXPECT_EQ(rec.stays, 0) << ::testing::PrintToString(log); // not in the step the contact began
    steps(10);
    EXPECT_EQ(rec.stays, 10);
    EXPECT_EQ(count("floor.stay:ball"), 10);
    EXPECT_EQ(rec.enters.size(), 1u);
}

TEST_F(PhysicsTest, CallbacksReachDisabledBehavioursButNotInactiveObjects) {
    GameObject& zone = box("zone", {0, 0}, {1, 1}, true);
    GameObject& ball = circle("ball", {-1, 0}, 0.25f);
    body(ball, {10, 0});
    recorder(zone).setEnabled(false);
    // A second trigger on an inactive object never takes part.
    GameObject& hidden = box("hidden", {0, 0}, {1, 1}, true);
    recorder(hidden);
    hidden.setActive(false);
    steps(10);
    EXPECT_EQ(count("zone.trigger:ball"), 1);
    EXPECT_EQ(count("hidden.trigger:ball"), 0);
}

TEST_F(PhysicsTest, StaticCollidersNeverMakeContactsWithEachOther) {
    GameObject& a = box("a", {0, 0}, {1, 1});
    GameObject& b = circle("b", {0.2f, 0}, 0.5f);
    // All three shapes overlap and one is a trigger: neither kind of contact may form without a
    // body in the pair.
    GameObject& c = box("c", {0, 0.2f}, {1, 1}, true);
    recorder(a);
    recorder(b);
    recorder(c);
    steps(5);
    EXPECT_TRUE(log.empty());
}

TEST_F(PhysicsTest, DisabledColliderMakesNoContactUntilEnabled) {
    GameObject& zone = box("zone", {0, 0}, {4, 4}, true);
    recorder(zone);
    GameObject& ball = circle("ball", {0, 0}, 0.25f);
    body(ball);
    auto* c = ball.getComponent<Collider2D>();
    c->setEnabled(false);
    steps(3);
    EXPECT_EQ(count("zone.trigger:ball"), 0);
    // The still ball has been inside the zone all along, so the begin event has to come from
    // enabling, not from crossing an edge.
    c->setEnabled(true);
    steps(2);
    EXPECT_EQ(count("zone.trigger:ball"), 1);
}

struct LayerCase {
    int ballLayer, wallLayer;
    bool collide;
};

class LayerMatrix : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrix, ContactsFollowTheCollisionMatrix) {
    const LayerCase& lc = GetParam();
    Physics2D::setLayerCollision(8, 9, false);
    Physics2D::setLayerCollision(20, 31, false);
    GameObject& wall = box("wall", {2, 0}, {1, 4}, false, lc.wallLayer);
    GameObject& ball = circle("ball", {0, 0}, 0.3f, false, lc.ballLayer);
    body(ball, {10, 0});
    recorder(wall);
    steps(30);
    EXPECT_EQ(count("wall.enter:ball"), lc.collide ? 1 : 0);
    // A ball that is not stopped has gone through the wall.
    EXPECT_EQ(ball.position().x > 2, !lc.collide);
}

// {9, 8} shows that the order of the pair does not matter, {8, 8} and {7, 9} that only the named
// pair is switched off, and layer 31 tests the top bit of a 32-bit mask.
INSTANTIATE_TEST_SUITE_P(Physics, LayerMatrix,
                         ::testing::Values(LayerCase{8, 9, false}, LayerCase{9, 8, false}, LayerCase{8, 8, true},
                                           LayerCase{7, 9, true}, LayerCase{20, 31, false}, LayerCase{31, 31, true}));

TEST_F(PhysicsTest, LayerChangeOfTheObjectUpdatesTheFilter) {
    Physics2D::setLayerCollision(8, 9, false);
    GameObject& wall = box("wall", {2, 0}, {1, 4}, false, 9);
    GameObject& ball = circle("ball", {0, 0}, 0.3f, false, 8);
    body(ball, {10, 0});
    recorder(wall);
    steps(2);
    // After two steps the ball is at 0.4, still clear of the wall face at 1.5, so the new layer
    // has to reach an existing shape in flight.
    ball.setLayer(7);
    steps(20);
    EXPECT_EQ(count("wall.enter:ball"), 1);
    EXPECT_FALSE(Physics2D::layersCollide(8, 9));
    EXPECT_TRUE(Physics2D::layersCollide(7, 9));
}

// The receiver with the lower collider id is called first; run the destroying side both ways round.
class DestroyInCallback : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DestroyInCallback, DestroyingTheOtherObjectIsSafe) {
    bool killerFirst = GetParam();
    GameObject* killer = nullptr;
    GameObject* victim = nullptr;
    auto makeKiller = [&] {
        killer = &box("killer", {0, 0}, {1, 1}, true);
        recorder(*killer).onEnter = [this](ContactRecorder& self, Collider2D& other) {
            // The lines below go on using other, so destroy has to leave it usable until the
            // callback has returned.
            engine.destroy(other.gameObject());
            // Mayhem on our own side too: no collider, a query, the other one deactivated.
            self.gameObject().getComponent<Collider2D>()->setEnabled(false);
            Physics2D::overlapCircleAll({0, 0}, 5);
            other.gameObject().setActive(false);
        };
    };
    auto makeVictim = [&] {
        victim = &circle("victim", {-1, 0}, 0.25f);
        body(*victim, {10, 0});
        recorder(*victim);
    };
    if (killerFirst) {
        makeKiller();
        makeVictim();
    } else {
        makeVictim();
        makeKiller();
    }
    // Taken before stepping, since the victim pointer must not be followed once the object is
    // gone.
    ObjectRef victimRef = victim->ref();
    steps(10);
    EXPECT_FALSE(victimRef.alive());
    EXPECT_EQ(count("killer.trigger:victim"), 1);
    // The victim hears of the contact only if its turn came before it was destroyed.
    EXPECT_EQ(count("victim.trigger:killer"), killerFirst ? 0 : 1);
    EXPECT_TRUE(Physics2D::overlapCircleAll({0, 0}, 5).empty());
    steps(5);
}

INSTANTIATE_TEST_SUITE_P(Physics, DestroyInCallback, ::testing::Bool());

TEST_F(PhysicsTest, BodyRemovedInsideItsOwnCallbackIsSafe) {
    GameObject& floor = box("floor", {0, -0.5f}, {10, 1});
    GameObject& ball = circle("ball", {0, 1}, 0.5f);
    body(ball, {0, -5});
    recorder(ball).onEnter = [](ContactRecorder& self, Collider2D&) {
        // The body goes while its own contact is being reported, and the radius change then alters
        // the shape as well; the dispatch has to survive both.
        Physics2D::removeRigidbody(self.gameObject());
        self.gameObject().getComponent<CircleCollider2D>()->setRadius(0.2f);
    };
    recorder(floor);
    steps(20);
    EXPECT_EQ(count("ball.enter:floor"), 1);
    EXPECT_EQ(Physics2D::rigidbody(ball), nullptr);
    EXPECT_EQ(ball.getComponent<Collider2D>()->attachedRigidbody(), nullptr);
}
