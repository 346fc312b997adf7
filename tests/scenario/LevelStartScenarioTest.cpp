// Starting a level through the real program: the board the dump shows, and broken level files that
// stop the run with a plain message instead of half a board.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "support/ScenarioFixture.h"

namespace {

using namespace scenario;

// Each test runs the program on a level file and a short script, with a fresh temporary directory
// for every run, and judges it from outside by exit code, error text and the JSON lines that dump
// prints. Where a board is expected, the exit code and the number of JSON lines are asserted
// before the first line is indexed, so a failed run reports its error text instead of reading past
// an empty list.
TEST(LevelStartScenario, TheDumpShowsTheMapInItsCells) {
    TempDir dir;
    Rows rows(70);
    rows[0] = {1, 2, 0, 3, -1, 5, 0, 0, 4, 1, 2};
    rows[1] = {0, 4, 4, 0, 0, 0, 0, 0, 0, 0, 3};
    rows[2] = {5};
    rows[45] = {0, 0, 0, 2};
    const RunResult r = runLevel(dir, tileMapLevel({{"GM", "0"}, {"LMT", "31"}}, rows), "frames 3\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = jsonLines(r);
    ASSERT_EQ(lines.size(), 1u);
    const auto& field = lines[0].at("field");

    // Only values from 1 up are balls, so the zeros and the -1 in row 0 leave no entry, and row 45
    // gives just the cell (45, 3).
    std::map<std::pair<int, int>, std::string> expected;
    for (int row = 0; row < 70; ++row)
        for (std::size_t c = 0; c < rows[std::size_t(row)].size(); ++c)
            if (int v = rows[std::size_t(row)][c]; v >= 1)
                expected[{row, int(c)}] = std::string(BallColors::name(BallColor(v)));
    std::map<std::pair<int, int>, std::string> got;
    double x00 = 0, y00 = 0;
    // Places are measured from the ball in cell (0, 0), so the map must keep a ball there; without
    // one the origin would stay at 0, 0.
    for (const auto& ball : field)
        if (ball.at("row") == 0 && ball.at("col") == 0) {
            x00 = ball.at("x");
            y00 = ball.at("y");
        }
    // Odd rows sit 0.33 to the right: the ball in row 45, column 3 belongs 2.01 + 0.33 = 2.34
    // right of the origin and 26.1 below it.
    for (const auto& ball : field) {
        const int row = ball.at("row"), col = ball.at("col");
        // emplace refuses a key it already holds, so a second ball in a cell fails here instead of
        // vanishing in the map.
        EXPECT_TRUE(got.emplace(std::pair{row, col}, ball.at("color")).second) << "two balls in " << row << "," << col;
        // Rounded to 3 decimals in the dump.
        EXPECT_NEAR(double(ball.at("x")), x00 + 0.67 * col + (row % 2 ? 0.33 : 0), 0.003) << row << "," << col;
        EXPECT_NEAR(double(ball.at("y")), y00 - 0.58 * row, 0.003) << row << "," << col;
    }
    EXPECT_EQ(got, expected);
}

// Each broken file stops the run with exit code 1 and a message naming the file and the fault (not
// "level 1", the number the file stands in for).
TEST(LevelStartScenario, ABrokenLevelFileStopsTheRunWithItsReason) {
    // The cases below cut their faults into this text, so it must keep a gid of 2, a gid of 3 and
    // the value 30.
    const std::string good = tileMapLevel({{"GM", "0"}, {"LMT", "30"}}, {{1, 2, 3, 3}, {2, 2}});
    struct Case {
        std::string what, text, reason;
    };
    // 70 rows of 11 make 770 tiles, so 769 is one short. 2147483647 still fits a 32-bit int and
    // has to be refused for its size, while 99999999999 does not fit at all.
    const Case cases[] = {
        {"not XML", "GM=0 <map width=\"11\"", "not well-formed XML"},
        {"too few tiles", tileMapLevel({{"GM", "0"}}, {{1, 2}}, 769), "769 tiles"},
        {"no tiles", tileMapLevel({{"GM", "0"}}, {}, 0), "0 tiles"},
        {"gid not a number", replacedOnce(good, "gid=\"2\"", "gid=\"2.5\""), "\"2.5\""},
        {"gid too large for an int", replacedOnce(good, "gid=\"3\"", "gid=\"99999999999\""), "99999999999"},
        {"cell value outside the table", replacedOnce(good, "gid=\"3\"", "gid=\"13\""), "value 13"},
        {"property not a number", replacedOnce(good, "value=\"30\"", "value=\"thirty\""), "thirty"},
        {"more moves than can be shown", replacedOnce(good, "value=\"30\"", "value=\"2147483647\""),
         "LMT is 2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const RunResult r = runLevel(dir, c.text, "frames 5\ndump\n");
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("the level file \"" + (dir / "level.tmx").string() + "\""), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("level 1"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        // The run stops before the script prints a board.
        for (const auto& j : jsonLines(r)) EXPECT_TRUE(j.value("field", nlohmann::json::array()).empty()) << j.dump();
    }
}

TEST(LevelStartScenario, AMissingLevelFileIsNamed) {
    TempDir dir;
    writeFile(dir / "script.txt", "dump\n");
    // Nothing creates this path.
    const std::string missing = (dir / "no-such-level.tmx").string();
    const RunResult r = runHexpop(dir, {"--headless", "--profile", (dir / "profile").string(), "--level-file", missing,
                                        "--script", (dir / "script.txt").string()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.exitCode, -1) << "no crash";
    EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
}

TEST(LevelStartScenario, ARoundedLevelIsOfferedAtOnce) {
    TempDir dir;
    const RunResult r =
        runLevel(dir, tileMapLevel({{"GM", "1"}}, {{}, {}, {}, {}, {0, 0, 0, 0, 2, 7, 2}, {0, 0, 0, 0, 3, 3}}),
                 "frames 1\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = jsonLines(r);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].at("mode"), "Rounded");
    std::vector<std::string> states;
    for (const auto& ev : lines[0].at("events"))
        if (ev.at("type") == "state") states.push_back(ev.at("state"));
    // back() on an empty vector is undefined, so this has to stop the test first.
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), "PreTutorial");
    // Three balls in row 4 and two in row 5; the 7 counts as well.
    EXPECT_EQ(lines[0].at("field").size(), 5u);
}

} // namespace
