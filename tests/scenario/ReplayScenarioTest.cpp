// Recording a headless run through the real binary and playing it back to the same end.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sqlite3.h>
#include <sys/stat.h>

#include "support/ScenarioFixture.h"

namespace {

using scenario::TempDir;

// A shipped level: the play button, three shots, a dump on the way, a final dump. (The back key
// leaves the level scene, so the run would end before its last dump; keys are covered elsewhere.)
const char* kScript = "play\n"
                      "shoot 0 3\n"
                      "idle\n"
                      "shoot -1.5 3\n"
                      "idle\n"
                      "dump\n"
                      "shoot 1.5 4\n"
                      "idle\n"
                      "frames 30\n"
                      "dump\n";

struct Recorded {
    scenario::RunResult run;
    std::string replay;
};

Recorded record(const TempDir& dir) {
    scenario::writeFile(dir / "script.txt", kScript);
    Recorded r;
    r.run = scenario::runHexpop(dir,
                                {"--headless", "--seed", "7", "--level", "1", "--profile", (dir / "rec").string(),
                                 "--record", (dir / "run.replay").string(), "--script", (dir / "script.txt").string()});
    r.replay = scenario::readFile(dir / "run.replay");
    return r;
}

scenario::RunResult replay(const TempDir& dir, const std::string& text) {
    scenario::writeFile(dir / "play.replay", text);
    return scenario::runHexpop(
        dir, {"--headless", "--profile", (dir / "other").string(), "--replay", (dir / "play.replay").string()});
}

nlohmann::json lastDump(const scenario::RunResult& r) {
    auto lines = scenario::jsonLines(r);
    return lines.empty() ? nlohmann::json() : lines.back();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        out += l;
        out += '\n';
    }
    return out;
}

TEST(ReplayScenario, ARecordedScriptedRunReplaysToTheSameFinalDump) {
    TempDir dir;
    // The replay's own profile has another level open; the recording's values must win.
    auto other = scenario::runHexpop(
        dir, {"--headless", "--level", "2", "--seconds", "0.1", "--profile", (dir / "other").string()});
    ASSERT_EQ(other.exitCode, 0) << other.err;

    Recorded rec = record(dir);
    ASSERT_EQ(rec.run.exitCode, 0) << rec.run.err;
    const auto dumps = scenario::jsonLines(rec.run);
    ASSERT_EQ(dumps.size(), 2u);
    // The run did play: shots were fired between the two dumps and the first one.
    EXPECT_EQ(dumps[1].value("level", 0), 1);
    EXPECT_LT(dumps[1].value("moves", 0.0), dumps[0].value("moves", 0.0));
    EXPECT_GT(dumps[0].value("score", 0), 0);

    auto played = replay(dir, rec.replay);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    ASSERT_EQ(scenario::jsonLines(played).size(), 1u) << "a replay prints only its final dump";
    EXPECT_EQ(lastDump(played), dumps[1]);
}

TEST(ReplayScenario, ALostClickOrShotShowsInTheDumpAndFailsTheReplay) {
    TempDir dir;
    Recorded rec = record(dir);
    ASSERT_EQ(rec.run.exitCode, 0) << rec.run.err;
    const auto expected = lastDump(rec.run);
    // Dropping what reached the game must change the end: the comparison above is not blind.
    struct Case {
        const char* name;
        std::regex drop;
    };
    const Case cases[] = {
        {"the play button", std::regex(R"("tap")")},
        {"the last shot's press and release", std::regex(R"re(\["(down|up)",371)re")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> kept;
        int dropped = 0;
        for (const auto& l : linesOf(rec.replay)) {
            if (std::regex_search(l, c.drop))
                ++dropped;
            else
                kept.push_back(l);
        }
        ASSERT_GT(dropped, 0) << rec.replay;
        auto played = replay(dir, joined(kept));
        // The recording carries the digest of its final state: a replay that ends elsewhere says so.
        EXPECT_EQ(played.exitCode, 3) << played.err;
        EXPECT_NE(played.err.find("another state than the recorded run"), std::string::npos) << played.err;
        EXPECT_NE(lastDump(played), expected);
    }
}

TEST(ReplayScenario, DamagedRecordingsAndOtherVersionsAreRefusedWithExitCodeTwo) {
    TempDir dir;
    Recorded rec = record(dir);
    ASSERT_EQ(rec.run.exitCode, 0) << rec.run.err;
    auto lines = linesOf(rec.replay);
    ASSERT_GE(lines.size(), 4u);

    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    auto cut = lines;
    cut.pop_back();
    auto swapped = lines;
    std::swap(swapped[1], swapped[2]);
    auto broken = lines;
    broken[2].resize(broken[2].size() / 2);
    auto noHeader = lines;
    noHeader.erase(noHeader.begin());
    const std::string otherVersion =
        std::regex_replace(rec.replay, std::regex(R"("version":"[^"]*")"), R"("version":"0.0.0-old")");
    const Case cases[] = {
        {"cut short", joined(cut), "end line is missing"},
        {"frames out of order", joined(swapped), "comes after frame"},
        {"a broken line", joined(broken), "not a JSON object"},
        {"no header", joined(noHeader), "not a replay header"},
        {"another version", otherVersion, "recorded by hexpop 0.0.0-old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto played = replay(dir, c.text);
        EXPECT_EQ(played.exitCode, 2);
        EXPECT_NE(played.err.find(c.says), std::string::npos) << played.err;
        EXPECT_TRUE(played.out.empty()) << "nothing is played: " << played.out.substr(0, 200);
    }
}

// A level played from a file of its own is carried in the recording: it replays without the file.
TEST(ReplayScenario, ARecordingOfALevelFileReplaysWithoutTheFile) {
    TempDir dir;
    // Level 1 with its first row shifted by one cell: another field than the shipped one.
    std::string level = scenario::readFile(std::filesystem::path(HEXPOP_DATA_DIR) / "Levels" / "1.tmx");
    const auto first = level.find("<tile");
    ASSERT_NE(first, std::string::npos);
    level.insert(first, "<tile gid=\"0\"/>");
    level.erase(level.rfind("<tile"), level.find("/>", level.rfind("<tile")) + 2 - level.rfind("<tile"));
    scenario::writeFile(dir / "mine.tmx", level);
    scenario::writeFile(dir / "script.txt", kScript);
    auto run = scenario::runHexpop(dir, {"--headless", "--seed", "3", "--level-file", (dir / "mine.tmx").string(),
                                         "--profile", (dir / "rec").string(), "--record", (dir / "run.replay").string(),
                                         "--script", (dir / "script.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::filesystem::remove(dir / "mine.tmx");
    auto played = replay(dir, scenario::readFile(dir / "run.replay"));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(lastDump(played), lastDump(run));
    EXPECT_NE(lastDump(played)["field"], lastDump(record(dir).run)["field"]) << "the shipped level was replayed";
}

// A recording never takes the place of what the run reads, however the name is written, and never
// waits on a FIFO; what was there before is left as it was.
TEST(ReplayScenario, ARecordingIsRefusedOverTheRunsOwnFilesAndOverNoPlainFile) {
    TempDir dir;
    const std::string level = scenario::readFile(std::filesystem::path(HEXPOP_DATA_DIR) / "Levels" / "1.tmx");
    scenario::writeFile(dir / "mine.tmx", level);
    scenario::writeFile(dir / "script.txt", "frames 3\ndump\n");
    // The store exists before the run that is refused.
    ASSERT_EQ(scenario::runHexpop(dir, {"--headless", "--seconds", "0.1", "--profile", (dir / "p").string()}).exitCode,
              0);
    const std::string store = scenario::readFile(dir / "p" / "preferences.sqlite");
    ASSERT_FALSE(store.empty());
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_symlink(dir / "mine.tmx", dir / "link.tmx");
    struct Case {
        const char* what;
        std::filesystem::path target;
        const char* says;
    };
    const Case cases[] = {
        {"the level file", dir / "mine.tmx", "which this run uses"},
        {"the level file by another name", dir / "sub" / ".." / "mine.tmx", "which this run uses"},
        {"the level file through a link", dir / "link.tmx", "which this run uses"},
        {"the script", dir / "script.txt", "which this run uses"},
        {"the store", dir / "p" / "preferences.sqlite", "which this run uses"},
        {"the store's journal, not there yet", dir / "p" / "preferences.sqlite-journal", "which this run uses"},
        {"a FIFO", dir / "fifo", "not a plain file"},
        {"a folder", dir / "sub", "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = scenario::runHexpop(dir, {"--headless", "--level-file", (dir / "mine.tmx").string(), "--profile",
                                                 (dir / "p").string(), "--record", c.target.string(), "--script",
                                                 (dir / "script.txt").string()});
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("not recorded"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << "the run went on: " << r.out.substr(0, 200);
        EXPECT_EQ(scenario::readFile(dir / "mine.tmx"), level);
        EXPECT_EQ(scenario::readFile(dir / "script.txt"), "frames 3\ndump\n");
        EXPECT_EQ(scenario::readFile(dir / "p" / "preferences.sqlite"), store);
        EXPECT_FALSE(std::filesystem::exists(dir / "p" / "preferences.sqlite-journal"));
    }
    // A recording written over an old one replaces it whole and leaves no temporary file beside it.
    scenario::writeFile(dir / "sub" / "run.replay", "old");
    const auto r = scenario::runHexpop(dir, {"--headless", "--level-file", (dir / "mine.tmx").string(), "--profile",
                                             (dir / "p").string(), "--record", (dir / "sub" / "run.replay").string(),
                                             "--script", (dir / "script.txt").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir / "sub")) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"run.replay"});
    EXPECT_EQ(replay(dir, scenario::readFile(dir / "sub" / "run.replay")).exitCode, 0);
}

// A byte that is not UTF-8 (here a Latin-1 letter in a level's property) once ended the recording
// with an exception; it is written as U+FFFD and the run is recorded and replayed.
TEST(ReplayScenario, TextThatIsNotUtf8IsRecorded) {
    TempDir dir;
    std::string level = scenario::readFile(std::filesystem::path(HEXPOP_DATA_DIR) / "Levels" / "1.tmx");
    const auto props = level.find("<properties>");
    ASSERT_NE(props, std::string::npos);
    const std::string latin1 = "<property name=\"TITLE\" value=\"Caf\xe9\"/>";
    level = level.substr(0, props + 12) + latin1 + level.substr(props + 12);
    scenario::writeFile(dir / "mine.tmx", level);
    scenario::writeFile(dir / "script.txt", kScript);
    auto run = scenario::runHexpop(dir, {"--headless", "--seed", "3", "--level-file", (dir / "mine.tmx").string(),
                                         "--profile", (dir / "rec").string(), "--record", (dir / "run.replay").string(),
                                         "--script", (dir / "script.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string recorded = scenario::readFile(dir / "run.replay");
    EXPECT_NE(recorded.find("Caf\xEF\xBF\xBD"), std::string::npos) << recorded.substr(0, 300);
    auto played = replay(dir, recorded);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(lastDump(played), lastDump(run));
}

// The same for the store: a key and a stored date that are not UTF-8 reach the recording's header
// and the dump's life-timer event.
TEST(ReplayScenario, AStoreThatIsNotUtf8IsRecordedAndDumped) {
    TempDir dir;
    const auto profile = dir / "p";
    ASSERT_EQ(scenario::runHexpop(dir, {"--headless", "--seconds", "0.1", "--profile", profile.string()}).exitCode, 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((profile / "preferences.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT OR REPLACE INTO prefs VALUES ('Caf\xe9', 'th\xe9'), ('DateOfExit', '2026-\xe9');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    scenario::writeFile(dir / "script.txt", "frames 30\ndump\n");
    auto run =
        scenario::runHexpop(dir, {"--headless", "--scene", "map", "--no-ads", "--profile", profile.string(), "--record",
                                  (dir / "run.replay").string(), "--script", (dir / "script.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(scenario::jsonLines(run).size(), 1u);
    const std::string recorded = scenario::readFile(dir / "run.replay");
    EXPECT_NE(recorded.find("Caf\xEF\xBF\xBD"), std::string::npos) << recorded.substr(0, 300);
    auto played = replay(dir, recorded);
    EXPECT_EQ(played.exitCode, 0) << played.err;
}

TEST(ReplayScenario, AMissingRecordingIsNamed) {
    TempDir dir;
    auto played = scenario::runHexpop(dir, {"--headless", "--replay", (dir / "none.replay").string()});
    EXPECT_NE(played.exitCode, 0);
    EXPECT_NE(played.err.find("none.replay"), std::string::npos) << played.err;
}

} // namespace
