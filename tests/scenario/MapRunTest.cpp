#include <filesystem>
#include <gtest/gtest.h>

#include "support/ScenarioFixture.h"

namespace {

using scenario::jsonLines;
using scenario::runHexpop;
using scenario::TempDir;
using scenario::writeFile;

// Options common to all runs here, with the test's own appended. The script name is fixed, so
// script.txt must be written before the launch, and a later run in the same directory needs it
// rewritten.
std::vector<std::string> args(const TempDir& dir, std::vector<std::string> extra) {
    std::vector<std::string> a = {"--headless", "--profile", (dir / "profile").string(), "--script",
                                  (dir / "script.txt").string()};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

// The game from its first screen: the consent panel, the title, the map with the banner, a level picked.
// A fresh profile has won nothing, so no interstitial comes on the way.
TEST(MapRunTest, AFreshProfileStartsOnTheConsentPanelAndReachesTheMap) {
    TempDir dir;
    writeFile(dir / "script.txt", "frames 5\ndump\ntap Accept\nseconds 3\ntap PlayMain\nseconds 1\n"
                                  "frames 2\nmaplevel 1\ndump\n");
    auto r = runHexpop(dir, args(dir, {}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto dumps = jsonLines(r);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["scene"], "start");
    bool consentShown = false;
    for (const auto& ev : dumps[0]["events"])
        consentShown = consentShown || (ev["type"] == "shown" && ev.dump().find("ConcentPanel") != std::string::npos);
    EXPECT_TRUE(consentShown) << dumps[0]["events"].dump();
    const auto& d = dumps[1];
    EXPECT_EQ(d["scene"], "map");
    std::size_t shipped = 0; // the map shows every level file there is
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(HEXPOP_DATA_DIR) / "Levels"))
        shipped += entry.path().extension() == ".tmx";
    EXPECT_EQ(d["map"]["levels"].size(), shipped);
    EXPECT_GE(shipped, 100u);
    EXPECT_EQ(d["map"]["last_open"], 1);
    EXPECT_EQ(d["map"]["marker"], 1);
    EXPECT_EQ(d["life_timer"]["text"], "FULL");
    EXPECT_EQ(d["ads"]["banner_shown"], true);
    EXPECT_EQ(d["ads"]["interstitials_shown"], 0) << "nothing before the first won level";
    bool picked = false;
    for (const auto& ev : d["events"]) picked = picked || (ev["type"] == "level_selected" && ev["level"] == 1);
    EXPECT_TRUE(picked) << d["events"].dump();
}

TEST(MapRunTest, TheMapOpensDirectlyAndWithoutAdsShowsNone) {
    TempDir dir;
    writeFile(dir / "script.txt", "frames 5\nwheel 3\nseconds 2\ndump\n");
    auto r = runHexpop(dir, args(dir, {"--scene", "map", "--no-ads"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto dumps = jsonLines(r);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["scene"], "map");
    EXPECT_GT(dumps[0]["map"]["scroll"].get<double>(), 3.0) << "three wheel steps scroll the map up";
    EXPECT_FALSE(dumps[0].contains("ads")) << "no advertising object outside the start scene";

    // From the start, --no-ads keeps the banner away even after consent.
    writeFile(dir / "script.txt", "frames 5\ntap Accept\nseconds 3\ndump\n");
    // Same directory, so this run starts on the profile the map run used. With no --scene it
    // begins at the start scene, where the ads entry must exist: a missing key would read as null,
    // which is not equal to false.
    r = runHexpop(dir, args(dir, {"--no-ads"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    dumps = jsonLines(r);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["ads"]["banner_shown"], false);
    EXPECT_EQ(dumps[0]["ads"]["interstitial_loaded"], false);
}

// The run must end with a failure and name the scene it was given, not fall back to another one.
TEST(MapRunTest, AnUnknownSceneIsRefused) {
    TempDir dir;
    writeFile(dir / "script.txt", "dump\n");
    auto r = runHexpop(dir, args(dir, {"--scene", "menu"}));
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("menu"), std::string::npos) << r.err;
}

} // namespace

namespace {

// A data folder of our own: the shipped art and fonts, and the level files asked for.
std::filesystem::path dataWithLevels(const TempDir& dir, const std::vector<int>& levels) {
    const std::filesystem::path shipped(HEXPOP_DATA_DIR), data = dir / "data";
    std::filesystem::create_directories(data / "Levels");
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
        if (entry.path().filename() != "Levels")
            std::filesystem::create_symlink(entry.path(), data / entry.path().filename());
    for (int n : levels)
        std::filesystem::copy_file(shipped / "Levels" / (std::to_string(n) + ".tmx"),
                                   data / "Levels" / (std::to_string(n) + ".tmx"));
    return data;
}

// A missing level file once made a blank map (none at all), a map without levels (no 1.tmx) or a
// map that stopped before the gap; the map now keeps every level up to the highest file, and says
// on screen which are missing.
TEST(MapRunTest, TheMapSaysWhichLevelFilesAreMissingAndShowsTheRest) {
    struct Case {
        const char* what;
        std::vector<int> files;
        std::size_t levels;
        const char* notice; // empty: no notice
    };
    const Case cases[] = {
        {"every file", {1, 2, 3, 4}, 4, ""},
        {"no file at all", {}, 0, "No level files were found"},
        {"no first level", {2, 3}, 3, "Level 1 cannot be read"},
        {"a gap", {1, 2, 4, 6}, 6, "Levels 3, 5 cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto data = dataWithLevels(dir, c.files);
        writeFile(dir / "script.txt", "frames 5\ndump\n");
        auto r = runHexpop(dir, args(dir, {"--scene", "map", "--no-ads", "--data", data.string()}));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto dumps = jsonLines(r);
        ASSERT_EQ(dumps.size(), 1u);
        const auto& map = dumps[0]["map"];
        EXPECT_EQ(map["levels"].size(), c.levels);
        if (*c.notice == 0) {
            EXPECT_FALSE(map.contains("notice")) << map["notice"];
        } else {
            ASSERT_TRUE(map.contains("notice"));
            EXPECT_EQ(map["notice"], c.notice);
            EXPECT_NE(r.err.find(c.notice), std::string::npos) << r.err;
        }
    }
}

} // namespace
