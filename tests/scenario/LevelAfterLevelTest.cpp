// A level played after another one in the same process plays exactly as in a fresh process: nothing
// the first level leaves in a static reaches the second.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <streambuf>

#include "ScenarioFixture.h"
#include "board/Grid.h"
#include "board/LockLevelRounded.h"
#include "core/SoundBase.h"
#include "host/GameLaunch.h"
#include "play/DrawLine.h"
#include "play/GamePlay.h"
#include "play/LevelState.h"
#include "play/mainscript.h"
#include "progress/InitScript.h"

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
int launchHere(const TempDir& dir, const std::string& name, int level, std::uint64_t seed, const std::string& script) {
    writeFile(dir / (name + ".txt"), script);
    hx::AppConfig config;
    config.headless = true;
    config.seed = seed;
    config.profileDir = dir / (name + "-profile");
    config.script = dir / (name + ".txt");
    hexpop::LaunchOptions options;
    options.level = level;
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

struct Case {
    int first, second;
    bool dirtied; // every per-level static moved off its start value between the two levels
};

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
    const RunResult fresh = runHexpop(dir, {"--headless", "--level", std::to_string(c.second), "--seed",
                                            std::to_string(kSeed), "--profile", (dir / "fresh-profile").string(),
                                            "--script", (dir / "b.txt").string()});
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
        ASSERT_EQ(launchHere(dir, "b-again", c.second, kSeed, kScriptB), 0);
        second = out.text();
    }
    // Line by line first, so that a difference names the dump it is in.
    const auto expected = fresh.outLines();
    RunResult got;
    got.out = second;
    const auto lines = got.outLines();
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "dump " << i;
    EXPECT_EQ(second, fresh.out);
}

// Levels 1, 4 and 5 are a vertical, an animals and a rounded level.
INSTANTIATE_TEST_SUITE_P(Levels, LevelAfterLevel,
                         ::testing::Values(Case{5, 1, false}, Case{1, 5, false}, Case{4, 1, false}, Case{1, 1, false},
                                           Case{5, 5, true}, Case{1, 4, true}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.first) + "ThenLevel" +
                                    std::to_string(info.param.second) + (info.param.dirtied ? "Dirtied" : "");
                         });

} // namespace
