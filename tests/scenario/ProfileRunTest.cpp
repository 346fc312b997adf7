// The player's progress through the real program: a win is in the store when the program ends,
// games started at once on one profile (first starts included) all keep what they won, and a level
// file of one's own leaves the shipped levels' progress alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/PreferenceStore.h"
#include "support/ScenarioFixture.h"

namespace {

using namespace scenario;

struct Game {
    std::string out, err;
    int exitCode = -1;
};

// Starts these games at the same moment on one profile and waits for all of them.
std::vector<Game> runAtOnce(const TempDir& dir, const std::vector<std::vector<std::string>>& games) {
    std::string cmd;
    for (std::size_t i = 0; i < games.size(); ++i) {
        const std::string tag = (dir / ("game" + std::to_string(i))).string();
        cmd += "( " + shellQuoted(HEXPOP_BINARY);
        for (const auto& a : games[i]) cmd += " " + shellQuoted(a);
        cmd += " >" + shellQuoted(tag + ".out") + " 2>" + shellQuoted(tag + ".err") + " </dev/null; echo $? >" +
               shellQuoted(tag + ".rc") + " ) & ";
    }
    cmd += "wait";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::vector<Game> out(games.size());
    for (std::size_t i = 0; i < games.size(); ++i) {
        const std::string tag = (dir / ("game" + std::to_string(i))).string();
        out[i].out = readFile(tag + ".out");
        out[i].err = readFile(tag + ".err");
        out[i].exitCode = std::atoi(readFile(tag + ".rc").c_str());
    }
    return out;
}

nlohmann::json lastJson(const std::string& out) {
    const auto end = out.find_last_not_of('\n');
    const auto start = out.rfind('\n', end);
    return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1), nullptr, false);
}

std::unique_ptr<hx::PreferenceStore> openProfile(const TempDir& dir) {
    std::string error;
    auto store = hx::PreferenceStore::open(dir / "profile" / hx::PreferenceStore::kFileName, &error);
    EXPECT_TRUE(store) << error;
    return store;
}

std::vector<std::string> autoplay(const TempDir& dir, int level) {
    return {"--headless", "--autoplay", "--level", std::to_string(level), "--profile", (dir / "profile").string()};
}

TEST(ProfileRun, TheBuiltInPlayerStoresTheWinItPrints) {
    TempDir dir;
    const RunResult r = runHexpop(dir, autoplay(dir, 1));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto result = lastJson(r.out);
    ASSERT_EQ(result.value("result", ""), "win") << r.out;
    auto store = openProfile(dir);
    EXPECT_EQ(store->getInt("Level.001.StarsCount"), result.value("stars", -1));
    EXPECT_EQ(store->getInt("Score1"), result.value("score", -1));
    EXPECT_EQ(store->getInt("Gems"), 5 + result.value("stars", 0)) << "a gem per new star";
}

// Two games on one profile at the same time, each winning its level, from a first start (the
// first-launch race) and from a profile already in use: every gem either game earned is stored.
TEST(ProfileRun, GamesAtOnceOnOneProfileKeepWhatEachWon) {
    for (const bool fresh : {true, false}) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::string(fresh ? "first start" : "profile in use") + ", round " + std::to_string(round));
            TempDir dir;
            int gems = 5;
            if (!fresh) {
                auto store = openProfile(dir);
                store->setInt("Lauched", 1);
                store->setInt("Gems", gems = 20);
                store->setInt("Lifes", 1);
            }
            const auto games = runAtOnce(dir, {autoplay(dir, 1), autoplay(dir, 2), autoplay(dir, 1)});
            int firstStars = 0;
            for (std::size_t i = 0; i < games.size(); ++i) {
                ASSERT_EQ(games[i].exitCode, 0) << games[i].err;
                EXPECT_EQ(games[i].err.find("in memory"), std::string::npos) << games[i].err;
                EXPECT_EQ(games[i].err.find("already exists"), std::string::npos) << games[i].err;
                const auto result = lastJson(games[i].out);
                ASSERT_EQ(result.value("result", ""), "win") << games[i].out;
                if (i != 1) firstStars = std::max(firstStars, result.value("stars", 0));
                if (i == 1) gems += result.value("stars", 0);
            }
            gems += firstStars; // level 1 won twice pays each of its stars once
            auto store = openProfile(dir);
            EXPECT_EQ(store->getInt("Gems"), gems);
            EXPECT_EQ(store->getInt("Level.001.StarsCount"), firstStars);
            EXPECT_GT(store->getInt("Level.002.StarsCount"), 0);
            EXPECT_EQ(store->getInt("Lifes"), fresh ? 5 : 4) << "each win gave a life back, up to the cap";
            EXPECT_FALSE(store->movedAside());
        }
    }
}

TEST(ProfileRun, ALevelFileOfOnesOwnLeavesTheShippedLevelsProgressAlone) {
    TempDir dir;
    writeFile(
        dir / "mine.tmx",
        tileMapLevel({{"GM", "0"}, {"LMT", "30"}, {"COLORS", "2"}, {"STAR1", "10"}, {"STAR2", "20"}, {"STAR3", "30"}},
                     {{1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2}}));
    std::vector<std::string> args = autoplay(dir, 3);
    args.insert(args.end(), {"--level-file", (dir / "mine.tmx").string()});
    const RunResult r = runHexpop(dir, args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(lastJson(r.out).value("result", ""), "win") << r.out;
    auto store = openProfile(dir);
    EXPECT_FALSE(store->hasKey("Level.003.StarsCount"));
    EXPECT_FALSE(store->hasKey("Score3"));
    EXPECT_EQ(store->getInt("Gems"), 5);
}

} // namespace
