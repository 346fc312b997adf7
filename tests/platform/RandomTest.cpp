/*
 * Checks Random through its public calls: seeding, raw 64-bit draws, integer and float ranges, and
 * the shared instance. The generators start from fixed seeds, so a failure repeats on the next
 * run. Where the question is whether state moved, two generators with equal seeds are compared;
 * the other tests draw many values and look at bounds, coverage or distribution.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "platform/Random.h"

using namespace hx;

namespace {

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    std::vector<std::uint64_t> first;
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t x = a.next();
        ASSERT_EQ(x, b.next());
        // One difference in 1000 draws is enough, since two seeds may agree on a single draw by
        // chance.
        differs = differs || x != c.next();
        first.push_back(x);
    }
    EXPECT_TRUE(differs);
    a.seed(42); // reseeding starts the sequence over
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.next(), first[static_cast<std::size_t>(i)]);
}

TEST(RandomTest, SeedZeroIsALiveSequence) {
    Random r(0);
    std::set<std::uint64_t> seen;
    // A generator whose state is stuck at zero would repeat one value and leave a set of size 1.
    for (int i = 0; i < 100; ++i) seen.insert(r.next());
    EXPECT_EQ(seen.size(), 100u);
}

TEST(RandomTest, IntRangeIncludesLowAndExcludesHigh) {
    struct Case {
        int lo, hi;
        bool everyValue; // small spans: every value in [lo, hi) must turn up
    };
    const std::vector<Case> cases = {
        {0, 1, true},
        {0, 2, true},
        {-2, 2, true},
        {1, 4, true},
        {0, 10, true},
        {-1, 0, true},
        {5, 5, false},
        {7, 3, false},
        {INT_MIN, INT_MAX, false},
        {INT_MAX - 1, INT_MAX, true},
        {INT_MIN, INT_MIN + 2, true},
    };
    Random r(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.lo << ", " << c.hi << ")");
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = r.range(c.lo, c.hi);
            if (c.hi <= c.lo) {
                // An empty or reversed range yields its low bound: {7, 3} gives 7.
                ASSERT_EQ(v, c.lo);
            } else {
                ASSERT_GE(v, c.lo);
                ASSERT_LT(v, c.hi);
            }
            seen.insert(v);
        }
        if (c.everyValue) {
            // The subtraction stays behind everyValue because INT_MAX - INT_MIN overflows int.
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.hi - c.lo));
        }
    }
}

TEST(RandomTest, EmptyRangeDrawsNothing) {
    Random a(9), b(9);
    EXPECT_EQ(a.range(3, 3), 3);
    EXPECT_EQ(a.range(4, -4), 4);
    // Two empty ranges were asked of a and none of b, so equal next values show that neither call
    // advanced the state.
    EXPECT_EQ(a.next(), b.next());
}

// Pearson's chi-square over the buckets; with a fixed seed the result is the same on every run.
double chiSquare(const std::vector<int>& counts, int draws) {
    const double expected = static_cast<double>(draws) / static_cast<double>(counts.size());
    double chi = 0;
    // With 10 buckets and 100000 draws, 10000 are expected; a bucket holding 10100 adds 100 * 100
    // / 10000 = 1.
    for (const int n : counts) chi += (n - expected) * (n - expected) / expected;
    return chi;
}

TEST(RandomTest, DrawsAreRoughlyUniform) {
    Random r(2024);
    const int draws = 100000;
    std::vector<int> ints(10), floats(10), spread(3);
    for (int i = 0; i < draws; ++i) {
        ++ints[static_cast<std::size_t>(r.range(0, 10))];
        // value() may return exactly 1, which would index bucket 10, so the index is capped at 9.
        ++floats[std::min<std::size_t>(9, static_cast<std::size_t>(r.value() * 10))];
        // The shift by 2 maps -2, -1 and 0 to buckets 0, 1 and 2.
        ++spread[static_cast<std::size_t>(r.range(-2, 1) + 2)];
    }
    // 9 degrees of freedom: 27.9 is the 0.1 % point. 2 degrees: 13.8.
    EXPECT_LT(chiSquare(ints, draws), 27.9);
    EXPECT_LT(chiSquare(floats, draws), 27.9);
    EXPECT_LT(chiSquare(spread, draws), 13.8);
}

TEST(RandomTest, FloatDrawsStayWithinTheirBounds) {
    Random r(5);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 200000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float s = r.range(0.4f, 0.6f);
        ASSERT_GE(s, 0.4f);
        ASSERT_LE(s, 0.6f);
        // Reversed float bounds must still give a value between the two.
        const float back = r.range(3.f, -1.f);
        ASSERT_GE(back, -1.f);
        ASSERT_LE(back, 3.f);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, SharedIsOneSource) {
    Random& a = Random::shared();
    EXPECT_EQ(&a, &Random::shared());
    // This reseeds the process-wide instance, so later users of shared() in the same run continue
    // from here.
    a.seed(11);
    Random twin(11);
    EXPECT_EQ(Random::shared().range(0, 1000000), twin.range(0, 1000000));
}

} // namespace
