// The level checker on a folder of its own: a broken file is reported and the others are played.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "host/LevelChecker.h"
#include "support/ScenarioFixture.h"

namespace {

using scenario::Properties;

// The asset root is one value for the whole process, so the fixture saves it and points it at a
// folder of its own. A test then decides exactly which level files exist by writing them under
// dir_ / "Levels".
class CheckLevelsTest : public scenario::LevelSceneTest {
protected:
    // The base set-up runs before the root is read, so the root put back later is the one the base
    // left in place.
    void SetUp() override {
        LevelSceneTest::SetUp();
        oldRoot_ = hx::TextAssets::root();
        std::filesystem::create_directories(dir_ / "Levels");
        hx::TextAssets::setRoot(dir_.path());
    }
    // The root is put back while dir_ still exists, as members are destroyed after TearDown. The
    // base tear-down therefore runs with the old root again.
    void TearDown() override {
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
    // The tags are never closed, so this is not well-formed XML and the level cannot be loaded,
    // let alone played.
    scenario::writeFile(dir_ / "Levels/2.tmx", "<map><properties>this is not a level");
    scenario::writeFile(dir_ / "Levels/3.tmx", good);
    hexpop::LevelChecker checker;
    // One seed given twice makes two plays that must match in full, which turns a stray source of
    // chance into a difference between neighbouring columns below.
    checker.seeds = {7, 7};
    std::ostringstream out;
    // Levels 1 and 3 are won with both seeds, so the broken file alone has to make the exit code
    // non-zero.
    EXPECT_NE(checker.run(out), 0);
    const std::string text = out.str();
    std::istringstream lines(text);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    // Finds a table row by its level number, right-aligned to five characters and followed by two
    // blanks: "2" is looked for as "    2  ". rfind with position 0 matches at the start of the
    // line and nowhere else. An unknown number gives an empty string, on which the checks below
    // fail.
    auto rowOf = [&](const std::string& number) {
        for (const auto& r : rows)
            if (r.rfind(std::string(5 - number.size(), ' ') + number + "  ", 0) == 0) return r;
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
    // With two seeds the words are: 0 the level, 1 its mode, 2 and 3 the results, 4 the wins, 5
    // and 6 the moves left, 7 and 8 the scores. Another number of seeds shifts all that follows
    // the results.
    std::vector<std::string> words;
    for (std::string w; row1 >> w;) words.push_back(w);
    ASSERT_GE(words.size(), 9u) << rowOf("1");
    EXPECT_EQ(words[5], words[6]) << "moves left differ: " << rowOf("1");
    EXPECT_EQ(words[7], words[8]) << "scores differ: " << rowOf("1");
    // The level's moves and the median share of them left over, after the thresholds.
    ASSERT_GE(words.size(), 13u) << rowOf("1");
    EXPECT_EQ(words[11], "30") << rowOf("1");
    // Both seeds left the same number of moves, so that number is also their median. With 17 of 30
    // left, 56.67 is rounded to "57%".
    EXPECT_EQ(words[12], std::to_string(int(std::lround(100.0 * std::stoi(words[5]) / 30))) + "%") << rowOf("1");
}

// A level the player cannot win in its one move fails the run against any floor above nothing; a level
// it wins passes even the floor of every seed.
TEST_F(CheckLevelsTest, ALevelBelowItsWinFloorFailsTheRun) {
    // LMT is left out here because the two levels differ in it; each copy adds its own.
    Properties props = {{"GM", "0"}, {"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}};
    Properties oneMove = props, plenty = props;
    oneMove.push_back({"LMT", "1"});
    plenty.push_back({"LMT", "30"});
    // The top row is full and no two neighbours in it share a colour, so a single shot cannot
    // clear enough of it to win.
    const scenario::Rows mixedTop = {{1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1}, {2, 3, 4, 5, 1, 2, 3, 4, 5, 1}};
    scenario::writeFile(dir_ / "Levels/1.tmx", scenario::tileMapLevel(oneMove, mixedTop));
    scenario::writeFile(dir_ / "Levels/2.tmx",
                        scenario::tileMapLevel(plenty, {{3, 3, 1, 1, 3, 3, 1, 1, 3, 3, 1}, {1, 3, 3, 1, 1, 3, 3, 1}}));
    // range and floor are handed over as text, the way parseRange and parseWinFloor take them.
    // below says whether the output must name a level under the floor, both in its row and in the
    // closing line.
    struct Case {
        std::string range;
        int floor, exitCode;
        bool below;
    };
    // With one seed a level is won by either 0 % or 100 %. Level 1 at 0 % fails a floor of 50 but
    // meets a floor of 0, level 2 meets 100 exactly, and in "1-2" level 1 is enough to fail the
    // whole run.
    for (const Case& c :
         {Case{"1", 50, 1, true}, Case{"1", 0, 0, false}, Case{"2", 100, 0, false}, Case{"1-2", 80, 1, true}}) {
        SCOPED_TRACE(c.range + " at " + std::to_string(c.floor) + " %");
        // A new checker for each case keeps the range and floor of the case before from carrying
        // over.
        hexpop::LevelChecker checker;
        std::string error;
        ASSERT_TRUE(checker.parseRange(c.range, &error)) << error;
        ASSERT_TRUE(checker.parseWinFloor(std::to_string(c.floor), &error)) << error;
        checker.seeds = {3};
        std::ostringstream out;
        EXPECT_EQ(checker.run(out), c.exitCode) << out.str();
        EXPECT_EQ(out.str().find("BELOW") != std::string::npos, c.below) << out.str();
        EXPECT_EQ(out.str().find("won by fewer than") != std::string::npos, c.below) << out.str();
    }
}

// A seed count is turned into the seeds 1 to that count, so "5" gives 1, 2, 3, 4, 5. Zero,
// negatives, fractions, other text and 1001 are refused.
TEST_F(CheckLevelsTest, SeedCountAndWinFloorTextAreChecked) {
    hexpop::LevelChecker checker;
    std::string error;
    EXPECT_TRUE(checker.parseSeedCount("5", &error));
    EXPECT_EQ(checker.seeds, (std::vector<std::uint64_t>{1, 2, 3, 4, 5}));
    for (const char* bad : {"0", "-2", "x", "", "1001", "3.5"}) {
        // Emptied before each text, so that a message left by the previous one cannot satisfy the
        // search for "seeds".
        error.clear();
        EXPECT_FALSE(checker.parseSeedCount(bad, &error)) << bad;
        EXPECT_NE(error.find("seeds"), std::string::npos) << error;
    }
    EXPECT_EQ(checker.seeds.size(), 5u) << "a refused count keeps the seeds";
    // Both ends of the percentage are allowed: 0 lets a level pass without a win, 100 asks for a
    // win with each seed.
    EXPECT_TRUE(checker.parseWinFloor("0", &error));
    EXPECT_EQ(checker.winFloor, 0);
    EXPECT_TRUE(checker.parseWinFloor("100", &error));
    EXPECT_EQ(checker.winFloor, 100);
    // The floor is a bare number, so "80%" is refused for its sign just as 101 is for its size.
    for (const char* bad : {"101", "-1", "80%", ""}) EXPECT_FALSE(checker.parseWinFloor(bad, &error)) << bad;
}

// A range is one number or two in rising order, both ends included. Half-open forms such as "3-"
// and "-3" are refused, and so is level 0.
TEST_F(CheckLevelsTest, RangeTextIsCheckedAndAnEmptyRangeFails) {
    hexpop::LevelChecker checker;
    std::string error;
    EXPECT_TRUE(checker.parseRange("3-7", &error));
    EXPECT_EQ(checker.first, 3);
    EXPECT_EQ(checker.last, 7);
    for (const char* bad : {"7-3", "x", "0", "3-", "-3", ""}) EXPECT_FALSE(checker.parseRange(bad, &error)) << bad;
    // A lone number is a valid range, but the folder holds no level files. The run must answer
    // with 1, or a mistyped range would look like a run in which everything passed.
    EXPECT_TRUE(checker.parseRange("40", &error));
    std::ostringstream out;
    EXPECT_EQ(checker.run(out), 1);
    EXPECT_NE(out.str().find("no level files"), std::string::npos);
}

// Levels checked side by side, each in a process of its own, give the table of one after another,
// in level order, with the same exit code.
TEST_F(CheckLevelsTest, ChecksInProcessesPrintTheTableOfOneAfterAnother) {
    Properties props = {{"GM", "0"}, {"LMT", "30"}, {"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}};
    scenario::writeFile(dir_ / "Levels/1.tmx",
                        scenario::tileMapLevel(props, {{3, 3, 1, 1, 3, 3, 1, 1, 3, 3, 1}, {1, 3, 3, 1, 1, 3, 3, 1}}));
    scenario::writeFile(dir_ / "Levels/2.tmx", "<map><properties>this is not a level");
    Properties animals = props;
    // The properties are replaced by position: index 0 is GM here and index 1, further down, is
    // LMT. Reordering props above would change the wrong value.
    animals[0] = {"GM", "2"};
    scenario::writeFile(dir_ / "Levels/3.tmx",
                        scenario::tileMapLevel(animals, {{1, 1, 3, 3, 1, 1, 3, 3, 1, 1, 3}, {3, 1, 1, 3, 3, 1, 1, 3}}));
    Properties fewer = props;
    fewer[1] = {"LMT", "20"};
    scenario::writeFile(dir_ / "Levels/4.tmx",
                        scenario::tileMapLevel(fewer, {{3, 3, 1, 1, 3, 3, 1, 1, 3, 3, 1}, {1, 3, 3, 1, 1, 3, 3, 1}}));
    // Index 0 holds the run with one job and index 1 the run with three; the expression jobs > 1
    // picks between them.
    std::string texts[2];
    int codes[2];
    // Four levels on three jobs means that one has to wait for a free place, so levels may well
    // finish in another order than they are printed in.
    for (int jobs : {1, 3}) {
        hexpop::LevelChecker checker;
        checker.seeds = {1, 2};
        checker.jobs = jobs;
        std::ostringstream out;
        codes[jobs > 1] = checker.run(out);
        texts[jobs > 1] = out.str();
    }
    EXPECT_EQ(codes[0], 1) << texts[0]; // the broken file
    EXPECT_EQ(codes[1], codes[0]);
    EXPECT_EQ(texts[1], texts[0]);
    for (const char* row : {"    1  Vertical", "    2  BROKEN", "    3  Animals", "    4  Vertical"})
        EXPECT_NE(texts[1].find(row), std::string::npos) << row << "\n" << texts[1];
    // Finding the rows does not show their order, so the positions of two neighbouring levels are
    // compared as well.
    EXPECT_LT(texts[1].find("    3  Animals"), texts[1].find("    4  Vertical"));
}

// The default seeds are compared in full, not just counted, since other seeds would give other win
// shares for the same level.
TEST_F(CheckLevelsTest, ByDefaultEveryLevelIsPlayedWithTheTwentySeedsItIsTunedOn) {
    hexpop::LevelChecker checker;
    std::vector<std::uint64_t> twenty;
    for (std::uint64_t i = 1; i <= 20; ++i) twenty.push_back(i);
    EXPECT_EQ(checker.seeds, twenty);
    std::string error;
    EXPECT_TRUE(checker.parseJobs("4", &error));
    EXPECT_EQ(checker.jobs, 4);
    // A refused text must leave the 4 set above as it is, which the next check confirms.
    for (const char* bad : {"0", "x", "", "257", "-1"}) EXPECT_FALSE(checker.parseJobs(bad, &error)) << bad;
    EXPECT_EQ(checker.jobs, 4);
    // The result has to be usable as a number of jobs, and parseJobs refuses 0.
    EXPECT_GE(hexpop::LevelChecker::everyCore(), 1);
}

// A designer's file from anywhere is checked alone, under the level number it is given, with what the
// run suggests for its moves and its stars; the levels of the folder are not played.
TEST_F(CheckLevelsTest, ALevelFileOfItsOwnIsCheckedWithSuggestedMovesAndStars) {
    // These two levels are sound and would be played in an ordinary run, so their absence from the
    // output shows that levelFile replaces the folder.
    Properties folderProps = {{"GM", "0"}, {"LMT", "30"}, {"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}};
    scenario::writeFile(dir_ / "Levels/1.tmx",
                        scenario::tileMapLevel(folderProps, {{3, 3, 1, 1, 3, 3, 1, 1, 3, 3, 1}}));
    scenario::writeFile(dir_ / "Levels/2.tmx",
                        scenario::tileMapLevel(folderProps, {{1, 1, 3, 3, 1, 1, 3, 3, 1, 1, 3}}));
    // A second folder outside the asset root, so the file can be found by its own path and not as
    // a level asset.
    scenario::TempDir elsewhere;
    const auto file = elsewhere.path() / "my.tmx";
    // No star thresholds: warned about, and suggested from the run.
    scenario::writeFile(file, scenario::tileMapLevel({{"GM", "0"}, {"LMT", "44"}}, {{3, 3, 1, 1, 3, 3, 1, 1, 3, 3, 1},
                                                                                    {1, 3, 3, 1, 1, 3, 3, 1, 1, 3}}));
    hexpop::LevelChecker checker;
    checker.seeds = {1, 2, 3, 4, 5};
    checker.levelFile = file.string();
    checker.fileLevel = 7;
    checker.jobs = 4;
    std::ostringstream out;
    // The star thresholds are absent, which is warned about below, yet the exit code stays 0
    // because a warning does not fail a run.
    EXPECT_EQ(checker.run(out), 0) << out.str();
    const std::string text = out.str();
    EXPECT_NE(text.find(file.string() + ", checked as level 7"), std::string::npos) << text;
    // The line break in front ties the match to the start of a line, where a level's row begins.
    EXPECT_EQ(text.find("\n    1  "), std::string::npos) << "the folder's levels are not played\n" << text;
    EXPECT_EQ(text.find("\n    2  "), std::string::npos) << text;
    EXPECT_NE(text.find("    7  design warning: the star thresholds STAR1/2/3 are 0/0/0"), std::string::npos) << text;

    // The row: five wins, the moves left of each seed, their scores.
    std::istringstream lines(text);
    std::vector<std::string> row;
    std::string suggestedMoves, suggestedStars;
    for (std::string line; std::getline(lines, line);) {
        // The level's row, its warning and its suggestions all begin with the same number, so the
        // text after it tells them apart. 22 and 28 are the lengths of the two prefixes, which
        // leaves just the suggested values.
        if (line.rfind("    7  Vertical", 0) == 0) {
            std::istringstream words(line);
            for (std::string w; words >> w;) row.push_back(w);
        }
        if (line.rfind("    7  suggested LMT: ", 0) == 0) suggestedMoves = line.substr(22);
        if (line.rfind("    7  suggested STAR1/2/3: ", 0) == 0) suggestedStars = line.substr(28);
    }
    // With five seeds the words are: 0 the level, 1 its mode, 2 to 6 the results, 7 the wins, 8 to
    // 12 the moves left, 13 to 17 the scores. The file's moves stand last but one.
    ASSERT_GE(row.size(), 22u) << text;
    ASSERT_EQ(row[7], "5/5") << text;
    EXPECT_EQ(row[row.size() - 2], "44") << "played with the file's own moves";
    std::vector<int> used, scores;
    for (int i = 0; i < 5; ++i) {
        used.push_back(44 - std::stoi(row[8 + std::size_t(i)]));
        scores.push_back(std::stoi(row[13 + std::size_t(i)]));
    }
    // Moves: enough for the floor's 4 of 5 seeds, and never fewer than 10.
    std::sort(used.begin(), used.end());
    ASSERT_FALSE(suggestedMoves.empty()) << text;
    EXPECT_EQ(std::stoi(suggestedMoves), std::max(used[3], 10)) << text;
    // Stars: in tens, rising, the first below every winning score.
    ASSERT_FALSE(suggestedStars.empty()) << text;
    int s1 = 0, s2 = 0, s3 = 0;
    // sscanf returns how many numbers it stored, so 3 means that the whole "a/b/c" form was there.
    ASSERT_EQ(std::sscanf(suggestedStars.c_str(), "%d/%d/%d", &s1, &s2, &s3), 3) << suggestedStars;
    EXPECT_LT(s1, s2);
    EXPECT_LT(s2, s3);
    EXPECT_EQ(s1 % 10 + s2 % 10 + s3 % 10, 0);
    EXPECT_LE(s1, *std::min_element(scores.begin(), scores.end()));
    // The top threshold may pass the best score by up to ten, which leaves room for going up to a
    // multiple of ten: a best score of 234 allows 240.
    EXPECT_LE(s3, *std::max_element(scores.begin(), scores.end()) + 10);
}

// A path that names no file must end the run with 1 and a message, not with an empty table that
// looks like success.
TEST_F(CheckLevelsTest, ALevelFileThatCannotBeReadIsNotChecked) {
    hexpop::LevelChecker checker;
    checker.seeds = {1};
    checker.levelFile = (dir_ / "no such file.tmx").string();
    std::ostringstream out;
    EXPECT_EQ(checker.run(out), 1);
    EXPECT_NE(out.str().find("the level file is not checked"), std::string::npos) << out.str();
}

// A level the player cannot win often enough with the file's moves gets no suggestion for them.
TEST_F(CheckLevelsTest, NoMovesAreSuggestedFromTooFewWins) {
    scenario::TempDir elsewhere;
    const auto file = elsewhere.path() / "hard.tmx";
    scenario::writeFile(
        file, scenario::tileMapLevel({{"GM", "0"}, {"LMT", "1"}, {"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}},
                                     {{1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1}, {2, 3, 4, 5, 1, 2, 3, 4, 5, 1}}));
    hexpop::LevelChecker checker;
    // Both seeds lose with the single move, so no count of used moves from a win exists to base a
    // suggestion on.
    checker.seeds = {1, 2};
    checker.levelFile = file.string();
    std::ostringstream out;
    EXPECT_EQ(checker.run(out), 1) << out.str();
    EXPECT_NE(out.str().find("    1  suggested LMT: none from this run: 0 of 2 seeds won with 1 moves"),
              std::string::npos)
        << out.str();
    // The test sets no floor, so the 80 % in this line is the checker's default.
    EXPECT_NE(out.str().find("won by fewer than 80 % of the 2 seeds played"), std::string::npos) << out.str();
}

} // namespace

// What a designer is warned about, one case per rule a level should keep; a level that keeps them
// all gets no warning.
TEST(LevelDesignWarnings, EachRuleALevelShouldKeepIsNamed) {
    // Holds what every mode needs but not GM, so that each case adds its mode by itself.
    const Properties stars = {{"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}, {"LMT", "30"}};
    // p is taken by value, so the additions go into a copy and stars stays the same for the next
    // case.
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
    // The cases turn on cell values in row 0. Six zeros are six empty cells, while six cells of -1
    // are not empty but leave five places, too few for a win. The hanging ball, a 4 in row 3, has
    // two empty rows above it.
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
        // A level keeps values that its text omits, so without a reset the case with no star
        // thresholds would inherit those of the case before and get no warning.
        LevelData::ResetStatics();
        ASSERT_TRUE(LevelData::ProcessGameDataFromXML(scenario::tileMapLevel(c.props, c.rows)))
            << LevelData::lastError();
        const std::vector<std::string> warnings = LevelData::DesignWarnings();
        if (c.says.empty()) {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
            continue;
        }
        // Joined, because a case names the one warning it must cause and may cause others too.
        std::string all;
        for (const auto& w : warnings) all += w + "\n";
        EXPECT_NE(all.find(c.says), std::string::npos) << all;
    }
    // The level data is static, and this test has no fixture to clear it for the tests that
    // follow.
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
    // The thresholds are wrong but the level is still won, and the win alone decides the exit
    // code.
    EXPECT_EQ(checker.run(out), 0) << out.str();
    EXPECT_NE(out.str().find("    1  design warning: the star thresholds 300/200/100 do not rise"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("1 design warning (the levels are played)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("1/1"), std::string::npos) << out.str();
}
