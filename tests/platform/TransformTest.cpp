#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/Engine.h"

using namespace hx;

namespace {

// The world transform worked out from scratch, the way a parent's transform applies to a child.
Vec3 placed(Vec3 parentPos, float parentDeg, Vec3 parentScale, Vec3 local) {
    Vec2 r = rotateDeg({local.x * parentScale.x, local.y * parentScale.y}, parentDeg);
    return {parentPos.x + r.x, parentPos.y + r.y, parentPos.z + local.z * parentScale.z};
}

bool sameBits(Vec3 a, Vec3 b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

struct TransformFixture : ::testing::Test {
    Engine engine;
    GameObject& field = engine.create("field");
    GameObject& ball = engine.create("ball", &field);
};

// The turn a transform remembers must be the one of its current rotation, to the last bit: a field
// that turns a little every frame hands each child the same numbers as working them out afresh.
TEST_F(TransformFixture, ChildrenOfATurningFieldLandExactlyWhereAFreshTurnPutsThem) {
    field.setPosition({0.25f, -3.5f, 0});
    field.setLocalScale({1.5f, 0.75f, 1});
    ball.setLocalPosition({0.3f, 1.7f, -0.5f});
    // Turns a field makes, with the signed zeros and a full turn among them.
    const float turns[] = {0.f, 17.3f, 17.3f, -42.125f, -0.f, 359.99f, 720.f, 1e5f + 0.5f, -0.f};
    for (float deg : turns) {
        field.setLocalRotation(deg);
        const Vec3 want = placed({0.25f, -3.5f, 0}, deg, {1.5f, 0.75f, 1}, {0.3f, 1.7f, -0.5f});
        EXPECT_TRUE(sameBits(ball.position(), want)) << "turned by " << deg;
        const Vec3 point = field.transformPoint({-2, 0.5f, 0});
        EXPECT_TRUE(sameBits(point, placed({0.25f, -3.5f, 0}, deg, {1.5f, 0.75f, 1}, {-2, 0.5f, 0})))
            << "turned by " << deg;
    }
}

TEST_F(TransformFixture, SignedZeroTurnsAreToldApart) {
    // sin(-0) is -0, and -0 == +0: a turn remembered for +0 must not be handed out for -0.
    ASSERT_FALSE(std::signbit(field.worldTurn().s)); // remembered for +0
    field.setLocalRotation(10);
    field.setLocalRotation(-0.f);
    EXPECT_TRUE(std::signbit(field.worldTurn().s));
    const Vec2 v{1, -0.f}; // its turned y is sin(-0) + -0, which keeps the sign only for -0
    const Vec2 want = rotateDeg(v, -0.f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(field.worldTurn().apply(v).y), std::bit_cast<std::uint32_t>(want.y));
    field.setLocalRotation(5);
    field.setLocalRotation(0.f);
    EXPECT_FALSE(std::signbit(field.worldTurn().s));
}

TEST_F(TransformFixture, InverseTurnUndoesTheRotationAsAFreshOppositeTurnDoes) {
    field.setPosition({2, 1, 0});
    for (float deg : {33.f, -151.5f, 89.99f, 2e6f}) {
        field.setLocalRotation(deg);
        const Vec3 world{4.5f, -0.25f, 0};
        const Vec2 d = rotateDeg({world.x - 2, world.y - 1}, -deg);
        EXPECT_TRUE(sameBits(field.inverseTransformPoint(world), {d.x, d.y, 0})) << "turned by " << deg;
    }
}

TEST_F(TransformFixture, ANanTurnIsNeverReusedForALaterOne) {
    field.setLocalRotation(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(field.worldTurn().c));
    field.setLocalRotation(90);
    ball.setLocalPosition({1, 0, 0});
    EXPECT_TRUE(sameBits(ball.position(), placed({}, 90, {1, 1, 1}, {1, 0, 0})));
}

// The scale of a moved child is read without bringing its position up to date; it must still be the
// scale the full update gives, and the position must still follow afterwards.
TEST_F(TransformFixture, ScaleOfAMovedChildFollowsItsParentWithoutItsPosition) {
    ball.setLocalScale({0.5f, 2, 1});
    ball.setLocalPosition({1, 0, 0});
    field.setLocalScale({3, 0.25f, 2});
    field.setLocalRotation(30);
    field.setPosition({1, 1, 0});
    const Vec3 s = ball.lossyScale();
    EXPECT_EQ(s, Vec3(1.5f, 0.5f, 2));
    EXPECT_TRUE(sameBits(ball.position(), placed({1, 1, 0}, 30, {3, 0.25f, 2}, {1, 0, 0})));
    EXPECT_EQ(ball.lossyScale(), s);
    field.setLocalScale({1, 1, 1});
    EXPECT_EQ(ball.lossyScale(), Vec3(0.5f, 2, 1));
    EXPECT_TRUE(sameBits(ball.position(), placed({1, 1, 0}, 30, {1, 1, 1}, {1, 0, 0})));
}

} // namespace
