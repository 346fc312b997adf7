// Detached balls: the neighbour list, the anchored search on a hanging and on a round field, the two
// list operations, the fall itself, the flight of an animal level's target ball and the push-out
// after a win.
#include <gtest/gtest.h>

#include <set>

#include "balls/ball.h"
#include "core/GameState.h"
#include "core/Layers.h"
#include "core/ModeGame.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "support/ScenarioFixture.h"

namespace {

using Refs = std::vector<hx::ObjectRef>;
using scenario::Rows;
using scenario::tileMapLevel;

// The tests here run no shots. Each lays out a field with startLinkedField, then calls
// checkNearestBall, addFrom, connectNearBalls, StartFall or PushBallAFterWin directly on chosen
// balls. Results are read from the list the caller passes in, from the controller's controlArray
// and counters, and, for a fall, from the object's layer, body and position as frames are stepped
// at sixty to the second.
struct FallTest : scenario::LevelSceneTest {
    ball& ballAt(int row, int column) { return *at(row, column).getComponent<ball>(); }
    // Order and doubles are lost in the set, and references to destroyed objects all collapse into
    // one null entry. A caller that cares about doubles has to check the list's own size as well.
    static std::set<const hx::GameObject*> asSet(const Refs& list) {
        std::set<const hx::GameObject*> out;
        for (auto& r : list) out.insert(r.get());
        return out;
    }
};

// Two balls hanging from the top, and a separate cluster of three lower down that touches nothing
// above it.
const Rows kTwoClusters = {{1, 1}, {1}, {}, {0, 0, 0, 0, 2, 2}, {0, 0, 0, 0, 2}};

TEST_F(FallTest, ADetachedClusterComesBackWholeAndAnAnchoredOneIsRecorded) {
    startLinkedField(kTwoClusters);
    mainscript& c = controller();
    // The search stops at a ball already held in controlArray, so an entry left from before would
    // decide the answer. Starting empty makes the later checks speak for these two searches alone.
    c.controlArray.clear();

    // The return value and the list go together: false leaves the whole detached group in the
    // list, true leaves the list empty. Here (3,4), (3,5) and (4,4) come back, and the size of 3
    // next to the set of 3 shows that no ball was added twice.
    Refs group;
    EXPECT_FALSE(ballAt(3, 4).checkNearestBall(group));
    ASSERT_EQ(group.size(), 3u);
    EXPECT_EQ(group.front().get(), &at(3, 4)) << "the search starts its group with itself";
    EXPECT_EQ(asSet(group), (std::set<const hx::GameObject*>{&at(3, 4), &at(3, 5), &at(4, 4)}));
    EXPECT_TRUE(c.controlArray.empty()) << "nothing detached is recorded as anchored";

    Refs chain;
    EXPECT_TRUE(ballAt(1, 0).checkNearestBall(chain));
    EXPECT_TRUE(chain.empty());
    EXPECT_TRUE(findInArray(c.controlArray, &at(1, 0))) << "reached on the way to the top";
    EXPECT_FALSE(findInArray(c.controlArray, &at(3, 4)));
    // A count above zero proves that walking the chain moves arraycounter. Without that, the zero
    // expected from the repeated search would show nothing.
    const int steps = c.arraycounter;
    EXPECT_GT(steps, 0);

    // A search that reaches a recorded ball stops there without walking on to the top.
    c.arraycounter = 0;
    Refs again;
    EXPECT_TRUE(ballAt(1, 0).checkNearestBall(again));
    EXPECT_EQ(c.arraycounter, 0);

    // A ball of the top row is anchored by its height alone and is not recorded itself.
    c.controlArray.clear();
    Refs top;
    EXPECT_TRUE(ballAt(0, 1).checkNearestBall(top));
    EXPECT_TRUE(c.controlArray.empty());
}

TEST_F(FallTest, TheHeightAnchorEndsHalfAUnitBelowTheTopWall) {
    startLinkedField({{}, {}, {}, {3}});
    hx::GameObject& lone = at(3, 0);
    const float topY = controller().TopBorder.get()->position().y;
    const struct {
        float below;
        bool anchored;
    } cases[] = {{0.499f, true}, {0.3f, true}, {0.51f, false}, {2.0f, false}};
    // The ball stands alone in its row with no neighbour to hold it, so height by itself decides.
    // At 0.499 below the wall it is anchored and the list stays empty; at 0.51 it is loose and the
    // list holds just the ball. The anchored cases come first and must leave no record of the
    // ball, or the loose ones would be reported as anchored too.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.below);
        const hx::Vec3 p = lone.position();
        lone.setPosition({p.x, topY - k.below, p.z});
        Refs b;
        EXPECT_EQ(lone.getComponent<ball>()->checkNearestBall(b), k.anchored);
        EXPECT_EQ(b.size(), k.anchored ? 0u : 1u);
    }
}

TEST_F(FallTest, OnARoundFieldOnlyTheCentreBallAnchors) {
    // The top row would hang from the wall on a hanging field; on a round one height means nothing.
    startLinkedField({{1, 1}, {1}, {}, {0, 0, 0, 0, 2, 2}, {0, 0, 0, 0, 2}});
    // Mode and tag are changed after the field has been built, so the search has to read both at
    // the moment it runs.
    LevelData::mode = ModeGame::Rounded;
    at(3, 5).setTag("centerball");
    controller().controlArray.clear();

    Refs high;
    EXPECT_FALSE(ballAt(0, 0).checkNearestBall(high)) << "the top row falls on a round field";
    EXPECT_EQ(asSet(high), (std::set<const hx::GameObject*>{&at(0, 0), &at(0, 1), &at(1, 0)}));

    Refs low;
    EXPECT_TRUE(ballAt(4, 4).checkNearestBall(low));
    EXPECT_TRUE(low.empty());
    EXPECT_TRUE(findInArray(controller().controlArray, &at(4, 4)));
    EXPECT_FALSE(findInArray(controller().controlArray, &at(3, 5))) << "the anchor itself is not recorded";
}

TEST_F(FallTest, ABallThatHasBurstNoLongerCarriesTheClusterBelowIt) {
    // Three balls hang only from (1, 0), which hangs from the top.
    startLinkedField({{1}, {2}, {3, 3}, {0, 3}});
    hx::GameObject& link = at(1, 0);
    // Nothing is destroyed here: the object stays alive and references to it still resolve. The
    // search has to pass over it because of its burst mark and its layer, not because it has
    // vanished.
    link.getComponent<ball>()->Destroyed(true);
    link.setLayer(Layers::Default);
    Refs b;
    EXPECT_FALSE(ballAt(3, 1).checkNearestBall(b));
    EXPECT_EQ(asSet(b), (std::set<const hx::GameObject*>{&at(2, 0), &at(2, 1), &at(3, 1)}));
}

TEST_F(FallTest, TheNeighbourListHoldsEachTouchingBallOnceAndAtMostEight) {
    Rows full(5, std::vector<int>(11, 1));
    startLinkedField(full);
    ball& inner = ballAt(2, 5);
    EXPECT_EQ(inner.countNEarBalls, 7) << "itself and six touching neighbours, each once";
    EXPECT_TRUE(findInArray(inner.nearBalls, &inner.gameObject()));
    EXPECT_EQ(asSet(inner.nearBalls).size(), inner.nearBalls.size());
    EXPECT_EQ(ballAt(0, 0).countNEarBalls, 3) << "a corner ball: itself, its right and its lower neighbour";

    // Two more shapes crowd the ball: nine objects overlap its circle, the ninth is dropped.
    for (int i = 0; i < 2; ++i) {
        hx::GameObject& extra = e().create("ballExtra" + std::to_string(i));
        extra.setLayer(Layers::Ball);
        extra.setPosition(inner.gameObject().position() + hx::Vec3{0.05f * float(i + 1), 0, 0});
        extra.addComponent<hx::CircleCollider2D>().setRadius(0.1f);
    }
    // The list is a snapshot, so it must be rebuilt before the added shapes can count. They sit
    // 0.05 and 0.1 from the ball's centre, well inside it, which makes 7 + 2 = 9 overlaps against
    // a limit of 8.
    inner.connectNearBalls();
    EXPECT_EQ(inner.countNEarBalls, 8);
    EXPECT_EQ(inner.nearBalls.size(), 8u);
}

TEST_F(FallTest, AddFromAppendsInOrderWithoutDoublesAndDestroyedObjectsAreInNoList) {
    startLinkedField({{1, 2, 3}});
    const hx::ObjectRef A = at(0, 0).ref(), B = at(0, 1).ref(), C = at(0, 2).ref();
    Refs into{B};
    // Both the target list and the entries added during the same call are checked for doubles.
    // Starting from B, the input A, B, A appends A once and skips the rest, giving B, A; the
    // target itself is returned, not a copy.
    Refs& result = ball::addFrom({A, B, A}, into);
    EXPECT_EQ(&result, &into);
    EXPECT_EQ(into, (Refs{B, A}));
    EXPECT_EQ(ball::addFrom({C, A}, into), (Refs{B, A, C}));

    EXPECT_TRUE(findInArray({A, C}, A.get()));
    EXPECT_FALSE(findInArray({A, C}, B.get()));
    EXPECT_FALSE(findInArray({A, C}, nullptr));
    Refs withGone{A, C};
    e().destroy(*C.get());
    // Destruction takes effect when a frame passes; after it, C resolves to null while its entry
    // still sits in withGone. A null search must therefore answer false even though an entry in
    // the list now resolves to null.
    frames(1);
    EXPECT_EQ(C.get(), nullptr);
    EXPECT_FALSE(findInArray(withGone, C.get()));
    Refs none;
    EXPECT_EQ(ball::addFrom(withGone, none), (Refs{A})) << "a destroyed entry is not carried over";
}

TEST_F(FallTest, AFallingBallLeavesTheFieldUnderGravity) {
    startLinkedField({{1, 2, 3}, {4}});
    hx::GameObject& o = at(1, 0);
    // The cell is fetched before the fall, because the ball loses its parent and the cell forgets
    // the ball.
    hx::GameObject* cell = builder().GetSquare(1, 0);
    ball& b = *o.getComponent<ball>();
    // Set by hand so that the fall has a flight flag to clear; otherwise the later check would
    // pass without StartFall doing anything.
    b.setTarget = true;
    const float y0 = o.position().y;

    b.StartFall();
    EXPECT_EQ(o.layer(), Layers::Falling);
    EXPECT_EQ(o.tag(), "Ball");
    EXPECT_EQ(o.parent(), nullptr);
    EXPECT_EQ(cell->getComponent<Grid>()->Busy(), nullptr);
    EXPECT_TRUE(b.falling);
    EXPECT_FALSE(b.setTarget);
    EXPECT_FALSE(b.enabled());
    hx::Rigidbody2D* body = hx::Physics2D::rigidbody(o);
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(body->gravityScale, 1);
    EXPECT_FALSE(body->freezeRotation);
    auto* circle = o.getComponent<hx::CircleCollider2D>();
    EXPECT_TRUE(circle->enabled());
    EXPECT_FALSE(circle->isTrigger());
    EXPECT_FLOAT_EQ(circle->radius(), 0.3f);
    // The fall gives no downward push of its own. Right after StartFall the vertical speed is
    // zero, and the drop measured below comes from gravity over the next 30 frames.
    EXPECT_EQ(body->velocity().y, 0);

    frames(30);
    EXPECT_LT(o.position().y, y0 - 0.5f) << "half a second of gravity";
}

TEST_F(FallTest, TheSidewaysKickIsAWholeNumberFromMinusTwoToOne) {
    Rows full(4, std::vector<int>(11, 2));
    startLinkedField(full);
    std::set<int> kicks;
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 11; ++col) {
            ball& b = ballAt(r, col);
            b.StartFall();
            // The speed is read before any frame runs, so it is the kick exactly as drawn.
            // Forty-four balls give enough draws for -2, -1, 0 and 1 all to turn up.
            const float vx = hx::Physics2D::rigidbody(b.gameObject())->velocity().x;
            EXPECT_EQ(vx, std::round(vx));
            kicks.insert(int(vx));
        }
    EXPECT_EQ(*kicks.begin(), -2);
    EXPECT_EQ(*kicks.rbegin(), 1) << "the high bound is never drawn";
    EXPECT_EQ(kicks.size(), 4u);
}

TEST_F(FallTest, AFallOfAGoneBallOnlyFreesItsCell) {
    startLinkedField({{1, 2}});
    hx::GameObject& o = at(0, 1);
    hx::GameObject* cell = builder().GetSquare(0, 1);
    // The object is now marked for destruction but exists until a frame passes, which is why it
    // can still be used below. Stepping a frame here would leave the reference dangling.
    e().destroy(o);
    o.getComponent<ball>()->StartFall();
    EXPECT_EQ(cell->getComponent<Grid>()->Busy(), nullptr);
    EXPECT_EQ(o.layer(), Layers::Ball);
    EXPECT_FALSE(o.getComponent<ball>()->falling);
}

TEST_F(FallTest, AFallingTargetBallOfAHangingLevelLeavesAStarWhereItWas) {
    startLinkedField({std::vector<int>(11, 1), {2}}, "0");
    const auto before = e().liveCount();
    ball& target = ballAt(0, 3);
    ASSERT_TRUE(target.isTarget);
    // The place is noted before the fall, since the star is looked for where the ball hung.
    const hx::Vec3 where = target.gameObject().position();
    target.StartFall();
    EXPECT_GT(e().liveCount(), before);
    bool found = false;
    for (auto* o : e().liveObjects())
        if (o->name().find("TargetStar") != std::string::npos &&
            hx::Vec2::distance(o->position().xy(), where.xy()) < 0.01f)
            found = true;
    EXPECT_TRUE(found) << "a target star at the ball's place";

    // No frame runs between this count and the next one, so a difference could come only from the
    // plain ball's StartFall.
    const auto afterTarget = e().liveCount();
    ballAt(1, 0).StartFall();
    EXPECT_EQ(e().liveCount(), afterTarget) << "a plain ball leaves no star";
}

TEST_F(FallTest, AnAnimalLevelsTargetBallFliesToTheCounterAndCountsUpToTheTotal) {
    startLinkedField({{1, 1, 1}});
    mainscript& c = controller();
    // The total is set one below the number of target balls, so the third fall meets the cap: the
    // counter goes 1, 2, 2.
    c.TotalTargets = 2;
    ball& first = ballAt(0, 0);
    ball& second = ballAt(0, 1);
    ball& third = ballAt(0, 2);
    for (ball* b : {&first, &second, &third}) b->isTarget = true;
    // The ball is destroyed at the end of its flight, so it is followed through a reference that
    // turns null instead of through the component.
    const hx::ObjectRef firstRef = first.gameObject().ref();
    const float y0 = first.gameObject().position().y;

    first.StartFall();
    EXPECT_EQ(c.TargetCounter1(), 1) << "counted when the flight begins";
    frames(12); // 0.2 s: the dip
    EXPECT_LT(firstRef.get()->position().y, y0 - 0.5f);
    second.StartFall();
    third.StartFall();
    EXPECT_EQ(c.TargetCounter1(), 2) << "never more than the total";

    // 12 + 20 = 32 frames is about 0.53 s, inside the short span between arriving at 0.5 s and
    // vanishing at 0.6 s. Eight more frames make 0.67 s, when the first ball is gone while the
    // other two, started 0.2 s later, are still on their way.
    frames(20); // past 0.5 s: at the counter, turning
    ASSERT_NE(firstRef.get(), nullptr);
    EXPECT_NEAR(firstRef.get()->position().x, 2.3f, 1e-3);
    EXPECT_NEAR(firstRef.get()->position().y, 6.0f, 1e-3);
    EXPECT_NE(firstRef.get()->rotation(), 0.f);
    frames(8); // past 0.6 s
    EXPECT_EQ(firstRef.get(), nullptr);
    EXPECT_EQ(c.TargetCounter1(), 2);
}

TEST_F(FallTest, APushedOutBallFallsFourTenthsOfASecondLater) {
    startLinkedField({{1, 2}});
    hx::GameObject& o = at(0, 1);
    ball& b = *o.getComponent<ball>();
    // Size and offset are moved away from the expected values first, so that the push has to reset
    // them for the checks to pass.
    o.getComponent<hx::BoxCollider2D>()->setSize({0.6f, 0.6f});
    o.getComponent<hx::BoxCollider2D>()->setOffset({0.1f, 0.1f});
    b.PushBallAFterWin();
    EXPECT_TRUE(b.setTarget);
    EXPECT_EQ(b.target.xy(), (hx::Vec2{0, 0}));
    EXPECT_EQ(o.getComponent<hx::BoxCollider2D>()->size(), (hx::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(o.getComponent<hx::BoxCollider2D>()->offset(), (hx::Vec2{0, 0}));

    // The two waits bracket the delay: 0.4 s is 24 frames, and the ball is checked after 21 and
    // again after 27. In between it stays on the ball layer with its flight flag set, and the fall
    // then clears that flag.
    frames(21); // 0.35 s
    EXPECT_FALSE(b.falling);
    EXPECT_EQ(o.layer(), Layers::Ball);
    frames(6); // 0.45 s
    EXPECT_TRUE(b.falling);
    EXPECT_EQ(o.layer(), Layers::Falling);
    EXPECT_FALSE(b.setTarget);
}

} // namespace
