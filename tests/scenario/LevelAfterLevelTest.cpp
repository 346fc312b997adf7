// A level played after another one in the same process plays exactly as in a fresh process: nothing
// the first level leaves in a static reaches the second.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>
#include <streambuf>

#include "board/Grid.h"
#include "board/LockLevelRounded.h"
#include "core/SceneNames.h"
#include "core/SoundBase.h"
#include "host/GameLaunch.h"
#include "platform/AppHost.h"
#include "platform/Engine.h"
#include "platform/Script.h"
#include "platform/ScriptRunner.h"
#include "platform/view/RenderSystem.h"
#include "play/DrawLine.h"
#include "play/GamePlay.h"
#include "play/LevelState.h"
#include "play/mainscript.h"
#include "progress/InitScript.h"
#include "scenes/Scenes.h"
#include "support/ScenarioFixture.h"

namespace {

using namespace scenario;

// A few shots, each left to settle, then the field as it stands.
const std::string kScriptB = "play\ndump\nshoot 0.5 3\nidle\ndump\nshoot -1.5 2\nidle\ndump\nshoot 2.5 1.5\nidle\n"
                             "seconds 2\ndump\n";
// The first level is left in the middle of its play: the last shot still flies when the scene goes.
const std::string kScriptA = "play\nshoot 0.5 3\nidle\nshoot -2.5 1\nidle\nshoot 1.5 2\nframes 4\n";

// Standard output of the block, as the program would print it.
class CapturedOut {
public:
    CapturedOut() : old_(std::cout.rdbuf(text_.rdbuf())) {}
    ~CapturedOut() { std::cout.rdbuf(old_); }
    std::string text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* old_;
};

// One headless run of `level` with `script`, in this process, as `hexpop --headless --level N --seed S
// --profile P --script F` runs it.
// With a level file, that file is played as level 1 (`--level-file F`).
int launchHere(const TempDir& dir, const std::string& name, int level, std::uint64_t seed, const std::string& script,
               const std::string& levelFile = {}) {
    writeFile(dir / (name + ".txt"), script);
    hx::AppConfig config;
    config.headless = true;
    config.seed = seed;
    config.profileDir = dir / (name + "-profile");
    config.script = dir / (name + ".txt");
    hexpop::LaunchOptions options;
    options.level = level;
    options.levelFile = levelFile;
    return hexpop::launchGame(config, options);
}

// What a level may leave behind besides its own play: every per-level static moved off its start value.
void dirtyEveryLevelStatic() {
    mainscript::Score(4321);
    mainscript::doubleScore = 2;
    mainscript::StopControl = true;
    mainscript::lastBall = {1.5f, 2.5f, 0};
    mainscript::colorsDict = {{0, BallColor::violet}};
    Grid::waitForAnim = true;
    DrawLine::waypoints = {hx::Vec2{1, 1}, hx::Vec2{2, 2}, hx::Vec2{3, 3}};
    LevelData::star1 = 1;
    LevelData::star2 = 2;
    LevelData::star3 = 3;
    LevelData::colorsDict = {{0, BallColor::violet}};
}

// The top-level keys whose values differ between two dump lines (all of them when one is not JSON).
std::string differingKeys(const std::string& got, const std::string& expected) {
    const auto a = nlohmann::json::parse(got, nullptr, false), b = nlohmann::json::parse(expected, nullptr, false);
    if (a.is_discarded() || b.is_discarded() || !a.is_object() || !b.is_object()) return "(not both JSON objects)";
    std::string keys;
    for (const auto& [key, value] : b.items())
        if (!a.contains(key) || a.at(key) != value) keys += " " + key;
    for (const auto& [key, value] : a.items())
        if (!b.contains(key)) keys += " " + key;
    return keys;
}

struct Case {
    int first, second; // level numbers; second 0: a level file that sets none of the level's properties
    bool dirtied;      // every per-level static moved off its start value between the two levels
};

// Neither mode, moves, colours nor star thresholds: a level read from it keeps the values it starts from.
std::string bareLevelFile() {
    std::string text = tileMapLevel({}, {{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2}, {2, 3, 1, 2, 3, 1, 2, 3, 1, 2}});
    return replacedOnce(text, " <properties>\n </properties>\n", "");
}

class LevelAfterLevel : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { LevelState::ResetProcess(); }
    void TearDown() override { LevelState::ResetProcess(); }
};

TEST_P(LevelAfterLevel, TheSecondLevelPrintsWhatAFreshProcessPrints) {
    const Case c = GetParam();
    constexpr std::uint64_t kSeed = 7;
    TempDir dir;
    writeFile(dir / "b.txt", kScriptB);
    std::vector<std::string> args = {"--headless",
                                     "--seed",
                                     std::to_string(kSeed),
                                     "--profile",
                                     (dir / "fresh-profile").string(),
                                     "--script",
                                     (dir / "b.txt").string()};
    const std::string levelFile = c.second == 0 ? (dir / "bare.tmx").string() : std::string();
    if (c.second == 0) {
        writeFile(levelFile, bareLevelFile());
        args.insert(args.end(), {"--level-file", levelFile});
    } else {
        args.insert(args.end(), {"--level", std::to_string(c.second)});
    }
    const RunResult fresh = runHexpop(dir, args);
    ASSERT_EQ(fresh.exitCode, 0) << fresh.err;
    ASSERT_GE(fresh.outLines().size(), 4u);

    {
        CapturedOut quiet;
        ASSERT_EQ(launchHere(dir, "a", c.first, kSeed + 1, kScriptA), 0);
    }
    // Every handle to the first level's components went with its scene.
    EXPECT_EQ(mainscript::Instance, nullptr);
    EXPECT_EQ(GamePlay::Instance, nullptr);
    EXPECT_EQ(creatorBall::Instance, nullptr);
    EXPECT_EQ(LockLevelRounded::Instance, nullptr);
    EXPECT_EQ(SoundBase::Instance, nullptr);
    EXPECT_EQ(InitScriptName::InitScript::Instance.get(), nullptr);
    if (c.dirtied) dirtyEveryLevelStatic();

    std::string second;
    {
        CapturedOut out;
        ASSERT_EQ(launchHere(dir, "b-again", c.second, kSeed, kScriptB, levelFile), 0);
        second = out.text();
    }
    // Line by line first, so that a difference names the dump it is in.
    const auto expected = fresh.outLines();
    RunResult got;
    got.out = second;
    const auto lines = got.outLines();
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "dump " << i << " differs in:" << differingKeys(lines[i], expected[i]);
    EXPECT_EQ(second, fresh.out);
}

// Levels 1, 7 and 6 are a vertical, an animals and a rounded level; level 6 has moves and star
// thresholds of its own, which a bare file must not inherit.
INSTANTIATE_TEST_SUITE_P(Levels, LevelAfterLevel,
                         ::testing::Values(Case{6, 1, false}, Case{1, 6, false}, Case{7, 1, false}, Case{1, 1, false},
                                           Case{6, 0, false}, Case{6, 6, true}, Case{1, 7, true}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             return "Level" + std::to_string(p.first) + "Then" +
                                    (p.second ? "Level" + std::to_string(p.second) : std::string("ABareFile")) +
                                    (p.dirtied ? "Dirtied" : "");
                         });

// The frame-relative parts of a dump: the frame counter, the game time and the frame of each event.
nlohmann::json withoutFrames(nlohmann::json d) {
    d.erase("frame");
    d.erase("time");
    for (auto& ev : d["events"]) ev.erase("frame");
    return d;
}

// Game time keeps running in one engine, so a move that is timed from the clock can end a rounding step
// away (positions are dumped to 0.001): positions of the same ball within 0.002 count as equal.
void alignPositions(nlohmann::json& got, const nlohmann::json& expected) {
    constexpr double kRounding = 0.0021;
    auto align = [&](nlohmann::json& a, const nlohmann::json& b) {
        if (a.is_number() && b.is_number() && std::abs(double(a) - double(b)) <= kRounding) a = b;
    };
    if (got.contains("field_angle") && expected.contains("field_angle"))
        align(got["field_angle"], expected["field_angle"]);
    auto& field = got["field"];
    const auto& want = expected.contains("field") ? expected.at("field") : nlohmann::json::array();
    for (std::size_t i = 0; i < field.size() && i < want.size(); ++i) {
        if (field[i].value("row", -2) != want[i].value("row", -3) ||
            field[i].value("col", -2) != want[i].value("col", -3))
            continue;
        for (const char* axis : {"x", "y"})
            if (field[i].contains(axis) && want[i].contains(axis)) align(field[i][axis], want[i].at(axis));
    }
}

// The game's own road from one level to the next: the same engine loads the level scene again, so only
// the scene start stands between the two levels.
TEST(LevelAfterLevelInOneEngine, TheSecondLevelPlaysAsInAFreshProcess) {
    struct Pair {
        int first, second;
    };
    for (const Pair p : {Pair{6, 1}, Pair{1, 6}, Pair{7, 7}}) {
        SCOPED_TRACE("level " + std::to_string(p.first) + " then level " + std::to_string(p.second));
        LevelState::ResetProcess();
        constexpr std::uint64_t kSeed = 11;
        TempDir dir;
        writeFile(dir / "b.txt", kScriptB);
        const RunResult fresh =
            runHexpop(dir, {"--headless", "--level", std::to_string(p.second), "--seed", std::to_string(kSeed),
                            "--profile", (dir / "profile").string(), "--script", (dir / "b.txt").string()});
        ASSERT_EQ(fresh.exitCode, 0) << fresh.err;
        const auto expected = jsonLines(fresh);

        hx::Prefs::useMemoryStore();
        hx::Random::shared().seed(kSeed + 1);
        hx::Prefs::setInt("OpenLevel", p.first);
        {
            hx::Engine engine;
            engine.setHeadless(true);
            const hx::AppConfig defaults;
            engine.system<hx::RenderSystem>().setViewport(defaults.width, defaults.height);
            hexpop::registerScenes(engine);
            std::ostringstream out;
            hx::ScriptRunner runner(engine, out);
            hexpop::addGameCommands(runner);
            std::string error;
            ASSERT_TRUE(engine.loadSceneNow(std::string(SceneNames::Game)));
            ASSERT_EQ(runner.run(hx::Script::parse(kScriptA, "first level"), &error), 0) << error;
            runner.advanceFrames(3);

            // The second level starts from the same store and random source as the fresh process.
            hx::Prefs::useMemoryStore();
            hx::Prefs::setInt("OpenLevel", p.second);
            hx::Random::shared().seed(kSeed);
            ASSERT_TRUE(engine.loadSceneNow(std::string(SceneNames::Game)));
            out.str("");
            ASSERT_EQ(runner.run(hx::Script::parse(kScriptB, "second level"), &error), 0) << error;
            RunResult second;
            second.out = out.str();
            const auto got = jsonLines(second);
            ASSERT_EQ(got.size(), expected.size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                nlohmann::json g = withoutFrames(got[i]), x = withoutFrames(expected[i]);
                if (i == 0) {
                    // The first dump also holds what the first level and the map logged on their way out.
                    auto& events = g["events"];
                    const std::size_t n = x["events"].size();
                    ASSERT_GE(events.size(), n);
                    events.erase(events.begin(), events.end() - std::ptrdiff_t(n));
                }
                alignPositions(g, x);
                EXPECT_EQ(g.dump(), x.dump()) << "dump " << i << " differs in:" << differingKeys(g.dump(), x.dump());
            }
        }
        LevelState::ResetProcess();
    }
}

} // namespace
