// The game's area in a window of another shape: the game sees only its area, its drawing lands there,
// and nothing of it shows in the bars.
#include "platform/render/LetterboxBackend.h"
#include "RenderFixture.h"

namespace hx::rendertest {
namespace {

using Letterbox = ArtFixture;

TEST_F(Letterbox, LandscapeWindowDrawsTheGameCentredWithCleanBars) {
    LetterboxBackend box(createSoftwareBackend(900, 800));
    ASSERT_EQ(box.width(), 450);
    ASSERT_EQ(box.height(), 800);
    SpriteDraw s;
    s.texture = box.texture("red", 100, 100);
    s.center = {0, 400}; // half of it reaches past the game's left edge
    s.size = {100, 100};
    box.beginFrame({1, 1, 1, 1});
    box.drawSprite(s);
    box.drawRect({440, 0}, {60, 20}, {0, 0, 1, 1}); // past the right edge
    box.endFrame();
    std::string err;
    ASSERT_TRUE(box.savePng(out("box.png"), &err)) << err;
    PngImage img(out("box.png"));
    ASSERT_EQ(img.width(), 900);
    EXPECT_TRUE(looks(img.pixel(225 + 20, 400), (Rgba{255, 0, 0, 255}))) << "the sprite inside the area";
    EXPECT_TRUE(looks(img.pixel(450, 600), (Rgba{255, 255, 255, 255}))) << "the game's clear colour";
    EXPECT_TRUE(looks(img.pixel(225 + 445, 10), (Rgba{0, 0, 255, 255})));
    for (auto [x, y] : {std::pair{200, 400}, {224, 400}, {676, 10}, {899, 799}})
        EXPECT_LT(img.pixel(x, y).r + img.pixel(x, y).g + img.pixel(x, y).b, 40) << "bar at " << x << "," << y;
}

} // namespace
} // namespace hx::rendertest
