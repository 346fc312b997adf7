// A score popup's points fit the width of the ball they rise from, down to a size that still reads.
#include <gtest/gtest.h>

#include "platform/render/TextMeasure.h"
#include "play/ScorePopup.h"

TEST(ScorePopupSize, PointsFitABallDownToAReadableSize) {
    const float size = 0.5f, outline = 0.05f;
    auto widthAt = [&](const char* points, float s) {
        return hx::measureText(points, 100, true).x / 100 * s + 2 * outline;
    };
    struct Case {
        const char* points;
        bool fitsTheBall; // or stops at the smallest size
    };
    const Case cases[] = {{"5", true}, {"10", true}, {"12", true}, {"280", false}, {"1280", false}};
    for (const auto& c : cases) {
        const float perSize = hx::measureText(c.points, 100, true).x / 100;
        const float s = ScorePopup::fittedSize(perSize, outline, size);
        EXPECT_LE(s, size) << c.points;
        EXPECT_GE(s, ScorePopup::kSmallest) << c.points;
        if (c.fitsTheBall) {
            EXPECT_LE(widthAt(c.points, s), ScorePopup::kWidest + 1e-4f) << c.points;
        } else {
            EXPECT_FLOAT_EQ(s, ScorePopup::kSmallest) << c.points;
        }
    }
    // A single digit already narrower than a ball keeps the template's size.
    EXPECT_FLOAT_EQ(ScorePopup::fittedSize(0.5f, outline, size), size);
    EXPECT_FLOAT_EQ(ScorePopup::fittedSize(0, outline, size), size) << "nothing measured: left alone";
}
