// "Level" and the level's number, two labels read as one title, sit centred on the ribbon whatever the
// number's width.
#include <gtest/gtest.h>

#include "platform/render/TextMeasure.h"
#include "ui/TitlePair.h"

TEST(TitlePair, PairIsCentredForEveryNumberWidth) {
    struct Case {
        float first, second, centre;
    };
    const Case cases[] = {{113, 26, 0}, {113, 53, 0}, {113, 79, 0}, {113, 0, 0}, {60, 40, 25}};
    const float firstBox = 200, secondBox = 120, gap = 10;
    for (const auto& c : cases) {
        float a = 0, b = 0;
        const float g = c.second > 0 ? gap : 0;
        TitlePair::layout(c.first, c.second, firstBox, secondBox, g, c.centre, a, b);
        // The first label is right-aligned in its box, the second left-aligned in its own.
        const float left = a + firstBox / 2 - c.first;
        const float right = b - secondBox / 2 + c.second;
        EXPECT_FLOAT_EQ((left + right) / 2, c.centre) << c.first << " + " << c.second;
        EXPECT_FLOAT_EQ((b - secondBox / 2) - (a + firstBox / 2), g) << "the gap between the two";
    }
}

// The measure the layout uses: wider for more digits, and the same for any one digit (the game's font
// has digits of one width, so "Level 1" and "Level 8" sit alike).
TEST(TitlePair, MeasureGrowsWithTheText) {
    const float one = hx::measureText("1", 38, true).x, two = hx::measureText("12", 38, true).x;
    EXPECT_GT(one, 5);
    EXPECT_GT(two, one * 1.5f);
    EXPECT_FLOAT_EQ(hx::measureText("8", 38, true).x, one);
    EXPECT_GT(hx::measureText("Level", 38, true).x, two);
}
