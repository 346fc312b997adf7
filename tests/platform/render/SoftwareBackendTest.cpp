/*
 * Renders small scenes with a 200x200 software backend, saves them as PNGs and checks chosen
 * pixels of the pictures read back. Sprite tests mostly fill in a SpriteDraw and hand it to
 * drawOne, which runs the whole path from texture lookup to the saved file; the tests for rects,
 * lines, odd input and saving call the backend themselves. The fixture gives each test a fresh
 * backend and a temporary art directory, which also receives the PNGs. Pixel y grows downwards,
 * and colours are compared with a tolerance, so probes are placed clear of blended edges.
 */
#include <cmath>
#include <memory>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/RenderBackend.h"

namespace hx::rendertest {
namespace {

// The backend takes channels as 0..1 while the saved picture answers in 0..255, so black exists
// once in each unit.
const Color kBlack{0, 0, 0, 1};
const Rgba kBlackPx{0, 0, 0, 255};
const Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kWhite{255, 255, 255, 255};

class RenderSoftware : public ArtFixture {
protected:
    // The base runs first because it points ArtLibrary at the temporary directory, which should be
    // in place before the backend is asked for art.
    void SetUp() override {
        ArtFixture::SetUp();
        backend = createSoftwareBackend(200, 200);
        ASSERT_TRUE(backend);
    }
    // Reverse order of SetUp: the backend goes while its art directory still exists, then the base
    // restores the old directory and deletes the temporary one.
    void TearDown() override {
        backend.reset();
        ArtFixture::TearDown();
    }
    // Draws one sprite on black and returns the saved frame.
    std::unique_ptr<PngImage> drawOne(SpriteDraw s, const std::string& art, int texW, int texH) {
        // The sprite came in by value, so the caller's copy keeps its own texture field and can be
        // changed and drawn again. The texture size is in pixels and is passed apart from s.size.
        s.texture = backend->texture(art, texW, texH);
        backend->beginFrame(kBlack);
        backend->drawSprite(s);
        backend->endFrame();
        std::string err;
        EXPECT_TRUE(backend->savePng(out("frame.png"), &err)) << err;
        // Each call overwrites frame.png, but PngImage loads the pixels in its constructor, so
        // pictures from earlier calls stay valid. PngImage cannot be copied or moved, hence the
        // pointer.
        return std::make_unique<PngImage>(out("frame.png"));
    }
    std::unique_ptr<RenderBackend> backend;
};

TEST_F(RenderSoftware, SpriteShowsItsArtAtTheCentreAndClearColourElsewhere) {
    EXPECT_EQ(backend->width(), 200);
    EXPECT_EQ(backend->height(), 200);
    SpriteDraw s;
    s.center = {100, 100};
    s.size = {60, 60};
    auto img = drawOne(s, "red", 60, 60);
    ASSERT_TRUE(img->ok());
    ASSERT_EQ(img->width(), 200);
    ASSERT_EQ(img->height(), 200);
    // The sprite covers 70..130 on both axes: 75 is just inside its corner, and x 140 is 10 pixels
    // past its right edge.
    EXPECT_TRUE(looks(img->pixel(100, 100), kRed)) << img->pixel(100, 100);
    EXPECT_TRUE(looks(img->pixel(75, 75), kRed));
    EXPECT_TRUE(looks(img->pixel(2, 2), kBlackPx)) << img->pixel(2, 2);
    EXPECT_TRUE(looks(img->pixel(140, 100), kBlackPx));
}

TEST_F(RenderSoftware, RotationIsCounterClockwiseAboutTheCentre) {
    // The bar is red on the left and blue on the right, 80 wide and 20 high.
    SpriteDraw s;
    s.center = {100, 100};
    s.size = {80, 20};
    auto flat = drawOne(s, "bar", 80, 20);
    EXPECT_TRUE(looks(flat->pixel(70, 100), kRed));
    EXPECT_TRUE(looks(flat->pixel(130, 100), kBlue));
    EXPECT_TRUE(looks(flat->pixel(100, 70), kBlackPx));

    // The turned bar covers x 90..110 and y 60..140. Its blue end must now be at the smaller y,
    // since y grows downwards; a clockwise turn would swap the two colours. The points at x 70 and
    // 130 were covered before and must be background now.
    s.angle = 90; // the right end turns up
    auto turned = drawOne(s, "bar", 80, 20);
    EXPECT_TRUE(looks(turned->pixel(100, 70), kBlue)) << turned->pixel(100, 70);
    EXPECT_TRUE(looks(turned->pixel(100, 130), kRed)) << turned->pixel(100, 130);
    EXPECT_TRUE(looks(turned->pixel(70, 100), kBlackPx));
    EXPECT_TRUE(looks(turned->pixel(130, 100), kBlackPx));
}

TEST_F(RenderSoftware, FlipsMirrorTheArt) {
    SpriteDraw s;
    s.center = {100, 100};
    s.size = {80, 20};
    s.flipX = true;
    auto img = drawOne(s, "bar", 80, 20);
    EXPECT_TRUE(looks(img->pixel(70, 100), kBlue));
    EXPECT_TRUE(looks(img->pixel(130, 100), kRed));
    // The fill is measured on screen, after the flip, and keeps x 60..100. Cutting the art first
    // and flipping it afterwards would leave a red half on the right instead.
    s.fill = 0.5f; // the left half on screen is the flipped art's left: blue
    auto halfFlipped = drawOne(s, "bar", 80, 20);
    EXPECT_TRUE(looks(halfFlipped->pixel(70, 100), kBlue)) << halfFlipped->pixel(70, 100);
    EXPECT_TRUE(looks(halfFlipped->pixel(130, 100), kBlackPx));

    SpriteDraw v;
    v.center = {100, 100};
    v.size = {64, 64};
    v.flipY = true; // green moves to the bottom
    auto up = drawOne(v, "updown", 64, 64);
    // The sprite spans 68..132, so x 80 is art column 12, clear of the white block that begins at
    // column 32. Unflipped, y 125 would be row 57, in the blue; flipped it shows row 7, in the
    // green.
    EXPECT_TRUE(looks(up->pixel(80, 125), kGreen)) << up->pixel(80, 125);
    EXPECT_TRUE(looks(up->pixel(80, 76), kBlue)) << up->pixel(80, 76);

    v.fill = 0.5f; // a vertical fill shows the bottom half of the flipped art: the green one
    v.fillMode = 1;
    auto filled = drawOne(v, "updown", 64, 64);
    EXPECT_TRUE(looks(filled->pixel(80, 125), kGreen)) << filled->pixel(80, 125);
    EXPECT_TRUE(looks(filled->pixel(80, 76), kBlackPx)) << filled->pixel(80, 76);
}

TEST_F(RenderSoftware, TintMultipliesAndAlphaBlends) {
    SpriteDraw s;
    s.center = {100, 100};
    s.size = {60, 60};
    s.tint = {1, 1, 1, 0.5f};
    auto half = drawOne(s, "red", 60, 60);
    // Half of red over black gives 255 * 0.5, about 128. The comparison ignores alpha, so the 255
    // in the wanted colour is not checked.
    EXPECT_TRUE(looks(half->pixel(100, 100), (Rgba{128, 0, 0, 255}), 12)) << half->pixel(100, 100);

    s.tint = {0, 1, 1, 1}; // cyan keeps green and blue, and turns red to black
    auto none = drawOne(s, "updown", 60, 60);
    // At 60x60 the art spans 70..130 and its white block starts at x 100. Probing at x 90 avoids
    // it, as white under this tint would come out cyan.
    EXPECT_TRUE(looks(none->pixel(90, 85), kGreen)) << none->pixel(90, 85);
    EXPECT_TRUE(looks(none->pixel(90, 115), kBlue));
    auto red = drawOne(s, "red", 60, 60);
    EXPECT_TRUE(looks(red->pixel(100, 100), kBlackPx)) << red->pixel(100, 100);
}

// One fill setting with the points that must be red (ink) and those that must stay black (clear).
// Mode is the raw fillMode number: 0 fills from the left, 1 from the bottom, 2 clockwise from the
// top.
struct FillCase {
    const char* what;
    int mode;
    float fill;
    std::vector<std::pair<int, int>> ink, clear;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FillCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.what;
}

class RenderSpriteFill : public RenderSoftware, public ::testing::WithParamInterface<FillCase> {};

// A 100x100 red square centred at (100, 100): its quarters are centred at 75 and 125.
TEST_P(RenderSpriteFill, ShowsOnlyTheFilledPart) {
    const FillCase& c = GetParam();
    SpriteDraw s;
    s.center = {100, 100};
    s.size = {100, 100};
    s.fill = c.fill;
    s.fillMode = c.mode;
    auto img = drawOne(s, "red", 100, 100);
    for (auto [x, y] : c.ink) EXPECT_TRUE(looks(img->pixel(x, y), kRed)) << c.what << " at " << x << "," << y;
    for (auto [x, y] : c.clear) EXPECT_TRUE(looks(img->pixel(x, y), kBlackPx)) << c.what << " at " << x << "," << y;
}

// The square covers 50..150. A vertical quarter keeps its lowest 25 rows, y 125..150, so y 140 is
// red and y 110 black. A radial quarter is the top right part; at three quarters just the top left
// is missing. The point (160, 100) is outside the square and shows that a full fill does not spill
// over.
INSTANTIATE_TEST_SUITE_P(
    Modes, RenderSpriteFill,
    ::testing::Values(
        FillCase{"horizontal half", 0, 0.5f, {{75, 75}, {75, 125}, {60, 100}}, {{125, 75}, {125, 125}, {140, 100}}},
        FillCase{"horizontal full", 0, 1.f, {{75, 100}, {140, 100}}, {{160, 100}}},
        FillCase{"horizontal none", 0, 0.f, {}, {{75, 100}, {100, 100}, {125, 100}}},
        FillCase{"vertical quarter", 1, 0.25f, {{75, 140}, {125, 140}}, {{75, 110}, {75, 75}, {125, 60}}},
        FillCase{"radial quarter", 2, 0.25f, {{125, 75}, {140, 60}}, {{75, 75}, {125, 125}, {75, 125}}},
        FillCase{"radial three quarters", 2, 0.75f, {{125, 75}, {125, 125}, {75, 125}}, {{75, 75}, {60, 60}}}),
    [](const auto& info) {
        // Test names may not contain spaces, so "horizontal half" becomes "horizontal_half". The
        // texts must stay distinct, because GoogleTest rejects duplicate names in a suite.
        std::string n = info.param.what;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(RenderSoftware, HorizontalFillStaysOnTheSpriteWhenTurned) {
    SpriteDraw s;
    s.center = {100, 100};
    s.size = {100, 100};
    s.fill = 0.5f;
    // The cut follows the sprite's own axes and turns with it. A cut along the screen's x would
    // run through x 100, where both probes lie.
    s.angle = 90; // the left half (shown) turns to the bottom
    auto img = drawOne(s, "red", 100, 100);
    EXPECT_TRUE(looks(img->pixel(100, 125), kRed)) << img->pixel(100, 125);
    EXPECT_TRUE(looks(img->pixel(100, 75), kBlackPx)) << img->pixel(100, 75);
}

TEST_F(RenderSoftware, RectsBlendOverWhatIsThere) {
    backend->beginFrame({1, 1, 1, 1});
    backend->drawRect({10, 10}, {50, 30}, {0, 0, 1, 1});
    // Half-opaque black over white leaves 255 * 0.5, about 128 in each channel. The blue rect ends
    // at x 60, so (70, 20) still shows the clear colour.
    backend->drawRect({100, 100}, {40, 40}, {0, 0, 0, 0.5f});
    backend->endFrame();
    ASSERT_TRUE(backend->savePng(out("rect.png"), nullptr));
    PngImage img(out("rect.png"));
    EXPECT_TRUE(looks(img.pixel(30, 20), kBlue));
    EXPECT_TRUE(looks(img.pixel(70, 20), kWhite));
    EXPECT_TRUE(looks(img.pixel(120, 120), (Rgba{128, 128, 128, 255}), 10)) << img.pixel(120, 120);
}

TEST_F(RenderSoftware, ThickPolylineCoversItsWidthAndTheJoin) {
    backend->beginFrame(kBlack);
    // Width 10 means 5 pixels to each side: the first segment covers y 45..55, the second x
    // 145..155. The point (152, 48) is past the end of the first and above the start of the
    // second, so the join alone can cover it; it is about 2.8 pixels from the corner, within the
    // radius of 5.
    backend->drawLine({{20, 50}, {150, 50}, {150, 180}}, 10, {1, 1, 1, 1});
    backend->endFrame();
    ASSERT_TRUE(backend->savePng(out("line.png"), nullptr));
    PngImage img(out("line.png"));
    for (auto [x, y] : std::vector<std::pair<int, int>>{{30, 50}, {100, 47}, {100, 53}, {150, 120}, {153, 170}})
        EXPECT_TRUE(looks(img.pixel(x, y), kWhite)) << x << "," << y;
    // The outer corner of the join is rounded in, not left as a notch or a square.
    EXPECT_TRUE(looks(img.pixel(152, 48), kWhite)) << img.pixel(152, 48);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{100, 40}, {100, 60}, {140, 120}, {160, 120}, {10, 50}})
        EXPECT_TRUE(looks(img.pixel(x, y), kBlackPx)) << x << "," << y;
}

TEST_F(RenderSoftware, SavePngKeepsTheLastCompletedFrame) {
    backend->beginFrame({1, 0, 0, 1});
    backend->endFrame();
    backend->beginFrame({0, 0, 1, 1}); // under way, not finished
    backend->drawRect({0, 0}, {200, 200}, {0, 1, 0, 1});
    // Saving in the middle of a frame must succeed and give the finished red one. Blue here would
    // mean that the new clear leaked into the file, green that the rect did.
    ASSERT_TRUE(backend->savePng(out("last.png"), nullptr));
    backend->endFrame();
    PngImage during(out("last.png"));
    EXPECT_TRUE(looks(during.pixel(100, 100), kRed)) << during.pixel(100, 100);
    ASSERT_TRUE(backend->savePng(out("last.png"), nullptr));
    PngImage after(out("last.png"));
    EXPECT_TRUE(looks(after.pixel(100, 100), kGreen)) << after.pixel(100, 100);
}

TEST_F(RenderSoftware, SavePngFailsWithAReason) {
    std::string err;
    // No frame has been completed yet, so there is nothing to save.
    EXPECT_FALSE(backend->savePng(out("early.png"), &err));
    EXPECT_NE(err.find("no frame"), std::string::npos) << err;

    backend->beginFrame(kBlack);
    backend->endFrame();
    // Cleared so that the message checked next cannot be left over from the first failure. The new
    // one must name the path, and the missing directories must not be created.
    err.clear();
    const std::string bad = out("no-such-dir/deeper/shot.png");
    EXPECT_FALSE(backend->savePng(bad, &err));
    EXPECT_NE(err.find(bad), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(bad));
    // Still works afterwards.
    EXPECT_TRUE(backend->savePng(out("fine.png"), &err)) << err;
}

TEST_F(RenderSoftware, MissingAndBrokenArtDrawAPlaceholder) {
    for (const char* name : {"no_such_art", "broken"}) {
        SpriteDraw s;
        s.center = {100, 100};
        s.size = {50, 50};
        auto img = drawOne(s, name, 50, 50);
        // A missing file and an unreadable one give the same look: strong red and blue with little
        // green. Bounds are used, so the exact shade may change.
        const Rgba mid = img->pixel(100, 100);
        EXPECT_GT(mid.r, 180) << name << " " << mid;
        EXPECT_LT(mid.g, 90) << name << " " << mid;
        EXPECT_GT(mid.b, 150) << name << " " << mid;
        EXPECT_TRUE(img->inkAt(77, 100, kBlackPx)) << name; // the placeholder has the sprite's size
        EXPECT_FALSE(img->inkAt(130, 100, kBlackPx)) << name;
    }
}

TEST_F(RenderSoftware, TexturesAreSharedWithinASizeBucket) {
    const TextureId a = backend->texture("red", 60, 60);
    EXPECT_GE(a, 0);
    EXPECT_EQ(backend->texture("red", 60, 60), a);
    // Nearby sizes share one texture, so a caller may get one that is not exactly the size it
    // asked for. A much larger request or another name gets its own id.
    EXPECT_EQ(backend->texture("red", 58, 61), a);
    EXPECT_NE(backend->texture("red", 200, 200), a);
    EXPECT_NE(backend->texture("bar", 60, 60), a);
    EXPECT_EQ(backend->texture("", 60, 60), -1);
}

// Each bad call must leave the backend able to finish and save the frame. The probe at (80, 80) is
// inside the area 75..125 that both bad sprites would cover.
TEST_F(RenderSoftware, StrangeDrawsAreIgnored) {
    backend->beginFrame(kBlack);
    SpriteDraw s;
    s.texture = 12345;
    s.center = {100, 100};
    s.size = {50, 50};
    backend->drawSprite(s);
    s.texture = backend->texture("red", 50, 50);
    // NaN makes ordinary comparisons false, so a test such as "size <= 0" does not catch it.
    s.size = {std::nanf(""), 50};
    backend->drawSprite(s);
    backend->drawLine({{1, 1}}, 5, {1, 1, 1, 1});
    backend->drawLine({{1, 1}, {1, 1}}, 5, {1, 1, 1, 1});
    backend->drawLine({{1, 1}, {50, 50}}, -3, {1, 1, 1, 1});
    TextDraw t;
    t.text = "x";
    t.pixelSize = 1e9f;
    t.anchor = {std::nanf(""), 100};
    backend->drawText(t);
    t.text.clear();
    t.anchor = {100, 100};
    backend->drawText(t);
    backend->endFrame();
    ASSERT_TRUE(backend->savePng(out("odd.png"), nullptr));
    PngImage img(out("odd.png"));
    EXPECT_TRUE(looks(img.pixel(80, 80), kBlackPx));
}

} // namespace
} // namespace hx::rendertest
