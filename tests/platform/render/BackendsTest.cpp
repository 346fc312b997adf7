/*
 * Checks the null backend, the contact sheet and the window backend. The two that draw are tested
 * through their output: a PNG is saved, read back, and single pixels are compared at places worked
 * out from the layout. The null backend has no picture to read, so its sizes, texture ids and
 * refusal to save are checked instead.
 */
#include <cstdlib>

#include "RenderFixture.h"
#include "platform/render/ContactSheet.h"
#include "platform/render/RenderBackend.h"

namespace hx::rendertest {
namespace {

using RenderBackends = ArtFixture;

TEST_F(RenderBackends, NullBackendDrawsNothingAndRefusesScreenshots) {
    auto null = createNullBackend(540, 960);
    EXPECT_EQ(null->width(), 540);
    EXPECT_EQ(null->height(), 960);
    EXPECT_FALSE(null->hasWindow());
    const TextureId a = null->texture("red", 10, 10);
    EXPECT_GE(a, 0);
    // The id goes with the name, so asking for another size gives the same id.
    EXPECT_EQ(null->texture("red", 99, 99), a);
    EXPECT_NE(null->texture("bar", 10, 10), a);
    null->beginFrame({});
    null->drawSprite({});
    null->endFrame();
    std::string err;
    // Saving must fail even though a frame was begun and ended, and must leave no file behind.
    EXPECT_FALSE(null->savePng(out("null.png"), &err));
    EXPECT_NE(err.find("no frame"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(out("null.png")));
}

TEST_F(RenderBackends, ContactSheetShowsEachArtInItsCell) {
    const std::string png = out("sheet.png");
    std::string err;
    ASSERT_TRUE(renderContactSheet({"red", "no_such_art", "bar"}, png, &err)) << err;
    PngImage img(png);
    ASSERT_TRUE(img.ok());
    ASSERT_EQ(img.width(), 3 * 160);
    // Cells are 160 wide with the art centred near the top.
    EXPECT_TRUE(looks(img.pixel(80, 66), (Rgba{255, 0, 0, 255}))) << img.pixel(80, 66);
    // The second cell spans x 160 to 319, so 240 is its centre. Missing art shows as a reddish
    // placeholder and does not make the sheet fail.
    const Rgba placeholder = img.pixel(240, 66);
    EXPECT_GT(placeholder.r, 180);
    EXPECT_LT(placeholder.g, 90);
    // The third cell starts at 320, which puts its centre at 320 + 80 = 400.
    EXPECT_TRUE(looks(img.pixel(400, 66), (Rgba{0, 0, 255, 255}))) << img.pixel(400, 66);
    // The bar keeps its shape: 120 wide means 30 high, so 30 px above its centre is background.
    EXPECT_FALSE(near(img.pixel(400, 36), {0, 0, 255, 255}));

    EXPECT_FALSE(renderContactSheet({}, png, &err));
    EXPECT_FALSE(err.empty());
    EXPECT_FALSE(renderContactSheet({"red"}, out("missing-dir/sheet.png"), &err));
    EXPECT_NE(err.find("missing-dir"), std::string::npos) << err;
}

// The window backend on SDL's dummy video driver: no display needed, same drawing path.
TEST_F(RenderBackends, WindowBackendWorksOnTheDummyDriver) {
    const char* before = std::getenv("SDL_VIDEODRIVER");
    // Copied, because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::string saved = before ? before : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string err;
    auto window = createWindowBackend("Hexpop test", 200, 360, &err);
    // Restored before the assertion below, which leaves the test on failure and would otherwise
    // keep the dummy driver set for later tests. A variable that was unset is unset again, not
    // made empty.
    if (before)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(window) << err;
    EXPECT_TRUE(window->hasWindow());
    EXPECT_EQ(window->width(), 200);
    EXPECT_EQ(window->height(), 360);
    // At density 1 a pixel in the PNG has the same coordinates as in the drawing calls, which the
    // pixel checks below rely on.
    EXPECT_FLOAT_EQ(window->pixelDensity(), 1);
    SpriteDraw s;
    s.texture = window->texture("red", 40, 40);
    s.center = {100, 180};
    s.size = {40, 40};
    window->beginFrame({0, 0, 0, 1});
    window->drawSprite(s);
    window->endFrame();
    ASSERT_TRUE(window->savePng(out("window.png"), &err)) << err;
    PngImage img(out("window.png"));
    // The sprite covers x 80 to 120 and y 160 to 200, so this is its middle, while (5, 5) shows
    // the clear colour.
    EXPECT_TRUE(looks(img.pixel(100, 180), (Rgba{255, 0, 0, 255})));
    EXPECT_TRUE(looks(img.pixel(5, 5), (Rgba{0, 0, 0, 255})));
}

} // namespace
} // namespace hx::rendertest
