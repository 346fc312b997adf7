// The headless runner through the real program: what `dump` and `dump objects` print, how a broken
// script is refused before anything runs, screenshots, the command line, and the profile folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

#include "support/ScenarioFixture.h"

namespace {

using namespace scenario;

// A small vertical level: colours first seen in the order red, blue, yellow; some random cells.
std::string smallLevel() {
    return tileMapLevel(
        {{"GM", "0"}, {"LMT", "23"}, {"COLORS", "3"}, {"STAR1", "150"}, {"STAR2", "600"}, {"STAR3", "1200"}},
        {{3, 1, 1, 5, 6, 6, 6, 0, 3, 3, 1}, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, {5, 6, 6, 6}});
}

TEST(Runner, DumpPrintsOneJsonLineWithTheLevelAndThePlayer) {
    TempDir dir;
    const RunResult r = runLevel(dir, smallLevel(), "frames 4\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.outLines().size(), 1u) << r.out;
    const auto lines = jsonLines(r);
    ASSERT_EQ(lines.size(), 1u);
    const nlohmann::json& d = lines[0];
    EXPECT_EQ(d.at("scene"), "game");
    EXPECT_EQ(d.at("level"), 1);
    EXPECT_EQ(d.at("mode"), "Vertical");
    EXPECT_EQ(double(d.at("moves")), 23.0);
    EXPECT_EQ(d.at("palette"), nlohmann::json({"red", "blue", "yellow"}));
    EXPECT_EQ(d.at("stars_thresholds"), nlohmann::json({150, 600, 1200}));
    ASSERT_TRUE(d.at("field").is_array());
    EXPECT_EQ(d.at("field").size(), 25u);
    for (const auto& b : d.at("field")) {
        for (const char* key : {"row", "col", "color", "x", "y"})
            EXPECT_TRUE(b.contains(key)) << key << " in " << b.dump();
        EXPECT_TRUE(b.at("color") == "red" || b.at("color") == "blue" || b.at("color") == "yellow") << b.dump();
        EXPECT_GE(int(b.at("row")), 0) << "every ball is bound to its cell: " << b.dump();
    }
    EXPECT_TRUE(d.at("lives").is_number_integer());
    EXPECT_TRUE(d.at("gems").is_number_integer());
    ASSERT_TRUE(d.at("boosts").is_object());
    for (const char* boost : {"FiveBallsBoost", "ColorBallBoost", "FireBallBoost"})
        EXPECT_TRUE(d.at("boosts").at(boost).is_number_integer()) << boost;
}

TEST(Runner, DumpObjectsListsTheObjectTree) {
    TempDir dir;
    const RunResult r = runLevel(dir, smallLevel(), "frames 2\ndump objects\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = jsonLines(r);
    ASSERT_EQ(lines.size(), 1u);
    const auto& objects = lines[0].at("objects");
    ASSERT_TRUE(objects.is_array());
    const nlohmann::json* creator = nullptr;
    int balls = 0;
    std::vector<std::string> unrounded;
    for (const auto& o : objects) {
        for (const char* key : {"name", "tag", "layer", "active", "position", "parent", "components"})
            ASSERT_TRUE(o.contains(key)) << key << " in " << o.value("name", "?");
        ASSERT_EQ(o.at("position").size(), 2u);
        for (double v : o.at("position"))
            if (v != std::round(v * 1000) / 1000)
                unrounded.push_back(o.at("name").get<std::string>() + " at " + o.at("position").dump());
        if (o.at("name") == "Creator") creator = &o;
        if (o.at("layer") == 9 && o.at("parent") == "-Meshes/-Ball") {
            ++balls;
            std::vector<std::string> types;
            for (const auto& c : o.at("components")) {
                types.push_back(c.at("type"));
                if (c.at("type") == "ball") {
                    EXPECT_EQ(c.at("enabled"), false) << "a field ball does not fly";
                }
            }
            for (const char* t : {"SpriteRenderer", "ball", "bouncer", "ColorBallScript"})
                EXPECT_NE(std::find(types.begin(), types.end(), t), types.end()) << t << " on " << o.at("name");
        }
    }
    // Positions are printed to 3 decimals, as the field of `dump` is, not as float noise.
    EXPECT_TRUE(unrounded.empty()) << unrounded.size() << " objects, the first " << unrounded.front();
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(creator->at("parent"), "-Meshes");
    EXPECT_EQ(creator->at("active"), true);
    EXPECT_EQ(balls, 25);
}

// A script is checked whole before its first line runs: nothing is printed, exit code 2, and the
// message names the file and the line.
TEST(Runner, ABrokenScriptIsRefusedBeforeAnythingRuns) {
    struct Case {
        std::string line, reason;
    };
    const Case cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"frames abc", "'abc'"},
        {"frames 1.5", "'1.5'"},
        {"frames -2", "'-2'"},
        {"seconds soon", "'soon'"},
        {"shoot 1 up", "up"},
        {"press 1", "usage: press X Y"},
        {"seconds", "usage: seconds S"},
        {"frames 1 2", "usage: frames N"},
        {"dump everything", "'everything'"},
        {"key A", "--dev"},
        {"key NOSUCHKEY", "'NOSUCHKEY'"},
        // Counts past 32 bits once wrapped to a few frames; a wait this long is a mistake.
        {"frames 2147483648", "'2147483648'"},
        {"frames 99999999999999999999", "'99999999999999999999'"},
        {"seconds 1e300", "'1e300'"},
        // Numbers are written in decimal: no hexadecimal, no "inf" or "nan".
        {"seconds 0x10", "'0x10'"},
        {"shoot 0x1 2", "0x1"},
        {"idle nan", "'nan'"},
        {"seconds inf", "'inf'"},
        // Every command reads its numbers the same way, before the run: these once aborted the run
        // half way, or fed the map a scroll of NaN, or overflowed a frame count.
        {"wheel 1e39", "'1e39'"},
        {"wheel 0x1p200", "'0x1p200'"},
        {"wheel nan", "'nan'"},
        {"wheel -inf", "'-inf'"},
        {"wheel 2up", "'2up'"},
        {"hold SPACE 1e10", "'1e10'"},
        {"hold SPACE 0", "'0'"},
        {"hold SPACE soon", "'soon'"},
        {"hold A 1", "--dev"},
        {"maplevel 0x10", "'0x10'"},
        {"maplevel 99999999999", "'99999999999'"},
        {"shoot 1e300 0", "1e300"},
        {"move +1 0", "+1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TempDir dir;
        const RunResult r = runLevel(dir, smallLevel(), "dump\nframes 2\n\n" + c.line + "\ndump\n");
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find((dir / "script.txt").string() + ":4: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << "ran before the check: " << r.out.substr(0, 120);
    }
}

// The back key is no development key; in a level it quits the game, so the dump after it never runs.
TEST(Runner, OnlyTheBackKeyWorksWithoutDev) {
    struct Case {
        std::string script;
        std::vector<std::string> flags;
    };
    const Case cases[] = {{"frames 1\ndump\nkey ESCAPE\nframes 5\ndump\n", {}}, {"frames 1\nkey A\ndump\n", {"--dev"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TempDir dir;
        const RunResult r = runLevel(dir, smallLevel(), c.script, c.flags);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("--dev"), std::string::npos) << r.err;
        EXPECT_EQ(jsonLines(r).size(), 1u);
    }
}

TEST(Runner, ScreenshotWritesAPngOfTheWindowSize) {
    struct Case {
        std::vector<std::string> flags;
        unsigned width, height;
    };
    const Case cases[] = {{{}, 540, 960}, {{"--width", "300", "--height", "500"}, 300, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        TempDir dir;
        const auto png = dir / "shot.png";
        const RunResult r = runLevel(dir, smallLevel(), "frames 3\nscreenshot " + png.string() + "\n", c.flags);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_TRUE(std::filesystem::exists(png));
        const std::string bytes = readFile(png);
        ASSERT_GT(bytes.size(), 24u);
        EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        // The header chunk holds the size, big-endian.
        auto be32 = [&](std::size_t at) {
            unsigned v = 0;
            for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
            return v;
        };
        EXPECT_EQ(bytes.substr(12, 4), "IHDR");
        EXPECT_EQ(be32(16), c.width);
        EXPECT_EQ(be32(20), c.height);
    }
}

TEST(Runner, CommandLine) {
    TempDir dir;
    const RunResult help = runHexpop(dir, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag : {"--headless", "--profile", "--script", "--level-file", "--seed", "--dev", "--jobs"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    writeFile(dir / "mine.tmx", smallLevel());

    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    const Case bad[] = {
        {{"--headless", "--no-such-flag"}, "--no-such-flag"},
        {{"--headless", "--seed", "lots"}, "lots"},
        // A seed that does not fit was wrapped into another seed without a word.
        {{"--headless", "--seed", "-1"}, "-1"},
        {{"--headless", "--seed", "18446744073709551616"}, "18446744073709551616"},
        {{"--headless", "--seconds", "nan"}, "nan"},
        {{"--headless", "--seconds", "inf"}, "inf"},
        {{"--headless", "--seconds", "0x10"}, "0x10"},
        {{"--headless", "--profile", ""}, "profile"},
        {{"--headless", "--level", "0"}, "--level"},
        // Octal and hexadecimal once opened other levels and sizes than the digits said.
        {{"--headless", "--level", "0x1F"}, "0x1F"},
        {{"--headless", "--width", "0x100"}, "0x100"},
        {{"--headless", "--level", "1.5"}, "1.5"},
        {{"--check-levels", "1", "--seeds", "0"}, "seeds"},
        {{"--check-levels", "1", "--jobs", "0"}, "jobs"},
        {{"--check-levels", "1-3", "--level-file", (dir / "mine.tmx").string()}, "not both"},
        {{"--headless", "--script", (dir / "missing.txt").string()}, "missing.txt"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.named);
        const RunResult r = runHexpop(dir, c.args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.exitCode, -1) << "no crash";
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    }
}

// Leading zeros do not make a number octal: "010" is level ten, "0300" three hundred pixels.
TEST(Runner, CommandLineNumbersAreDecimal) {
    TempDir dir;
    const RunResult r = runHexpop(dir, {"--headless", "--profile", (dir / "p").string(), "--level", "010", "--width",
                                        "0300", "--height", "0500", "--seconds", "0.5"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = jsonLines(r);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_EQ(lines[0].at("level"), 10);
}

// A store that cannot be opened does not stop the game: it says why and plays on without saving.
TEST(Runner, TheLargestSeedIsTakenAsItIs) {
    TempDir dir;
    const RunResult top = runLevel(dir, smallLevel(), "frames 30\ndump\n", {"--seed", "18446744073709551615"});
    EXPECT_EQ(top.exitCode, 0) << top.err;
    const RunResult zero = runLevel(dir, smallLevel(), "frames 30\ndump\n", {"--seed", "0"});
    EXPECT_EQ(zero.exitCode, 0) << zero.err;
}

// Files that never end, or are far too long, are refused with the reason instead of being read
// into memory; a level file must be a plain file, so a FIFO is refused at once instead of waiting.
TEST(Runner, EndlessLongAndStrangeInputFilesAreRefusedWithTheReason) {
    TempDir dir;
    writeFile(dir / "level.tmx", smallLevel());
    writeFile(dir / "script.txt", "dump\n");
    const auto big = dir / "big.txt";
    writeFile(big, "");
    std::filesystem::resize_file(big, (4u << 20) + 1); // sparse: takes no room on the disk
    const auto fifo = dir / "level.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> says;
    };
    const std::string level = (dir / "level.tmx").string(), script = (dir / "script.txt").string();
    const Case cases[] = {
        {"an endless script", {"--script", "/dev/zero", "--level-file", level}, {"/dev/zero", "longer than 4 MiB"}},
        {"a script of more than 4 MiB", {"--script", big.string(), "--level-file", level}, {"big.txt", "4 MiB"}},
        {"an endless replay", {"--replay", "/dev/zero"}, {"/dev/zero", "longer than 64 MiB"}},
        {"a FIFO as the level",
         {"--script", script, "--level-file", fifo.string()},
         {"level.fifo", "not a plain file"}},
        {"a device as the level", {"--script", script, "--level-file", "/dev/zero"}, {"/dev/zero", "not a plain file"}},
        {"a level of more than 4 MiB", {"--script", script, "--level-file", big.string()}, {"big.txt", "4 MiB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--headless", "--profile", (dir / "profile").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = runHexpop(dir, args);
        EXPECT_GT(r.exitCode, 0) << r.err;
        for (const std::string& part : c.says) EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("bad_alloc"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out.substr(0, 200);
    }
}

// A screenshot that cannot be written (a device, a folder, a missing folder) fails the script
// instead of passing silently, and a FIFO is refused at once instead of blocking the run.
TEST(Runner, AScreenshotThatCannotBeWrittenFailsTheScript) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0600), 0);
    struct Case {
        std::string target, says;
    };
    const Case cases[] = {{"/dev/full", "not a plain file"},
                          {(dir / "fifo.png").string(), "not a plain file"},
                          {dir.path().string(), "is a folder"},
                          {(dir / "none" / "x.png").string(), "No such file or directory"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const RunResult r = runLevel(dir, smallLevel(), "frames 2\nscreenshot " + c.target + "\ndump\n");
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find(c.target), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << "the script stops at the failed screenshot: " << r.out.substr(0, 120);
    }
}

// The built-in player's script lives in memory: no file is made for it, so a run killed in the
// middle leaves nothing behind. The temporary folder is watched while the run goes on, then the run
// is killed.
TEST(Runner, AnAutoplayRunMakesNoTemporaryFileThatAKillCouldLeave) {
    TempDir dir;
    const auto tmp = dir / "tmp";
    std::filesystem::create_directories(tmp);
    const std::string t = shellQuoted(tmp.string());
    const std::string cmd = "TMPDIR=" + t + " " + shellQuoted(HEXPOP_BINARY) + " --headless --autoplay --level 1 " +
                            "--profile " + shellQuoted((dir / "profile").string()) + " >/dev/null 2>&1 & pid=$!; " +
                            "for i in $(seq 200); do ls -A " + t + "; kill -0 $pid 2>/dev/null || break; done; " +
                            "kill -9 $pid 2>/dev/null; wait $pid 2>/dev/null; ls -A " + t;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string seen;
    char buf[512];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) seen.append(buf, n);
    ::pclose(pipe);
    EXPECT_EQ(seen, "") << "files seen in the temporary folder";
}

TEST(Runner, AProfileFolderUnderARegularFileIsReportedAndPlayGoesOnInMemory) {
    TempDir dir;
    writeFile(dir / "plain-file", "not a folder");
    writeFile(dir / "level.tmx", smallLevel());
    writeFile(dir / "script.txt", "dump\n");
    const auto profile = dir / "plain-file" / "profile";
    const RunResult r = runHexpop(dir, {"--headless", "--profile", profile.string(), "--level-file",
                                        (dir / "level.tmx").string(), "--script", (dir / "script.txt").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find(profile.string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("without saving"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
    ASSERT_EQ(jsonLines(r).size(), 1u) << r.out;
    EXPECT_EQ(jsonLines(r)[0].at("scene"), "game");
    EXPECT_EQ(readFile(dir / "plain-file"), "not a folder") << "the file in the way is left alone";
}

TEST(Runner, ADamagedPreferenceFileIsMovedAsideAndTheRunGoesOn) {
    TempDir dir;
    std::filesystem::create_directories(dir / "profile");
    const std::string garbage = "this was never a preference store\n";
    writeFile(dir / "profile" / "preferences.sqlite", garbage);
    const RunResult r = runLevel(dir, smallLevel(), "frames 2\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(jsonLines(r).size(), 1u);

    std::filesystem::path moved;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "profile"))
        if (entry.path().filename().string().rfind("preferences.sqlite.broken", 0) == 0) moved = entry.path();
    ASSERT_FALSE(moved.empty()) << "the damaged file is kept under a new name";
    EXPECT_EQ(readFile(moved), garbage);
    EXPECT_NE(r.err.find(moved.string()), std::string::npos) << "the new name is printed: " << r.err;

    // The fresh store works: a second run finds it readable and moves nothing more.
    const RunResult again = runLevel(dir, smallLevel(), "dump\n");
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.err.find("moved"), std::string::npos) << again.err;
}

TEST(Runner, TheSameSeedAndScriptGiveTheSameDumps) {
    const std::string script = "frames 30\ndump\nseconds 1\ndump\ndump objects\n";
    auto run = [&](const std::string& seed) {
        TempDir dir;
        RunResult r = runLevel(dir, smallLevel(), script, {"--seed", seed});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    };
    const std::string first = run("77");
    EXPECT_EQ(first.empty(), false);
    EXPECT_EQ(run("77"), first);
    // The random cells follow the seed.
    EXPECT_NE(run("78"), first);
}

} // namespace
