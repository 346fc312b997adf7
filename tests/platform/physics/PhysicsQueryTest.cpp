#include "PhysicsTestKit.h"

using namespace hx;
using namespace hx::test;

namespace {

struct OverlapCase {
    const char* what;
    Vec2 center;
    float radius;
    std::uint32_t mask;
    std::vector<std::string> expected;
};

std::ostream& operator<<(std::ostream& os, const OverlapCase& c) {
    return os << c.what;
}

} // namespace

class OverlapQuery : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {
protected:
    void SetUp() override {
        // Created so that id order differs from position order.
        circle("right", {0.6f, 0}, 0.3f, false, 9);
        box("cellTrigger", {0, 0.6f}, {0.5f, 0.5f}, true, 10);
        circle("centre", {0, 0}, 0.3f, false, 9);
        circle("left", {-0.6f, 0}, 0.3f, false, 9);
        circle("off", {0, -0.6f}, 0.3f, false, 9).getComponent<Collider2D>()->setEnabled(false);
        circle("hidden", {0.3f, 0.3f}, 0.3f, false, 9).setActive(false);
        box("cornerBox", {1.5f, 1.5f}, {1, 1}, false, 9);
    }
};

TEST_P(OverlapQuery, FindsShapesInIdOrder) {
    const OverlapCase& c = GetParam();
    std::vector<Collider2D*> out{nullptr, nullptr, nullptr}; // stale content is cleared
    int n = Physics2D::overlapCircleAll(c.center, c.radius, c.mask, out);
    EXPECT_EQ(n, int(out.size()));
    EXPECT_EQ(names(out), c.expected);
}

// Asked together with other circles (one far off, one the same), each circle gets its own answer.
TEST_P(OverlapQuery, AskedTogetherAnswersAsAlone) {
    const OverlapCase& c = GetParam();
    std::vector<Collider2D*> found{nullptr};
    std::vector<std::size_t> starts{7, 7};
    Physics2D::overlapCirclesAll({c.center, {40, -40}, c.center}, c.radius, c.mask, found, starts);
    ASSERT_EQ(starts.size(), 4u);
    EXPECT_EQ(starts[0], 0u);
    EXPECT_EQ(starts[3], found.size());
    auto part = [&](std::size_t i) {
        return names(std::vector<Collider2D*>(found.begin() + long(starts[i]), found.begin() + long(starts[i + 1])));
    };
    EXPECT_EQ(part(0), c.expected);
    EXPECT_TRUE(part(1).empty());
    EXPECT_EQ(part(2), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, OverlapQuery,
    ::testing::Values(
        OverlapCase{"all layers", {0, 0}, 0.5f, Physics2D::AllLayers, {"right", "cellTrigger", "centre", "left"}},
        OverlapCase{"ball layer only", {0, 0}, 0.5f, Physics2D::layerMask(9), {"right", "centre", "left"}},
        OverlapCase{"trigger cells", {0, 0}, 0.5f, Physics2D::layerMask(10), {"cellTrigger"}},
        OverlapCase{"two layers",
                    {0, 0.3f},
                    0.1f,
                    Physics2D::layerMask(9) | Physics2D::layerMask(10),
                    {"cellTrigger", "centre"}},
        OverlapCase{"nothing on layer", {0, 0}, 2, Physics2D::layerMask(3), {}},
        OverlapCase{"touching counts", {1.2f, 0}, 0.3f, Physics2D::AllLayers, {"right"}},
        OverlapCase{"just apart", {1.21f, 0}, 0.3f, Physics2D::AllLayers, {}},
        // The query's bounding box meets the box's corner region, the circle does not.
        OverlapCase{"beside a box corner", {0.78f, 0.78f}, 0.3f, Physics2D::layerMask(9), {}},
        OverlapCase{"on a box edge", {1.5f, 0.75f}, 0.3f, Physics2D::layerMask(9), {"cornerBox"}},
        OverlapCase{"inside a box", {1.6f, 1.4f}, 0.01f, Physics2D::AllLayers, {"cornerBox"}}));

TEST_F(PhysicsTest, OverlapOrderIsCreationOrderWhateverThePlaces) {
    std::vector<std::string> expected;
    for (int i = 0; i < 24; ++i) {
        // Scattered around the centre in a jumbled order.
        float angle = float((i * 7) % 24) * 15;
        Vec2 at = rotateDeg({0.5f + 0.02f * float(i % 5), 0}, angle);
        std::string name = "b" + std::to_string(i);
        circle(name, at, 0.1f, i % 3 == 0);
        expected.push_back(name);
    }
    EXPECT_EQ(names(Physics2D::overlapCircleAll({0, 0}, 0.6f)), expected);
    EXPECT_EQ(Physics2D::overlapCircle({0, 0}, 0.6f)->gameObject().name(), "b0");
}

// A crowded field of circles and boxes (turned ones, triggers, moving bodies, switched-off and hidden
// ones, other layers), asked at a lattice of centres that lands on, beside and between the shapes: the
// answers asked together are those of one query each, for every radius.
TEST_F(PhysicsTest, ManyCirclesAtOnceAnswerAsOneQueryEach) {
    GameObject& turned = engine.create("turned");
    turned.setLocalPosition({0.35f, 0.2f});
    turned.setLocalRotation(37);
    for (int i = 0; i < 60; ++i) {
        const Vec2 at{float(i % 10) * 0.55f - 2.5f, float(i / 10) * 0.48f - 1.2f};
        const int layer = i % 7 == 0 ? 10 : 9;
        GameObject& o = i % 3 == 0
                            ? box("b" + std::to_string(i), at, {0.4f, 0.3f}, i % 4 == 0, layer)
                            : circle("c" + std::to_string(i), at, 0.1f + 0.03f * float(i % 5), i % 5 == 0, layer);
        if (i % 11 == 0) body(o, {0.5f, -0.2f}, 1);
        if (i % 13 == 0) o.getComponent<Collider2D>()->setEnabled(false);
        if (i % 17 == 0) o.setActive(false);
    }
    box("turnedBox", {0, 0}, {0.5f, 0.2f}, false, 9, &turned);
    steps(3); // the bodies have moved off their places

    std::vector<Vec2> centres;
    for (int y = -8; y <= 12; ++y)
        for (int x = -14; x <= 14; ++x) centres.push_back({float(x) * 0.2f + 0.05f, float(y) * 0.2f});
    centres.push_back({-2.5f, -1.2f}); // a shape's own centre
    centres.push_back({30, 30});       // far from everything
    for (const std::uint32_t mask : {Physics2D::layerMask(9), Physics2D::AllLayers})
        for (const float radius : {0.f, 0.05f, 0.2f, 0.5f, 1.3f}) {
            std::vector<Collider2D*> found;
            std::vector<std::size_t> starts;
            Physics2D::overlapCirclesAll(centres, radius, mask, found, starts);
            ASSERT_EQ(starts.size(), centres.size() + 1);
            std::size_t nonEmpty = 0;
            for (std::size_t i = 0; i < centres.size(); ++i) {
                const std::vector<Collider2D*> together(found.begin() + long(starts[i]),
                                                        found.begin() + long(starts[i + 1]));
                EXPECT_EQ(together, Physics2D::overlapCircleAll(centres[i], radius, mask))
                    << "at " << centres[i].x << "," << centres[i].y << " radius " << radius;
                nonEmpty += together.empty() ? 0 : 1;
            }
            if (radius >= 0.2f) {
                EXPECT_GT(nonEmpty, centres.size() / 4);
            } // the lattice really crosses the field
        }
}

TEST_F(PhysicsTest, StaticColliderFollowsItsMovedAndRotatedParent) {
    GameObject& field = engine.create("-Meshes");
    GameObject& cell = box("cell", {2, 0}, {0.5f, 0.5f}, false, 10, &field);
    steps(2);
    EXPECT_EQ(names(Physics2D::overlapCircleAll({2, 0}, 0.1f)), (std::vector<std::string>{"cell"}));

    field.setLocalPosition({0, 3});
    field.setLocalRotation(90); // the cell is now at (0, 5)
    // Right away, without a physics step in between.
    EXPECT_TRUE(Physics2D::overlapCircleAll({2, 0}, 0.1f).empty());
    EXPECT_EQ(names(Physics2D::overlapCircleAll({0, 5}, 0.1f)), (std::vector<std::string>{"cell"}));
    EXPECT_NEAR(cell.getComponent<Collider2D>()->worldCenter().y, 5, 1e-5);

    // A box turned by 45 degrees: its corner points along the axes.
    cell.setLocalRotation(45);
    EXPECT_EQ(names(Physics2D::overlapCircleAll({0.34f, 5}, 0.01f)), (std::vector<std::string>{"cell"}));
    EXPECT_TRUE(Physics2D::overlapCircleAll({0.22f, 5.22f}, 0.01f).empty());
}

TEST_F(PhysicsTest, ScaledTemplateGivesScaledShapes) {
    GameObject& tmpl = engine.createTemplate("cell");
    tmpl.addComponent<BoxCollider2D>().setSize({0.5f, 0.5f});
    tmpl.addComponent<CircleCollider2D>().setRadius(0.1f);
    tmpl.setLocalScale({2, 3, 1}); // changed on the template: later copies show it
    GameObject& copy = engine.instantiate(tmpl, Vec3{0, 0});
    (void)copy;
    // Box half size (0.5, 0.75); circle radius 0.1 * 3.
    EXPECT_EQ(Physics2D::overlapCircleAll({0.53f, 0}, 0.04f).size(), 1u);
    EXPECT_EQ(Physics2D::overlapCircleAll({0.55f, 0}, 0.04f).size(), 0u);
    EXPECT_EQ(Physics2D::overlapCircleAll({0, 0.79f}, 0.05f).size(), 1u);
    EXPECT_EQ(Physics2D::overlapCircleAll({0, 0.81f}, 0.05f).size(), 0u);
    auto inner = Physics2D::overlapCircleAll({0.25f, 0}, 0.04f);
    ASSERT_EQ(inner.size(), 2u); // the scaled circle reaches 0.3
}

TEST_F(PhysicsTest, LayerChangeIsSeenByTheNextQuery) {
    GameObject& b = circle("b", {0, 0}, 0.3f, false, 9);
    EXPECT_EQ(Physics2D::overlapCircleAll({0, 0}, 0.1f, Physics2D::layerMask(9)).size(), 1u);
    b.setLayer(0);
    EXPECT_TRUE(Physics2D::overlapCircleAll({0, 0}, 0.1f, Physics2D::layerMask(9)).empty());
    EXPECT_EQ(Physics2D::overlapCircleAll({0, 0}, 0.1f, Physics2D::layerMask(0)).size(), 1u);
}

TEST_F(PhysicsTest, StillFieldCostsNoStaticMoves) {
    GameObject& field = engine.create("-Meshes");
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 20; ++c)
            box("cell", {float(c) * 0.67f, float(r) * -0.58f}, {0.5f, 0.5f}, false, 10, &field);
    steps(2);
    auto before = world().staticMoves();
    auto builtBefore = world().fixturesBuilt();
    steps(10);
    Physics2D::overlapCircleAll({0, 0}, 1);
    EXPECT_EQ(world().staticMoves(), before);
    EXPECT_EQ(world().sharedShifts(), 0u);
    EXPECT_EQ(world().fixturesBuilt(), builtBefore); // moving never rebuilds shapes
}

// A field scrolling as one piece moves every shape with one shift of the world; whatever did not move
// (a wall, a falling ball) stays exactly where it was and keeps its speed.
TEST_F(PhysicsTest, ScrollingFieldMovesAsOnePiece) {
    GameObject& field = engine.create("-Meshes");
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 10; ++c)
            box("cell", {float(c) * 0.67f, float(r) * -0.58f}, {0.5f, 0.5f}, false, 10, &field);
    GameObject& wall = box("wall", {-3, 0}, {0.2f, 8});
    GameObject& faller = circle("faller", {9, 5}, 0.2f, false, 3);
    auto& rb = faller.addComponent<Rigidbody2D>();
    steps(5);
    const Vec2 fallerVelocity = rb.velocity();
    const auto moves = world().staticMoves();
    const auto built = world().fixturesBuilt();
    for (int i = 1; i <= 30; ++i) {
        field.translate({0, 0.037f});
        steps(1);
        ASSERT_EQ(world().sharedShifts(), std::uint64_t(i));
    }
    EXPECT_EQ(world().staticMoves(), moves);
    EXPECT_EQ(world().fixturesBuilt(), built);
    // The cells answer queries at their new places (30 x 0.037 = 1.11 higher), the wall at its old one.
    const float y = 30 * 0.037f;
    EXPECT_EQ(Physics2D::overlapCircleAll({0, y}, 0.05f, Physics2D::layerMask(10)).size(), 1u);
    EXPECT_EQ(Physics2D::overlapCircleAll({0, y - 0.55f}, 0.02f, Physics2D::layerMask(10)).size(), 1u);
    EXPECT_TRUE(Physics2D::overlapCircleAll({0, y + 0.3f}, 0.02f, Physics2D::layerMask(10)).empty());
    EXPECT_EQ(Physics2D::overlapCircleAll({-3, 3.9f}, 0.05f).size(), 1u);
    EXPECT_TRUE(Physics2D::overlapCircleAll({-3, 4.2f}, 0.05f).empty());
    std::vector<RaycastHit2D> hits;
    ASSERT_EQ(Physics2D::linecastAll({6.03f, 3}, {6.03f, -20}, Physics2D::layerMask(10), hits), 20);
    EXPECT_NEAR(hits.front().point.y, y + 0.25f, 1e-3f);
    // The falling ball went on under gravity alone: 30 more steps of 0.02 s.
    EXPECT_NEAR(rb.velocity().y, fallerVelocity.y - 9.81f * 0.6f, 0.05f);
    EXPECT_NEAR(faller.position().x, 9, 1e-5f);
    (void)wall;
}

// A few colliders moving together are not worth a shift, and neither is a field that turns.
TEST_F(PhysicsTest, TurningOrSmallGroupsMoveOneByOne) {
    GameObject& few = engine.create("few");
    for (int i = 0; i < 10; ++i) box("b", {float(i), 0}, {0.5f, 0.5f}, false, 0, &few);
    GameObject& round = engine.create("round");
    for (int i = 0; i < 100; ++i) box("r", {float(i % 10), float(i / 10) + 5}, {0.5f, 0.5f}, false, 0, &round);
    steps(2);
    const auto moves = world().staticMoves();
    few.translate({0, 1});
    round.rotate(10);
    steps(1);
    EXPECT_EQ(world().sharedShifts(), 0u);
    EXPECT_EQ(world().staticMoves(), moves + 110);
    const Vec3 p = round.transformPoint({3, 7, 0});
    EXPECT_EQ(Physics2D::overlapCircleAll(p.xy(), 0.05f).size(), 1u);
}

// Shapes that were switched off once (a grid's cells) are built into the world only where something
// needs them: switching on hundreds costs nothing until a query or a moving body comes near.
TEST_F(PhysicsTest, SwitchedOnCellsAreBuiltWhereNeeded) {
    GameObject& grid = engine.create("grid");
    std::vector<BoxCollider2D*> cells;
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 10; ++c)
            cells.push_back(
                box("cell", {float(c), float(-r)}, {0.9f, 0.9f}, true, 10, &grid).getComponent<BoxCollider2D>());
    steps(1);
    for (auto* c : cells) c->setEnabled(false);
    steps(1);
    EXPECT_TRUE(Physics2D::overlapCircleAll({3, -3}, 0.2f, Physics2D::layerMask(10)).empty());
    const auto built = world().fixturesBuilt();
    for (auto* c : cells) c->setEnabled(true);
    grid.translate({0.25f, 0}); // they follow their parent while waiting
    steps(3);
    EXPECT_EQ(world().fixturesBuilt(), built);
    auto found = Physics2D::overlapCircleAll({3.25f, -3}, 0.2f, Physics2D::layerMask(10));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject().position().x, 3.25f);
    EXPECT_LT(world().fixturesBuilt() - built, 20u); // only the neighbourhood of the query
    EXPECT_EQ(Physics2D::overlapCircleAll({0.25f, -19}, 0.2f, Physics2D::layerMask(10)).size(), 1u);
    std::vector<RaycastHit2D> hits;
    EXPECT_EQ(Physics2D::linecastAll({9.25f, 1}, {9.25f, -30}, Physics2D::layerMask(10), hits), 20);
    // Off again: queries do not see them, built or not.
    for (auto* c : cells) c->setEnabled(false);
    EXPECT_TRUE(Physics2D::overlapCircleAll({3.25f, -3}, 0.2f, Physics2D::layerMask(10)).empty());
    EXPECT_TRUE(Physics2D::overlapCircleAll({5.25f, -8}, 0.2f, Physics2D::layerMask(10)).empty());
}

// A body moving towards a switched-on lazy shape meets it as if it had always been there.
TEST_F(PhysicsTest, MovingBodyMeetsASwitchedOnLazyShape) {
    GameObject& floor = box("floor", {0, 0}, {4, 0.5f});
    auto* shape = floor.getComponent<BoxCollider2D>();
    steps(1);
    shape->setEnabled(false);
    steps(1);
    shape->setEnabled(true);
    GameObject& ball = circle("ball", {0, 3}, 0.25f);
    ball.addComponent<ContactRecorder>().log = &log;
    body(ball, {0, -6});
    steps(60);
    EXPECT_NEAR(ball.position().y, 0.5f, 0.05f); // resting on the floor, not fallen through
    EXPECT_NE(std::find(log.begin(), log.end(), "ball.enter:floor"), log.end());
}

TEST_F(PhysicsTest, LinecastHitsInOrderAlongTheSegment) {
    box("far", {3, 0}, {0.5f, 2});
    box("near", {1, 0}, {0.5f, 2}, true);
    box("mid", {2, 0}, {0.5f, 2}, false, 9);
    box("aside", {2, 3}, {0.5f, 0.5f});
    std::vector<RaycastHit2D> hits;
    ASSERT_EQ(Physics2D::linecastAll({0, 0}, {5, 0}, Physics2D::AllLayers, hits), 3);
    const char* order[] = {"near", "mid", "far"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(hits[i].collider->gameObject().name(), order[i]);
        float face = float(i + 1) - 0.25f;
        EXPECT_NEAR(hits[i].point.x, face, 1e-4);
        EXPECT_NEAR(hits[i].distance, face, 1e-4);
        EXPECT_NEAR(hits[i].fraction, face / 5, 1e-4);
        EXPECT_NEAR(hits[i].normal.x, -1, 1e-5);
    }
    // Going the other way, the order turns round.
    Physics2D::linecastAll({5, 0}, {0, 0}, Physics2D::AllLayers, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "far");
    EXPECT_EQ(hits[2].collider->gameObject().name(), "near");
    // Layer mask and the single-hit forms.
    EXPECT_EQ(Physics2D::linecast({0, 0}, {5, 0}, Physics2D::layerMask(9)).collider->gameObject().name(), "mid");
    EXPECT_EQ(Physics2D::linecast({0, 0}, {5, 0}).collider->gameObject().name(), "near");
    EXPECT_FALSE(Physics2D::linecast({0, 0}, {0.5f, 0}));
    RaycastHit2D r = Physics2D::raycast({0, 0}, {10, 0}, 2.5f, Physics2D::layerMask(0));
    ASSERT_TRUE(r);
    EXPECT_EQ(r.collider->gameObject().name(), "near");
    EXPECT_NEAR(r.fraction, 0.75f / 2.5f, 1e-4);
}

TEST_F(PhysicsTest, LinecastStartingInsideAShapeReportsItAtDistanceZero) {
    circle("around", {0, 0}, 1);
    box("ahead", {3, 0}, {1, 1});
    box("twinA", {5, 0}, {1, 1});
    box("twinB", {5, 0}, {1, 1});
    std::vector<RaycastHit2D> hits;
    Physics2D::linecastAll({0.2f, 0}, {8, 0}, Physics2D::AllLayers, hits);
    std::vector<std::string> got;
    for (auto& h : hits) got.push_back(h.collider->gameObject().name());
    EXPECT_EQ(got, (std::vector<std::string>{"around", "ahead", "twinA", "twinB"}));
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[0].point, (Vec2{0.2f, 0}));
}

TEST_F(PhysicsTest, QueriesSkipDisabledCollidersAndInactiveObjects) {
    GameObject& a = circle("a", {0, 0}, 0.3f);
    auto* ca = a.getComponent<Collider2D>();
    EXPECT_TRUE(Physics2D::linecast({-2, 0}, {2, 0}));
    ca->setEnabled(false);
    EXPECT_FALSE(Physics2D::linecast({-2, 0}, {2, 0}));
    EXPECT_EQ(Physics2D::overlapCircle({0, 0}, 1), nullptr);
    ca->setEnabled(true);
    a.setActive(false);
    EXPECT_EQ(Physics2D::overlapCircle({0, 0}, 1), nullptr);
    a.setActive(true);
    EXPECT_EQ(Physics2D::overlapCircle({0, 0}, 1), ca);
}

TEST_F(PhysicsTest, QueriesSeeBodiesWhereTheGameJustPutThem) {
    GameObject& ball = circle("ball", {0, 0}, 0.3f, false, 17);
    body(ball);
    steps(1);
    ball.setPosition({4, 4});
    EXPECT_EQ(Physics2D::overlapCircle({4, 4}, 0.1f, Physics2D::layerMask(17)), ball.getComponent<Collider2D>());
    EXPECT_EQ(Physics2D::overlapCircle({0, 0}, 0.1f), nullptr);
}
