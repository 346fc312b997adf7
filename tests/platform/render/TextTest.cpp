/*
 * Draws text with the software backend and compares the ink in the saved picture with what
 * measureText reports. The drawing tests scan whole pictures and count pixels against loose
 * bounds, since exact glyph shapes depend on the font. The measuring test needs no frame and also
 * holds the null backend to the same result. The fixture supplies just the scratch directory, so
 * each test creates a backend of the size it needs.
 */
#include <memory>

#include "RenderFixture.h"
#include "platform/render/RenderBackend.h"

namespace hx::rendertest {
namespace {

using RenderTextLook = ArtFixture;

struct AlignCase {
    TextAlign align;
    const char* name;
};

class RenderText : public ArtFixture, public ::testing::WithParamInterface<AlignCase> {};

// Ink lands inside the box measureText reports, placed at the anchor as the alignment says, and
// nowhere else.
TEST_P(RenderText, InkStaysInsideTheMeasuredBox) {
    auto backend = createSoftwareBackend(400, 200);
    TextDraw t;
    t.text = "Hexpop 123";
    t.pixelSize = 32;
    t.anchor = {200, 100};
    t.align = GetParam().align;
    t.color = {1, 1, 1, 1};
    // Measured with the same text, size and weight as the draw below; otherwise the box would not
    // belong to the ink.
    const Vec2f box = backend->measureText(t.text, t.pixelSize, t.bold);
    ASSERT_GT(box.x, 100);
    ASSERT_GT(box.y, 25);
    ASSERT_LT(box.y, 60);
    float left = t.anchor.x;
    // The anchor is the left edge, middle or right edge of the box, and its vertical middle in all
    // three cases. A box 160 wide at x 200 starts at 200, 120 or 40.
    if (t.align == TextAlign::Center) left -= box.x / 2;
    if (t.align == TextAlign::Right) left -= box.x;
    const float top = t.anchor.y - box.y / 2;

    backend->beginFrame({0, 0, 0, 1});
    backend->drawText(t);
    backend->endFrame();
    ASSERT_TRUE(backend->savePng(out("text.png"), nullptr));
    PngImage img(out("text.png"));
    int inside = 0, outside = 0;
    // Starting values beyond any pixel, so the first ink found replaces both.
    float inkLeft = 1e9f, inkRight = -1e9f;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (!img.inkAt(x, y, {0, 0, 0, 255})) continue;
            // Two pixels of slack allow for soft glyph edges and rounding.
            const bool in = x >= left - 2 && x <= left + box.x + 2 && y >= top - 2 && y <= top + box.y + 2;
            (in ? inside : outside) += 1;
            inkLeft = std::min(inkLeft, float(x));
            inkRight = std::max(inkRight, float(x));
        }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
    // The ink spans most of the box, so the box is not just generous.
    EXPECT_GT(inkRight - inkLeft, box.x * 0.8f);
}

INSTANTIATE_TEST_SUITE_P(Alignments, RenderText,
                         ::testing::Values(AlignCase{TextAlign::Left, "Left"}, AlignCase{TextAlign::Center, "Center"},
                                           AlignCase{TextAlign::Right, "Right"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTextLook, TextColourAndOutline) {
    auto backend = createSoftwareBackend(300, 120);
    TextDraw t;
    t.text = "OOO";
    t.pixelSize = 60;
    t.anchor = {150, 60};
    t.color = {1, 0, 0, 1};
    t.outline = {0, 0, 1, 1};
    t.outlineWidth = 4;
    backend->beginFrame({1, 1, 1, 1});
    backend->drawText(t);
    backend->endFrame();
    ASSERT_TRUE(backend->savePng(out("outline.png"), nullptr));
    PngImage img(out("outline.png"));
    int red = 0, blue = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            Rgba p = img.pixel(x, y);
            // Adds 1 for a nearly pure colour. Blended pixels between fill, outline and background
            // match neither count.
            red += near(p, {255, 0, 0, 255}, 30);
            blue += near(p, {0, 0, 255, 255}, 30);
        }
    EXPECT_GT(red, 300);
    EXPECT_GT(blue, 300);
}

TEST_F(RenderTextLook, MeasureGrowsWithTextSizeAndLines) {
    auto backend = createSoftwareBackend(100, 100);
    const Vec2f small = backend->measureText("Score", 20, true);
    const Vec2f big = backend->measureText("Score", 40, true);
    const Vec2f longer = backend->measureText("Score Score", 20, true);
    const Vec2f twoLines = backend->measureText("Score\nScore", 20, true);
    // If the small text is 50 wide, the big one may be 92.5 to 107.5.
    EXPECT_NEAR(big.x, small.x * 2, small.x * 0.15f);
    EXPECT_GT(longer.x, small.x * 1.8f);
    // The width is that of the widest line, so a second equal line adds height alone.
    EXPECT_NEAR(twoLines.x, small.x, 1);
    EXPECT_GT(twoLines.y, small.y * 1.7f);
    EXPECT_EQ(backend->measureText("", 20, true).x, 0);
    // Headless layout uses the same fonts as the window.
    auto null = createNullBackend(100, 100);
    EXPECT_EQ(null->measureText("Score", 20, true), small);
}

TEST_F(RenderTextLook, MultiLineTextDrawsEveryLine) {
    auto backend = createSoftwareBackend(200, 200);
    TextDraw t;
    t.text = "AB\nCD";
    t.pixelSize = 30;
    t.anchor = {100, 100};
    backend->beginFrame({0, 0, 0, 1});
    backend->drawText(t);
    backend->endFrame();
    ASSERT_TRUE(backend->savePng(out("lines.png"), nullptr));
    PngImage img(out("lines.png"));
    // The block is centred on y 100, so one line lies above it and one below. The bands stop two
    // rows short of the middle on each side, which keeps one line from counting for the other. The
    // text colour is left at its default and must stand out from black.
    auto rowHasInk = [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.inkAt(x, y, {0, 0, 0, 255})) return true;
        return false;
    };
    EXPECT_TRUE(rowHasInk(70, 98));
    EXPECT_TRUE(rowHasInk(102, 130));
}

} // namespace
} // namespace hx::rendertest
