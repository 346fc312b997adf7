/*
 * Checks the easing curves through applyEase(), which maps progress to an eased fraction, and
 * parseEase(), which turns a name into an Ease. One test runs over the shared list of eases and
 * looks at their ends; the others take single curves, at worked values or sampled for their shape.
 * The tests share no changing state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "platform/anim/Ease.h"

namespace hx {
namespace {

// Kept by hand: an ease left out of this list is not covered by the end-point test.
const Ease kAll[] = {Ease::Linear,   Ease::InQuad,     Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                     Ease::OutCubic, Ease::InOutCubic, Ease::OutBack, Ease::OutBounce, Ease::Spring};

TEST(AnimEase, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (Ease e : kAll) {
        EXPECT_EQ(applyEase(e, 0), 0.f) << int(e);
        EXPECT_EQ(applyEase(e, 1), 1.f) << int(e);
        // Progress outside 0 to 1 must clamp, even for eases that overshoot in between.
        EXPECT_EQ(applyEase(e, -0.5f), 0.f) << int(e);
        EXPECT_EQ(applyEase(e, 1.5f), 1.f) << int(e);
    }
}

TEST(AnimEase, CharacteristicValuesInBetween) {
    struct Case {
        Ease ease;
        float t, want;
    };
    // InOutQuad shows both halves: 2 * 0.25^2 = 0.125 on the way in, 1 - 2 * 0.25^2 = 0.875 on the
    // way out. OutBounce first touches 1 at t = 1 / 2.75.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},   {Ease::InOutCubic, 0.5f, 0.5f},   {Ease::OutBounce, 1 / 2.75f, 1.f},
    };
    for (const auto& c : cases) EXPECT_NEAR(applyEase(c.ease, c.t), c.want, 1e-5f) << int(c.ease) << " at " << c.t;
}

TEST(AnimEase, OvershootingAndBouncingShapes) {
    float backPeak = 0, springPeak = 0, bounceMax = 0;
    bool bounceDips = false;
    float prev = 0;
    for (int i = 1; i < 100; ++i) {
        float t = i / 100.f;
        backPeak = std::max(backPeak, applyEase(Ease::OutBack, t));
        springPeak = std::max(springPeak, applyEase(Ease::Spring, t));
        float b = applyEase(Ease::OutBounce, t);
        bounceMax = std::max(bounceMax, b);
        // The margin keeps float rounding on a rising stretch from counting as a dip.
        if (b < prev - 1e-4f) bounceDips = true;
        prev = b;
    }
    EXPECT_GT(backPeak, 1.05f);
    EXPECT_GT(springPeak, 1.02f);
    EXPECT_LE(bounceMax, 1.f + 1e-5f);
    EXPECT_TRUE(bounceDips);
}

TEST(AnimEase, NamesParse) {
    Ease e = Ease::Linear;
    EXPECT_TRUE(parseEase("easeOutBack", e));
    EXPECT_EQ(e, Ease::OutBack);
    EXPECT_TRUE(parseEase("in_out_quad", e));
    EXPECT_EQ(e, Ease::InOutQuad);
    EXPECT_TRUE(parseEase("Spring", e));
    EXPECT_EQ(e, Ease::Spring);
    EXPECT_FALSE(parseEase("wobbly", e));
    // A failed parse must leave the output alone, so the value from the call before is still
    // there.
    EXPECT_EQ(e, Ease::Spring);
}

} // namespace
} // namespace hx
