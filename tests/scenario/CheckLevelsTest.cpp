// The level checker on a folder of its own: a broken file is reported and the others are played.
#include <sstream>

#include "ScenarioFixture.h"
#include "host/LevelChecker.h"

namespace {

using scenario::Properties;

class CheckLevelsTest : public scenario::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        oldRoot_ = hx::TextAssets::root();
        std::filesystem::create_directories(dir_ / "Levels");
        hx::TextAssets::setRoot(dir_.path());
    }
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
    scenario::writeFile(dir_ / "Levels/2.tmx", "<map><properties>this is not a level");
    scenario::writeFile(dir_ / "Levels/3.tmx", good);
    hexpop::LevelChecker checker;
    checker.seeds = {7, 7};
    std::ostringstream out;
    EXPECT_NE(checker.run(out), 0);
    const std::string text = out.str();
    std::istringstream lines(text);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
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
    std::vector<std::string> words;
    for (std::string w; row1 >> w;) words.push_back(w);
    ASSERT_GE(words.size(), 9u) << rowOf("1");
    EXPECT_EQ(words[5], words[6]) << "moves left differ: " << rowOf("1");
    EXPECT_EQ(words[7], words[8]) << "scores differ: " << rowOf("1");
}

TEST_F(CheckLevelsTest, RangeTextIsCheckedAndAnEmptyRangeFails) {
    hexpop::LevelChecker checker;
    std::string error;
    EXPECT_TRUE(checker.parseRange("3-7", &error));
    EXPECT_EQ(checker.first, 3);
    EXPECT_EQ(checker.last, 7);
    for (const char* bad : {"7-3", "x", "0", "3-", "-3", ""}) EXPECT_FALSE(checker.parseRange(bad, &error)) << bad;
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
        LevelData::ResetStatics();
        ASSERT_TRUE(LevelData::ProcessGameDataFromXML(scenario::tileMapLevel(c.props, c.rows)))
            << LevelData::lastError();
        const std::vector<std::string> warnings = LevelData::DesignWarnings();
        if (c.says.empty()) {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
            continue;
        }
        std::string all;
        for (const auto& w : warnings) all += w + "\n";
        EXPECT_NE(all.find(c.says), std::string::npos) << all;
    }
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
    EXPECT_NE(out.str().find("    1  design warning: the star thresholds 300/200/100 do not rise"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("1 design warning (the levels are played)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("1/1"), std::string::npos) << out.str();
}
