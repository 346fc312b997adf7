// The pre-level panel's picture shows the level's own colours: its balls are drawn again over it from
// a table made from the pictures (tools/art/preview_balls.py), so the table must match the art.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "ui/PreTutorial.h"
#include "ui/PreviewBalls.h"

namespace {

// A file that can't be opened gives an empty string and no error, so the caller has to check the
// text before relying on it.
std::string readArt(const std::string& name) {
    std::ifstream in(std::filesystem::path(HEXPOP_DATA_DIR) / "art" / (name + ".svg"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(PreviewBalls, TableMatchesThePictures) {
    const char* pictures[] = {"tut_mode_vertical", "tut_mode_rounded", "tut_mode_animals"};
    // Captures 1 and 2 are the x and y of a ball's group. Capture 3, the scale, is not read.
    const std::regex ball(R"(<g transform="translate\(([\d.]+) ([\d.]+)\) scale\(([\d.]+) [\d.]+\))");
    // Takes the colour of the gradient stop at 0.24, in lower-case hex only. The raw string needs
    // its own delimiter because the pattern itself contains a bracket followed by a quote, which
    // would end a plain one.
    const std::regex main(R"re(offset="0.24" stop-color="(#[0-9a-f]{6})")re");
    const std::set<std::string> plain = {"#2f8cff", "#3cc43c", "#f03a3a", "#a64df0", "#ffd21f"};
    for (std::size_t m = 0; m < std::size(pictures); ++m) {
        SCOPED_TRACE(pictures[m]);
        const std::string svg = readArt(pictures[m]);
        ASSERT_FALSE(svg.empty());
        // Every plain ball of the picture, in drawing order.
        std::vector<std::pair<float, float>> found;
        // The matches hold iterators into svg, so svg must stay alive and unchanged while groups
        // is in use.
        std::vector<std::smatch> groups;
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), ball); it != std::sregex_iterator(); ++it)
            groups.push_back(*it);
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const auto from = groups[g][0].second;
            // A ball's piece of the text ends where the next ball's group begins, or at the end of
            // the file for the last, so a ball never picks up its neighbour's colour.
            const auto to = g + 1 < groups.size() ? groups[g + 1][0].first : svg.cend();
            std::smatch c;
            // A ball whose colour is not among the five plain ones, or that has no such stop, is
            // left out here, as the entries with a negative colour are left out of the table
            // below.
            if (std::regex_search(from, to, c, main) && plain.count(c[1].str()))
                found.emplace_back(std::stof(groups[g][1].str()), std::stof(groups[g][2].str()));
        }
        std::vector<std::pair<float, float>> table;
        for (const PreviewBall& b : kPreviewBalls[m])
            if (b.colour >= 0) table.emplace_back(b.x, b.y);
        // The vectors are compared element by element with exact floats, so the table must keep
        // the drawing order as well as the positions.
        EXPECT_EQ(table, found) << "run tools/art/preview_balls.py after changing the picture";
        EXPECT_LE(kPreviewBalls[m].size(), kMostPreviewBalls);
    }
}

TEST(PreviewBalls, TheLevelsColoursAndNoOthers) {
    struct Case {
        int mode;
        std::vector<std::string> colours;
    };
    const Case cases[] = {
        {0, {"ball_violet", "ball_red"}},
        {0, {"ball_blue", "ball_red", "ball_green", "ball_yellow", "ball_violet"}},
        {1, {"ball_yellow", "ball_blue", "ball_green"}},
        {2, {"ball_red"}},
    };
    for (const auto& c : cases) {
        const auto sprites = PreTutorial::previewSprites(c.mode, c.colours);
        // There is one sprite for each table entry, those with a negative colour included.
        ASSERT_EQ(sprites.size(), kPreviewBalls[std::size_t(c.mode)].size());
        std::set<std::string> shown;
        for (const auto& s : sprites)
            if (s != "target_star") shown.insert(s);
        std::set<std::string> picturesColours;
        for (const PreviewBall& b : kPreviewBalls[std::size_t(c.mode)])
            if (b.colour >= 0) picturesColours.insert(std::to_string(b.colour));
        // The picture can show no more colours than it has itself, nor more than the level has.
        // With only ball_red given, every coloured ball is red and the count is 1.
        const std::size_t expected = std::min(c.colours.size(), picturesColours.size());
        EXPECT_EQ(shown.size(), expected) << "mode " << c.mode << " with " << c.colours.size() << " colours";
        for (const auto& s : shown) EXPECT_NE(std::find(c.colours.begin(), c.colours.end(), s), c.colours.end()) << s;
    }
    EXPECT_TRUE(PreTutorial::previewSprites(0, {}).empty()) << "no colours: the picture as drawn";
    EXPECT_TRUE(PreTutorial::previewSprites(7, {"ball_red"}).empty()) << "no such mode";
}
