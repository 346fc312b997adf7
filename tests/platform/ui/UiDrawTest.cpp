/*
 * Builds UI elements on a canvas, runs a frame and checks the draw calls that the widgets sent to
 * the recording backend. No pixels are involved: expected positions come from rectOf or from the
 * fake's default size of 540x960. The lists start afresh with each frame, so a test can change a
 * widget, run another frame and read entry 0 again. A real art file is needed just where the
 * aspect of the art matters.
 */
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "UiFixture.h"
#include "platform/render/ArtLibrary.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiText.h"

namespace hx::testing {
namespace {

// Adds a 200x100 art file "wide" in a scratch art directory for the aspect tests.
struct UiDrawTest : UiFixture {
    // Members are initialised before the constructor body runs, so this holds the previous
    // directory before setArtDirectory replaces it.
    std::filesystem::path savedArt = ArtLibrary::artDirectory();
    // The process id keeps test processes that run at the same time out of each other's directory.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hexpop-ui-art-" + std::to_string(::getpid()));
    UiDrawTest() {
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "wide.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>"
                                           "<rect width='200' height='100' fill='#ff0000'/></svg>";
        ArtLibrary::setArtDirectory(dir);
    }
    ~UiDrawTest() override {
        ArtLibrary::setArtDirectory(savedArt);
        std::error_code ec;
        // The error_code form reports a failed removal instead of throwing, which would end the
        // program from inside a destructor.
        std::filesystem::remove_all(dir, ec);
    }
};

TEST_F(UiDrawTest, ImageFillAmountsReachTheBackend) {
    auto& bar = element("Bar", nullptr, {0.5f, 0.5f}, {200, 40}, {0, 100});
    auto& img = bar.addComponent<UiImage>("bar", Color{1, 0.5f, 0, 1});
    struct Case {
        UiImage::FillMethod method;
        float amount;
        int mode;
        float sent;
    };
    // The last two cases are out of range and must arrive clamped: 1.7 as 1 and -0.2 as 0.
    const Case cases[] = {
        {UiImage::FillMethod::Horizontal, 0.3f, 0, 0.3f}, {UiImage::FillMethod::Vertical, 0.8f, 1, 0.8f},
        {UiImage::FillMethod::Radial, 0.55f, 2, 0.55f},   {UiImage::FillMethod::Horizontal, 1.7f, 0, 1.f},
        {UiImage::FillMethod::Radial, -0.2f, 2, 0.f},
    };
    // Taken once, since the fill must not change the geometry: the widget sends its full 200x40
    // rect for each amount and leaves the cropping to the backend.
    PixelRect want = rectOf(bar);
    for (const auto& c : cases) {
        img.fillMethod = c.method;
        img.fillAmount = c.amount;
        frame();
        ASSERT_EQ(backend.sprites.size(), 1u);
        const SpriteDraw& d = backend.sprites[0];
        EXPECT_FLOAT_EQ(d.fill, c.sent);
        EXPECT_EQ(d.fillMode, c.mode);
        EXPECT_EQ(backend.artOf(d.texture), "bar");
        EXPECT_EQ(d.tint, (Color{1, 0.5f, 0, 1}));
        EXPECT_NEAR(d.center.x, want.center().x, 0.01f);
        EXPECT_NEAR(d.center.y, want.center().y, 0.01f);
        EXPECT_NEAR(d.size.x, 200, 0.01f);
        EXPECT_NEAR(d.size.y, 40, 0.01f);
    }
}

TEST_F(UiDrawTest, PanelsStretchArtOrFillAFlatColour) {
    auto& flat = engine.create("Flat", canvas);
    // Stretched over the canvas with the top edge moved down by 480, which leaves the lower half:
    // y 480 to 960 at the full width of 540.
    flat.addComponent<UiRect>().setStretch({0, 0}, {0, 480});
    flat.addComponent<UiPanel>("", Color{0, 0, 0, 0.5f});
    auto& art = element("Art", nullptr, {0.5f, 0.5f}, {300, 100});
    art.addComponent<UiPanel>("panel");
    frame();
    ASSERT_EQ(backend.rects.size(), 1u);
    EXPECT_EQ(backend.rects[0].topLeft, (Vec2f{0, 480}));
    EXPECT_EQ(backend.rects[0].size, (Vec2f{540, 480}));
    EXPECT_EQ(backend.rects[0].color.a, 0.5f);
    ASSERT_EQ(backend.sprites.size(), 1u);
    EXPECT_EQ(backend.sprites[0].size, (Vec2f{300, 100}));
}

TEST_F(UiDrawTest, PreservedAspectFitsTheArtInsideTheRect) {
    auto& box = element("Box", nullptr, {0.5f, 0.5f}, {100, 100});
    auto& img = box.addComponent<UiImage>("wide");
    // The art is 2:1, so it fits a 100x100 box as 100x50, centred on the canvas middle at y 480.
    // With the flag off it is stretched to the full height.
    img.preserveAspect = true;
    frame();
    ASSERT_EQ(backend.sprites.size(), 1u);
    EXPECT_NEAR(backend.sprites[0].size.x, 100, 0.01f);
    EXPECT_NEAR(backend.sprites[0].size.y, 50, 0.01f);
    EXPECT_NEAR(backend.sprites[0].center.y, 480, 0.01f);
    img.preserveAspect = false;
    frame();
    EXPECT_NEAR(backend.sprites[0].size.y, 100, 0.01f);
}

TEST_F(UiDrawTest, NativeSizeFollowsTheArtAspect) {
    auto& icon = element("Icon", nullptr, {0.5f, 0.5f}, {30, 80});
    auto& img = icon.addComponent<UiImage>("wide");
    // The height is kept and the width follows the art: 80 * 200 / 100 = 160. The old width of 30
    // plays no part.
    ASSERT_TRUE(img.setNativeSize());
    EXPECT_NEAR(icon.getComponent<UiRect>()->size().x, 160, 1e-3f);
    EXPECT_NEAR(icon.getComponent<UiRect>()->size().y, 80, 1e-3f);

    // With no height to keep, the art's own 200x100 is used.
    icon.getComponent<UiRect>()->sizeDelta = {0, 0};
    ASSERT_TRUE(img.setNativeSize());
    EXPECT_NEAR(icon.getComponent<UiRect>()->size().x, 200, 1e-3f);
    EXPECT_NEAR(icon.getComponent<UiRect>()->size().y, 100, 1e-3f);

    img.sprite = "no-such-art";
    icon.getComponent<UiRect>()->sizeDelta = {10, 10};
    // Art that cannot be found gives false and must leave the size as it was.
    EXPECT_FALSE(img.setNativeSize());
    EXPECT_EQ(icon.getComponent<UiRect>()->sizeDelta, (Vec2{10, 10}));
}

TEST_F(UiDrawTest, TextIsPlacedByAlignmentAndScaledWithTheCanvas) {
    // Twice the default size, so a canvas unit becomes two pixels: text size 30 is sent as 60 and
    // outline 2 as 4. This comes before rectOf so that r is measured at the new size.
    backend.resize(1080, 1920);
    auto& label = element("Label", nullptr, {0.5f, 0.5f}, {200, 50}, {0, 100});
    auto& text = label.addComponent<UiText>("Score", 30, Color{1, 1, 0, 1});
    text.outline = {0, 0, 0, 1};
    text.outlineWidth = 2;
    PixelRect r = rectOf(label);
    struct Case {
        TextAlign align;
        float x;
    };
    const Case cases[] = {{TextAlign::Left, r.left}, {TextAlign::Center, r.center().x}, {TextAlign::Right, r.right()}};
    for (const auto& c : cases) {
        text.alignment = c.align;
        frame();
        ASSERT_EQ(backend.texts.size(), 1u);
        const TextDraw& t = backend.texts[0];
        EXPECT_EQ(t.text, "Score");
        EXPECT_NEAR(t.anchor.x, c.x, 0.01f);
        EXPECT_NEAR(t.anchor.y, r.center().y, 0.01f);
        EXPECT_EQ(t.align, c.align);
        EXPECT_NEAR(t.pixelSize, 60, 0.01f);
        EXPECT_NEAR(t.outlineWidth, 4, 0.01f);
        EXPECT_EQ(t.color, (Color{1, 1, 0, 1}));
    }
    // The element's own scale multiplies the canvas scale: 30 * 2 * 0.5 = 30.
    label.setLocalScale({0.5f, 0.5f, 1});
    frame();
    EXPECT_NEAR(backend.texts.at(0).pixelSize, 30, 0.01f);
    // Turns off the text component alone; the element stays, yet the next frame must record no
    // text.
    text.enabled() ? text.setEnabled(false) : void();
    frame();
    EXPECT_TRUE(backend.texts.empty());
}

} // namespace
} // namespace hx::testing
