// Our own check of art before the rasterizer: what once crashed or stalled it is refused with the
// reason and drawn as the placeholder; every shipped file passes, so nothing of the game's own art
// turns into a placeholder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RenderFixture.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/SvgCheck.h"

namespace hx::rendertest {
namespace {

// The attrs replace the whole default set rather than adding to it, so a caller that passes its
// own must repeat the size or view box it still wants; an empty string leaves a root with only its
// namespace.
std::string svg(const std::string& inside,
                const std::string& attrs = "width=\"64\" height=\"64\" viewBox=\"0 0 64 64\"") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + attrs + ">" + inside + "</svg>";
}

// The rect sits inside all the groups, and svg() adds the root, so a wrapped result is depth + 2
// elements deep: nested(40) gives 42.
std::string nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<g>";
    s += "<rect width=\"4\" height=\"4\"/>";
    for (int i = 0; i < depth; ++i) s += "</g>";
    return s;
}

TEST(SvgCheck, RefusesWhatTheRasterizerCannotTake) {
    struct Case {
        const char* what;
        std::string text;
        const char* says; // empty: accepted
    };
    // The first rows guard against false alarms: "#1e3939" must not be read as a number with a
    // huge exponent, and "30-5.5e1z" holds two numbers, 30 and -55, split by the sign alone. Among
    // the refused, 1e39 is past the largest float (about 3.4e38), but 1e20 and 5e30 would fit in
    // one, so the accepted range is much narrower than the type's. The two nested scales come to
    // 40 * 40 = 1600.
    const Case cases[] = {
        {"plain art", svg("<circle cx=\"32\" cy=\"32\" r=\"20\" fill=\"#1e3939\"/>"), ""},
        {"a path with commands against its numbers", svg("<path d=\"M10,20L30-5.5e1z\" style=\"fill:#ff0e99\"/>"), ""},
        {"a comment without tags", svg("<!-- drawn by hand --><rect width=\"4\" height=\"4\"/>"), ""},
        {"a line past the float range", svg("<line x1=\"0\" y1=\"0\" x2=\"4\" y2=\"1e39\"/>"), "1e39"},
        {"a ball of radius 1e39", svg("<circle r=\"1e39\"/>"), "1e39"},
        {"a number past the double range", svg("<circle r=\"1e300000\"/>"), "1e300000"},
        {"1e300", svg("<rect width=\"1e300\" height=\"2\"/>"), "1e300"},
        {"3.5e38, just inside a float", svg("<rect width=\"3.5e38\" height=\"2\"/>"), "3.5e38"},
        {"a long run of digits", svg("<rect width=\"99999999999999999999\" height=\"2\"/>"), "99999999999999999999"},
        {"a huge number in a path", svg("<path d=\"M0 0L1e20 4\"/>"), "1e20"},
        {"a huge number in a style", svg("<rect style=\"stroke-width:1e30\" width=\"2\" height=\"2\"/>"), "1e30"},
        {"a huge number in a style sheet", svg("<style>rect{stroke-width:5e30}</style>"), "5e30"},
        {"scales that multiply",
         svg("<g transform=\"scale(40)\"><g transform=\"scale(40)\"><rect width=\"2\" height=\"2\"/></g></g>"),
         "enlarge"},
        {"a skew of a right angle", svg("<g transform=\"skewX(90)\"><rect width=\"2\" height=\"2\"/></g>"), "skew"},
        {"nesting too deep", svg(nested(40)), "deep"},
        {"a tag hidden in a comment", svg("<!-- > <circle r=\"1e39\"/> -->"), "'<' or '>'"},
        {"a tag end in an attribute", svg("<g fill=\"red>blue\"/>"), "'<' or '>'"},
        {"a document type", "<!DOCTYPE svg [<!ENTITY big \"1e39\">]>" + svg("<circle r=\"&big;\"/>"), "document type"},
        {"not XML", "<svg <<<< garbage", "not well-formed"},
        {"no svg element", "<html><body/></html>", "no <svg>"},
        {"a view box of no size", svg("", "width=\"64\" height=\"64\" viewBox=\"0 0 0 0\""), "view box"},
        {"a view box that is no box", svg("", "viewBox=\"0 0 64\""), "view box"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string why = SvgCheck::check(c.text);
        // Accepted rows need their own branch: find("") succeeds at position 0 in any string, so
        // the search below would pass whatever reason came back.
        if (*c.says == 0)
            EXPECT_EQ(why, "");
        else
            EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
    // The spaces alone use up kMaxBytes, so the root element around them is what takes the text
    // over the limit.
    EXPECT_NE(SvgCheck::check(svg(std::string(SvgCheck::kMaxBytes, ' '))).find("longer"), std::string::npos);
    // With the root and the rect this is exactly kMaxDepth elements deep, which pins the limit as
    // inclusive.
    EXPECT_EQ(SvgCheck::check(svg(nested(SvgCheck::kMaxDepth - 2))), "") << "deep, but not too deep";
}

TEST(SvgCheck, TheStatedSizeInPixelsOrByTheViewBox) {
    struct Case {
        std::string attrs;
        float w, h;
    };
    // A stated size wins over the view box, as in the first row: 40x30, not 48x48. Units convert
    // at 96 pixels an inch, so 3in is 288 and 72pt is 96. Percentages fall back to the view box,
    // and with neither the art is still accepted, at 0x0.
    const Case cases[] = {
        {"width=\"40\" height=\"30\" viewBox=\"26 34 48 48\"", 40, 30},
        {"width=\"16000px\" height=\"8000px\"", 16000, 8000},
        {"width=\"3in\" height=\"72pt\"", 288, 96},
        {"viewBox=\"0 0 400 300\"", 400, 300},
        {"width=\"50%\" height=\"50%\" viewBox=\"0 0 90 160\"", 90, 160},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        SvgCheck::Facts f;
        // A refused row ends the test here, before its facts are compared.
        ASSERT_EQ(SvgCheck::check(svg("", c.attrs), &f), "");
        EXPECT_FLOAT_EQ(f.width, c.w);
        EXPECT_FLOAT_EQ(f.height, c.h);
    }
}

// Every piece of the game's own art passes the check.
TEST(SvgCheck, EveryShippedSvgPasses) {
    int seen = 0;
    // Only files directly in these two folders are visited, since the iterator does not descend; a
    // missing folder throws and so fails the test.
    for (const char* folder : {"art", "desktop"})
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(HEXPOP_DATA_DIR) / folder)) {
            if (e.path().extension() != ".svg") continue;
            ++seen;
            std::string why;
            EXPECT_TRUE(SvgCheck::read(e.path(), nullptr, &why)) << why;
        }
    // Keeps the loop from passing on empty folders; the count covers both together.
    EXPECT_GT(seen, 100);
}

using SvgArt = ArtFixture;

// Art that states a huge size was rasterized whole to learn it (a minute and a gigabyte); it is
// drawn no larger than the game draws, and a refused file falls back to the placeholder's path.
TEST_F(SvgArt, AHugeStatedSizeIsNeitherRasterizedWholeNorLost) {
    write("huge", svg("<rect width=\"100\" height=\"50\" fill=\"#ff0000\"/>",
                      "width=\"16000px\" height=\"8000px\" viewBox=\"0 0 100 50\""));
    write("crash", svg("<circle cx=\"2\" cy=\"2\" r=\"1e39\"/>"));
    const auto size = ArtLibrary::nativeSize("huge");
    // Must stop the test when empty, because the lines below dereference the optional.
    ASSERT_TRUE(size);
    EXPECT_FLOAT_EQ(size->x, 16000);
    EXPECT_FLOAT_EQ(size->y, 8000);
    const auto raster = ArtLibrary::rasterizedSize("huge");
    ASSERT_TRUE(raster);
    // The longer side is cut to the cap and the other follows the 2:1 shape, while nativeSize
    // above still reports the stated 16000x8000.
    EXPECT_FLOAT_EQ(raster->x, float(SvgCheck::kMaxRasterSide));
    EXPECT_FLOAT_EQ(raster->y, float(SvgCheck::kMaxRasterSide / 2));
    // A refused file gives empty results, not a zero size or a clear colour.
    EXPECT_FALSE(ArtLibrary::rasterizedSize("crash"));
    EXPECT_FALSE(ArtLibrary::sample("crash", 0.5f, 0.5f));
    EXPECT_TRUE(ArtLibrary::sample("huge", 0.5f, 0.5f)) << "drawn small, it is still the art";
}

} // namespace
} // namespace hx::rendertest
