/*
 * Checks how ArtLibrary finds, lists, samples and measures art. The library is used through static
 * calls, so its directory and cached art are shared between tests; a test that rewrites files
 * calls setArtDirectory again before reading them. Fixture tests work on the small pictures in
 * dir_, while the plain tests at the end use the directory the library already points at, which
 * they expect to be the game's data.
 */
#include <optional>
#include <string>

#include "RenderFixture.h"
#include "platform/render/ArtLibrary.h"

namespace hx::rendertest {
namespace {

struct SampleCase {
    float u, v;
    Color want;
};

using RenderArtSampling = ArtFixture;
using RenderArtFiles = ArtFixture;

// Besides points inside the picture, the cases cover its corners and a point far outside: (-3, 7)
// is held to the nearest edge, the top left, and so gives green.
TEST_F(RenderArtSampling, ReturnsTheArtColourWithVUpFromTheBottom) {
    // updown: green on top, blue below, white at the bottom right.
    const SampleCase cases[] = {
        {0.5f, 0.9f, {0, 1, 0, 1}},  {0.1f, 0.6f, {0, 1, 0, 1}}, {0.2f, 0.1f, {0, 0, 1, 1}},
        {0.9f, 0.35f, {0, 0, 1, 1}}, {0.9f, 0.1f, {1, 1, 1, 1}}, {0.0f, 0.0f, {0, 0, 1, 1}},
        {1.0f, 0.0f, {1, 1, 1, 1}},  {1.0f, 1.0f, {0, 1, 0, 1}}, {-3.f, 7.f, {0, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        auto got = ArtLibrary::sample("updown", c.u, c.v);
        // Stops here on an empty result, as the lines below dereference it.
        ASSERT_TRUE(got) << c.u << "," << c.v;
        EXPECT_NEAR(got->r, c.want.r, 0.05f) << c.u << "," << c.v;
        EXPECT_NEAR(got->g, c.want.g, 0.05f) << c.u << "," << c.v;
        EXPECT_NEAR(got->b, c.want.b, 0.05f) << c.u << "," << c.v;
        EXPECT_NEAR(got->a, 1, 0.05f);
    }
}

// Each bad input gives an empty result instead of a default colour. A name with a path in it is
// refused, and NaN is not pulled to an edge as out-of-range numbers are.
TEST_F(RenderArtSampling, MissingOrBrokenArtHasNoColour) {
    EXPECT_FALSE(ArtLibrary::sample("no_such_art", 0.5f, 0.5f));
    EXPECT_FALSE(ArtLibrary::sample("broken", 0.5f, 0.5f));
    EXPECT_FALSE(ArtLibrary::sample("../red", 0.5f, 0.5f));
    EXPECT_FALSE(ArtLibrary::sample("", 0.5f, 0.5f));
    EXPECT_FALSE(ArtLibrary::sample("red", std::nanf(""), 0.5f));
}

TEST_F(RenderArtSampling, ChangingTheDirectoryDropsCachedArt) {
    // This first read puts the red picture in the cache; without it the test would pass even if
    // nothing were ever dropped.
    ASSERT_TRUE(ArtLibrary::sample("red", 0.5f, 0.5f));
    write(
        "red",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#0000ff"/></svg>)");
    // The path is the same as before, so it is the call itself that must clear the cache, not a
    // change of path.
    ArtLibrary::setArtDirectory(dir_);
    auto now = ArtLibrary::sample("red", 0.5f, 0.5f);
    ASSERT_TRUE(now);
    EXPECT_NEAR(now->b, 1, 0.05f);
    EXPECT_NEAR(now->r, 0, 0.05f);
}

TEST_F(RenderArtFiles, FindsListsAndSizesArt) {
    EXPECT_TRUE(ArtLibrary::exists("red"));
    EXPECT_TRUE(ArtLibrary::exists("red.svg"));
    EXPECT_FALSE(ArtLibrary::exists("blue"));
    EXPECT_FALSE(ArtLibrary::exists("../art/red"));
    // Names come without extension and in alphabetical order. "broken" is listed although it has
    // no size or colour, since listing does not depend on the picture being readable.
    EXPECT_EQ(ArtLibrary::list(), (std::vector<std::string>{"bar", "broken", "red", "updown"}));
    auto bar = ArtLibrary::nativeSize("bar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(*bar, (Vec2f{80, 20}));
    EXPECT_FALSE(ArtLibrary::nativeSize("broken"));
    EXPECT_FALSE(ArtLibrary::nativeSize("nothing"));
}

// The size read off the <svg> tag is the size the rasterizer gives the art, however the tag states it
// (whole pixels, units, a view box alone, other attributes ending in "width").
TEST_F(RenderArtFiles, NativeSizeIsTheRasterSizeWhateverTheTagSays) {
    const char* tags[] = {
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="12">)",
        R"(<svg xmlns="http://www.w3.org/2000/svg" stroke-width="3" width="30" height="12">)",
        R"(<svg xmlns="http://www.w3.org/2000/svg"
             width="24"
             height="36">)",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10mm" height="5mm">)",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="12.5" height="7.5">)",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20">)",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" viewBox="0 0 40 20">)",
    };
    int i = 0;
    for (const char* tag : tags) {
        const std::string name = "tag" + std::to_string(i++);
        // Each tag is completed into a full picture under a new name, tag0, tag1 and so on.
        write(name, std::string(tag) + R"(<rect width="4" height="4" fill="#ff0000"/></svg>)");
        ArtLibrary::setArtDirectory(dir_); // drops what was learnt of earlier files
        EXPECT_EQ(ArtLibrary::nativeSize(name), ArtLibrary::rasterizedSize(name)) << tag;
    }
}

TEST(RenderArtDefaults, EveryShippedPictureStatesItsRasterSize) {
    const auto names = ArtLibrary::list();
    // With no names the loop would check nothing and the test would pass.
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        const auto native = ArtLibrary::nativeSize(name);
        // Needed before the comparison, because two empty optionals count as equal.
        ASSERT_TRUE(native) << name;
        EXPECT_EQ(native, ArtLibrary::rasterizedSize(name)) << name;
    }
}

TEST(RenderArtDefaults, PointsAtTheGameData) {
    EXPECT_EQ(ArtLibrary::artDirectory(), std::filesystem::path(HEXPOP_DATA_DIR) / "art");
}

} // namespace
} // namespace hx::rendertest
