#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/AnimationCurve.h"

using namespace hx;

namespace {

// The flight of a rescued ball: x straight to 2.3, y dipping by one near 0.2 and rising to 6.
TEST(AnimationCurveTest, RescuePathDipsThenRisesAndHolds) {
    for (const float y0 : {-3.f, 0.f, 3.5f, 5.5f}) {
        SCOPED_TRACE(y0);
        const float x0 = -1.2f;
        AnimationCurve x{{0, x0}, {0.5f, 2.3f}};
        AnimationCurve y{{0, y0}, {0.5f, 6}};
        EXPECT_EQ(y.addKey(0.2f, y0 - 1), 1);
        ASSERT_EQ(y.keys().size(), 3u);

        EXPECT_NEAR(y.evaluate(0.2f), y0 - 1, 1e-5);
        float lowest = y0, lowestAt = 0;
        for (int i = 0; i <= 500; ++i) {
            const float t = 0.5f * static_cast<float>(i) / 500;
            if (y.evaluate(t) < lowest) lowest = y.evaluate(t), lowestAt = t;
            ASSERT_LE(x.evaluate(t), 2.3f + 1e-5f);
            ASSERT_GE(x.evaluate(t), x0 - 1e-5f);
        }
        EXPECT_LE(lowest, y0 - 1 + 1e-5f); // it really dips ...
        EXPECT_GT(lowestAt, 0.05f);        // ... near the middle key, not at the start
        EXPECT_LE(lowestAt, 0.2f);
        EXPECT_GT(y.evaluate(0.4f), y0 - 1); // ... and rises again

        EXPECT_EQ(y.evaluate(0.5f), 6.f); // ends exactly at the end value
        EXPECT_EQ(x.evaluate(0.5f), 2.3f);
        EXPECT_EQ(y.evaluate(0.75f), 6.f); // and holds after it
        EXPECT_EQ(y.evaluate(1e6f), 6.f);
        EXPECT_EQ(x.evaluate(3.f), 2.3f);
        EXPECT_EQ(y.evaluate(-1.f), y0); // holds the first value before it

        // Flat at both ends: the path leaves and arrives without a kink.
        EXPECT_NEAR((y.evaluate(1e-4f) - y0) / 1e-4f, 0, 0.05);
        EXPECT_NEAR((6 - y.evaluate(0.5f - 1e-4f)) / 1e-4f, 0, 0.05);
    }
}

TEST(AnimationCurveTest, TangentsAreSlopesPerTimeUnit) {
    // Keys two time units apart with slope 2 on both sides describe the line y = 2t exactly.
    AnimationCurve line{{0, 0, 2, 2}, {2, 4, 2, 2}};
    for (const float t : {0.f, 0.25f, 0.5f, 1.f, 1.5f, 1.9f, 2.f}) EXPECT_NEAR(line.evaluate(t), 2 * t, 1e-5) << t;

    AnimationCurve flat{{1, 10}, {3, 20}}; // flat tangents: smoothstep between the values
    EXPECT_NEAR(flat.evaluate(2), 15, 1e-5);
    EXPECT_NEAR(flat.evaluate(1.5f), 10 + 10 * (3 * 0.0625f - 2 * 0.015625f), 1e-4);
}

TEST(AnimationCurveTest, EvaluatesToTheKeyValuesAtTheKeys) {
    AnimationCurve c{{0, 1, 0, 5}, {0.3f, -2, -1, 4}, {1, 7, 3, 0}, {1.7f, 0.5f}};
    for (const Keyframe& k : c.keys()) EXPECT_NEAR(c.evaluate(k.time), k.value, 1e-5) << k.time;
}

TEST(AnimationCurveTest, DegenerateCurves) {
    AnimationCurve none;
    EXPECT_EQ(none.evaluate(0.3f), 0.f);
    AnimationCurve one{{2, 4}};
    for (const float t : {-5.f, 2.f, 9.f}) EXPECT_EQ(one.evaluate(t), 4.f);
    EXPECT_EQ(one.evaluate(std::numeric_limits<float>::quiet_NaN()), 4.f);
    AnimationCurve step{{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 3}};
    EXPECT_EQ(step.evaluate(0.9f), 1.f); // an infinite tangent holds the value until the next key
    EXPECT_EQ(step.evaluate(1.f), 3.f);
}

TEST(AnimationCurveTest, KeysAreKeptInTimeOrder) {
    AnimationCurve c{{1, 10}, {0, 0}};
    ASSERT_EQ(c.keys().size(), 2u);
    EXPECT_EQ(c.keys()[0].time, 0.f);
    EXPECT_EQ(c.addKey(2, 20), 2);
    EXPECT_EQ(c.addKey(-1, -10), 0);
    EXPECT_EQ(c.addKey(0.5f, 5), 2);
    EXPECT_EQ(c.addKey(0.5f, 99), -1); // a key already sits there: nothing changes
    const std::vector<float> times{-1, 0, 0.5f, 1, 2};
    ASSERT_EQ(c.keys().size(), times.size());
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_EQ(c.keys()[i].time, times[i]);
    EXPECT_EQ(c.keys()[2].value, 5.f);

    AnimationCurve empty;
    EXPECT_EQ(empty.addKey(3, 1), 0);
    EXPECT_EQ(empty.evaluate(0), 1.f);
}

TEST(AnimationCurveTest, SmoothTangentsWeighsTheNeighbours) {
    // Slopes: into the middle key 1, out of it 0, and through both neighbours 1/3.
    struct Case {
        float weight, tangent;
    };
    const std::vector<Case> cases = {{0, 1.f / 3}, {-1, 1}, {1, 0}, {0.5f, 1.f / 6}, {-0.5f, 2.f / 3}, {-7, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        AnimationCurve curve{{0, 0}, {1, 1}, {3, 1}};
        curve.smoothTangents(1, c.weight);
        EXPECT_NEAR(curve.keys()[1].inTangent, c.tangent, 1e-6);
        EXPECT_NEAR(curve.keys()[1].outTangent, c.tangent, 1e-6);
    }
    AnimationCurve ends{{0, 0}, {2, 1}};
    ends.smoothTangents(0);
    ends.smoothTangents(1);
    ends.smoothTangents(5); // ignored
    EXPECT_NEAR(ends.keys()[0].outTangent, 0.5f, 1e-6);
    EXPECT_NEAR(ends.keys()[1].inTangent, 0.5f, 1e-6);
}

} // namespace
