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
