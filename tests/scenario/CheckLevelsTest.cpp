// The level checker on a folder of its own: a broken file is reported and the others are played.
#include <cmath>
#include <sstream>

#include "ScenarioFixture.h"
#include "host/LevelChecker.h"

namespace {

using scenario::Properties;

// Points the shared text asset root at a temporary folder for the length of one test, so the
// checker finds only the level files that the test writes under `Levels`.
class CheckLevelsTest : public scenario::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        // The old root has to be read before `setRoot` replaces it, or TearDown would restore the
        // temporary folder.
        oldRoot_ = hx::TextAssets::root();
        std::filesystem::create_directories(dir_ / "Levels");
        hx::TextAssets::setRoot(dir_.path());
    }
    void TearDown() override {
        // The root goes back before the base class tears down, the reverse of the order in SetUp.
        hx::TextAssets::setRoot(oldRoot_);
        LevelSceneTest::TearDown();
    }
    std::filesystem::path oldRoot_;
    scenario::TempDir dir_;
};

TEST_F(CheckLevelsTest, ReportsTheBrokenFileAndPlaysTheRestWithRepeatableSeeds) {
    Properties props = {{"GM", "0"}, {"LMT", "30"}, {"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}};
    const std::string good =
        scenario::tileMapLevel(props, {{3, 3, 1, 1, 3, 3, 1, 1, 3, 3, 1}, {1, 3, 3, 1, 1, 3, 3, 1, 1, 3}});
    scenario::writeFile(dir_ / "Levels/1.tmx", good);
    scenario::writeFile(dir_ / "Levels/2.tmx", "<map><properties>this is not a level");
    scenario::writeFile(dir_ / "Levels/3.tmx", good);
    hexpop::LevelChecker checker;
    // One seed played twice gives two columns for each figure, and these must match.
    checker.seeds = {7, 7};
    std::ostringstream out;
    // The broken file alone makes the exit code non-zero, since levels 1 and 3 are won with both
    // seeds.
    EXPECT_NE(checker.run(out), 0);
    const std::string text = out.str();
    std::istringstream lines(text);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    // A row begins with its level number right-aligned in five columns and then two spaces, so "1"
    // is looked up as four spaces, "1" and two spaces. The number may have at most five digits,
    // because the padding is an unsigned subtraction. The first matching row wins.
    auto rowOf = [&](const std::string& number) {
        for (const auto& r : rows)
            if (r.rfind(std::string(5 - number.size(), ' ') + number + "  ", 0) == 0) return r;
        // With no such row the result is empty, so the searches below fail and print the whole
        // output.
        return std::string();
    };
    EXPECT_NE(rowOf("2").find("BROKEN"), std::string::npos) << text;
    for (const std::string n : {"1", "3"}) {
        const std::string row = rowOf(n);
        EXPECT_NE(row.find("win win"), std::string::npos) << text;
        EXPECT_NE(row.find(" 2/2 "), std::string::npos) << text;
    }
    // The same seed twice: the same moves left and score, so the row repeats its figures.
    std::istringstream row1(rowOf("1"));
    std::vector<std::string> words;
    for (std::string w; row1 >> w;) words.push_back(w);
    // Stops the test before the indexes up to 8 below could run past the end of a short row.
    ASSERT_GE(words.size(), 9u) << rowOf("1");
    EXPECT_EQ(words[5], words[6]) << "moves left differ: " << rowOf("1");
    EXPECT_EQ(words[7], words[8]) << "scores differ: " << rowOf("1");
    // The level's moves and the median share of them left over, after the thresholds.
    ASSERT_GE(words.size(), 13u) << rowOf("1");
    EXPECT_EQ(words[11], "30") << rowOf("1");
    // Both plays leave the same number of moves, so the median is that number itself. With 7 moves
    // left of 30, for example, 23.33 rounds to "23%".
    EXPECT_EQ(words[12], std::to_string(int(std::lround(100.0 * std::stoi(words[5]) / 30))) + "%") << rowOf("1");
}

// A level the player cannot win in its one move fails the run against any floor above nothing; a level
// it wins passes even the floor of every seed.
TEST_F(CheckLevelsTest, ALevelBelowItsWinFloorFailsTheRun) {
    // LMT is left out here because the two copies differ in nothing else: one move against thirty.
    Properties props = {{"GM", "0"}, {"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}};
    Properties oneMove = props, plenty = props;
    oneMove.push_back({"LMT", "1"});
    plenty.push_back({"LMT", "30"});
    // The colours run from 1 to 5 and start over, so no two neighbours in a row match.
    const scenario::Rows mixedTop = {{1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1}, {2, 3, 4, 5, 1, 2, 3, 4, 5, 1}};
    scenario::writeFile(dir_ / "Levels/1.tmx", scenario::tileMapLevel(oneMove, mixedTop));
    scenario::writeFile(dir_ / "Levels/2.tmx",
                        scenario::tileMapLevel(plenty, {{3, 3, 1, 1, 3, 3, 1, 1, 3, 3, 1}, {1, 3, 3, 1, 1, 3, 3, 1}}));
    struct Case {
        std::string range;
        int floor, exitCode;
        bool below;
    };
    // Level 1 wins none of its seeds: 0 % is below a floor of 50 but not below a floor of 0. Level
    // 2 meets even 100. The range 1-2 still fails at 80, as level 1 is in it.
    for (const Case& c :
         {Case{"1", 50, 1, true}, Case{"1", 0, 0, false}, Case{"2", 100, 0, false}, Case{"1-2", 80, 1, true}}) {
        SCOPED_TRACE(c.range + " at " + std::to_string(c.floor) + " %");
        hexpop::LevelChecker checker;
        std::string error;
        ASSERT_TRUE(checker.parseRange(c.range, &error)) << error;
        ASSERT_TRUE(checker.parseWinFloor(std::to_string(c.floor), &error)) << error;
        // With a single seed a level's share of wins can only be 0 or 100 %.
        checker.seeds = {3};
        std::ostringstream out;
        EXPECT_EQ(checker.run(out), c.exitCode) << out.str();
        EXPECT_EQ(out.str().find("BELOW") != std::string::npos, c.below) << out.str();
        EXPECT_EQ(out.str().find("won by fewer than") != std::string::npos, c.below) << out.str();
    }
}

TEST_F(CheckLevelsTest, SeedCountAndWinFloorTextAreChecked) {
    hexpop::LevelChecker checker;
    std::string error;
    EXPECT_TRUE(checker.parseSeedCount("5", &error));
    // A count becomes the seeds from 1 up to that count, so the same text gives the same games on
    // each run.
    EXPECT_EQ(checker.seeds, (std::vector<std::uint64_t>{1, 2, 3, 4, 5}));
    // Zero, a negative number, a word, nothing, a count that is too large and a fraction. "3.5"
    // shows that leading digits are not enough: the whole text has to be a number.
    for (const char* bad : {"0", "-2", "x", "", "1001", "3.5"}) {
        // Cleared on each pass, so that the message check cannot succeed on the text left by the
        // value before.
        error.clear();
        EXPECT_FALSE(checker.parseSeedCount(bad, &error)) << bad;
        EXPECT_NE(error.find("seeds"), std::string::npos) << error;
    }
    EXPECT_EQ(checker.seeds.size(), 5u) << "a refused count keeps the seeds";
    // Both ends of the percentage are allowed; 101 and -1 below lie just outside them, and "80%"
    // fails for its trailing sign.
    EXPECT_TRUE(checker.parseWinFloor("0", &error));
    EXPECT_EQ(checker.winFloor, 0);
    EXPECT_TRUE(checker.parseWinFloor("100", &error));
    EXPECT_EQ(checker.winFloor, 100);
    for (const char* bad : {"101", "-1", "80%", ""}) EXPECT_FALSE(checker.parseWinFloor(bad, &error)) << bad;
}

TEST_F(CheckLevelsTest, RangeTextIsCheckedAndAnEmptyRangeFails) {
    hexpop::LevelChecker checker;
    std::string error;
    EXPECT_TRUE(checker.parseRange("3-7", &error));
    EXPECT_EQ(checker.first, 3);
    EXPECT_EQ(checker.last, 7);
    // A range that runs backwards, a word, level 0, and ranges with one end or both missing.
    for (const char* bad : {"7-3", "x", "0", "3-", "-3", ""}) EXPECT_FALSE(checker.parseRange(bad, &error)) << bad;
    // A single number is a range of one level. The temporary folder holds no level 40, so the run
    // returns 1 instead of passing with nothing checked.
    EXPECT_TRUE(checker.parseRange("40", &error));
    std::ostringstream out;
    EXPECT_EQ(checker.run(out), 1);
    EXPECT_NE(out.str().find("no level files"), std::string::npos);
}

} // namespace

// What a designer is warned about, one case per rule a level should keep; a level that keeps them
// all gets no warning.
TEST(LevelDesignWarnings, EachRuleALevelShouldKeepIsNamed) {
    const Properties stars = {{"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}, {"LMT", "30"}};
    // Takes the properties by value, so the shared `stars` stays as it is for the next case.
    auto with = [&](Properties p, std::initializer_list<std::pair<std::string, std::string>> more) {
        for (const auto& m : more) p.push_back(m);
        return p;
    };
    const std::vector<int> full = {3, 3, 1, 1, 3, 3, 1, 1, 3, 3, 1};
    struct Case {
        const char* what;
        Properties props;
        scenario::Rows rows;
        std::string says; // empty: no warning at all
    };
    // Each row of cells is built to break the rule named beside it. The hanging ball, for
    // instance, is the 4 in the fourth row, with two empty rows between it and the full ones
    // above.
    const Case cases[] = {
        {"a level that keeps every rule", with(stars, {{"GM", "0"}}), {full, {1, 3, 3, 1}}, ""},
        {"a round level that keeps every rule",
         with(stars, {{"GM", "1"}}),
         {{}, {}, {}, {0, 0, 0, 0, 3, 7, 3}, {0, 0, 0, 0, 1, 1}},
         ""},
        {"no star thresholds", {{"GM", "0"}, {"LMT", "30"}}, {full}, "STAR1/2/3 are 0/0/0"},
        {"thresholds out of order",
         {{"GM", "0"}, {"LMT", "30"}, {"STAR1", "300"}, {"STAR2", "200"}, {"STAR3", "100"}},
         {full},
         "do not rise"},
        {"six empty top cells", with(stars, {{"GM", "0"}}), {{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}}, "row 0 has 6 empty"},
        {"too few top cells to win",
         with(stars, {{"GM", "0"}}),
         {{-1, -1, -1, -1, -1, -1, 1, 1, 1, 1, 1}},
         "cannot be won"},
        {"a round level without its centre ball", with(stars, {{"GM", "1"}}), {{}, {}, {3, 3, 3}}, "the first shot"},
        {"a round level with two centre balls", with(stars, {{"GM", "1"}}), {{}, {}, {7, 3, 7}}, "but it has 2"},
        {"a ball hanging from nothing", with(stars, {{"GM", "0"}}), {full, {}, {}, {0, 0, 4}}, "1 ball(s) hang"},
        {"a centre ball in a vertical level", with(stars, {{"GM", "0"}}), {full, {7}}, "centre ball(s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The parser fills static level data and `DesignWarnings` reads it back, so each case
        // starts from cleared values.
        LevelData::ResetStatics();
        ASSERT_TRUE(LevelData::ProcessGameDataFromXML(scenario::tileMapLevel(c.props, c.rows)))
            << LevelData::lastError();
        const std::vector<std::string> warnings = LevelData::DesignWarnings();
        if (c.says.empty()) {
            // The message is built only when the expectation fails, and then the list has a first
            // entry to show.
            EXPECT_TRUE(warnings.empty()) << warnings.front();
            continue;
        }
        // A level may break several rules at once, so the expected text may stand in any of its
        // warnings, and extra warnings do not fail the case.
        std::string all;
        for (const auto& w : warnings) all += w + "\n";
        EXPECT_NE(all.find(c.says), std::string::npos) << all;
    }
    // There is no fixture here to clear the static data, so the last case would otherwise stay
    // loaded for later tests.
    LevelData::ResetStatics();
}

// Warnings are printed under the level's row and leave the exit code alone: the level is played.
TEST_F(CheckLevelsTest, DesignWarningsArePrintedAndTheLevelIsStillPlayed) {
    const std::string unordered =
        scenario::tileMapLevel({{"GM", "0"}, {"LMT", "30"}, {"STAR1", "300"}, {"STAR2", "200"}, {"STAR3", "100"}},
                               {{3, 3, 1, 1, 3, 3, 1, 1, 3, 3, 1}, {1, 3, 3, 1, 1, 3, 3, 1, 1, 3}});
    scenario::writeFile(dir_ / "Levels/1.tmx", unordered);
    hexpop::LevelChecker checker;
    checker.seeds = {7};
    std::ostringstream out;
    EXPECT_EQ(checker.run(out), 0) << out.str();
    // The warning line starts with the level number in the same five columns as the result row,
    // and quotes the three thresholds as the file gives them.
    EXPECT_NE(out.str().find("    1  design warning: the star thresholds 300/200/100 do not rise"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("1 design warning (the levels are played)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("1/1"), std::string::npos) << out.str();
}
