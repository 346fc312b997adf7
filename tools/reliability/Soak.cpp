// The soak: every shipped level played by the built-in player with many seeds, the game's
// invariants checked after every frame. Meant for the sanitizer build (-DHEXPOP_SANITIZE=ON), where
// each game runs in a process of its own, so that a leak or a sanitizer report names the game.
//
//   hexpop_soak [--seeds N] [--first-seed S] [--levels A-B] [--jobs J]
//
// Checked every frame: moves never below 0 while the level is played, lives 0 to 5, gems never
// below 0, the score never falls, no field cell holds a ball another cell holds, every ball at rest in
// the field is held by its own cell, no ball searches for a cell (flies) longer than 10 s of game
// time, the number of live objects stays under a bound. And every level ends (won or lost) within
// 900 s of game time. Exit 0 when every game passed.
//
// The game states the first six where they are kept (HX_ASSERT, on in this build), so a broken one
// stops the game where it breaks; the checks here also catch a state reached without passing an
// assert. The last three are bounds of this run (a game that stalls or grows), not rules of the game.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "balls/ball.h"
#include "board/Grid.h"
#include "board/creatorBall.h"
#include "core/GameState.h"
#include "core/Layers.h"
#include "host/AutoPlayer.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/ScriptRunner.h"
#include "platform/TextAssets.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "progress/InitScript.h"
#include "progress/PlayerKeys.h"
#include "scenes/Scenes.h"

namespace {

// Compared with the engine's clock, so these are game seconds and a slow machine does not trip
// them. The failure messages spell out "10 s" and "900 s" as text and have to be changed along
// with the constants.
constexpr double kMaxSearchSeconds = 10;
constexpr std::size_t kMaxObjects = 5000;
constexpr double kMaxGameSeconds = 900;

// One per game: check() carries it from frame to frame, and playOne() turns it into the printed
// line.
struct Watch {
    int lastScore = 0;
    // When each ball now searching was first seen doing so. The key serves only as an identity and
    // is not dereferenced, since the object may be gone by the next frame.
    std::map<const hx::GameObject*, double> searchingSince;
    std::size_t mostObjects = 0;
    long frames = 0;
    long framesWithFlight = 0; // frames in which a ball was searching for its cell
    double longestSearch = 0;
    std::string broken; // the first invariant that failed
};

// The field's cells and balls: a cell holds one ball and a ball is held by one cell; a ball at rest
// in the field (not flying, searching, falling or bursting) is held by the cell it knows as its own.
// Empty when both hold, else what broke.
std::string fieldBindingBroken() {
    const creatorBall* builder = creatorBall::Instance;
    const mainscript* controller = mainscript::Instance;
    if (!builder || !controller) return {};
    std::map<const hx::GameObject*, const hx::GameObject*> heldBy;
    for (const hx::ObjectRef& ref : builder->squares) {
        const hx::GameObject* cell = ref.get();
        const Grid* grid = cell ? cell->getComponent<Grid>() : nullptr;
        const hx::GameObject* held = grid ? grid->Busy() : nullptr;
        if (!held) continue;
        const auto [at, first] = heldBy.emplace(held, cell);
        if (!first)
            return "a ball (" + held->name() + ") is held by two cells, " + at->second->name() + " and " + cell->name();
    }
    const hx::GameObject* balls = controller->Balls.get();
    if (!balls) return {};
    for (const hx::GameObject* o : balls->children()) {
        const ball* b = o->getComponent<ball>();
        if (!b || b->NotSorting || o->layer() != Layers::Ball || b->Destroyed() || b->falling || b->setTarget ||
            b->findMesh)
            continue;
        const hx::GameObject* cell = b->mesh.get();
        const Grid* grid = cell ? cell->getComponent<Grid>() : nullptr;
        if (!grid) return "a ball at rest (" + o->name() + ") knows no cell";
        if (grid->Busy() != o)
            return "a ball at rest (" + o->name() + ") is not held by its cell " + cell->name() + " (it holds " +
                   (grid->Busy() ? grid->Busy()->name() : std::string("none")) + ")";
    }
    return {};
}

void check(hx::Engine& e, Watch& w) {
    ++w.frames;
    if (!w.broken.empty()) return;
    auto fail = [&](std::string what) {
        w.broken = "frame " + std::to_string(e.frameCount()) + ": " + what;
        e.quit(); // stops the built-in player
    };
    const GameState state = GamePlay::Instance ? GamePlay::Instance->GameStatus() : GameState::BlockedGame;
    const float moves = LevelData::LimitAmount.get();
    if (state == GameState::Playing && moves < 0) return fail("moves are " + std::to_string(moves) + " while playing");
    const int lives = InitScriptName::InitScript::Lifes;
    if (lives < 0 || lives > 5) return fail("lives are " + std::to_string(lives));
    if (InitScriptName::InitScript::Gems < 0)
        return fail("gems are " + std::to_string(InitScriptName::InitScript::Gems));
    const int score = mainscript::Score();
    if (score < w.lastScore)
        return fail("the score fell from " + std::to_string(w.lastScore) + " to " + std::to_string(score));
    w.lastScore = score;
    const std::vector<hx::GameObject*> live = e.liveObjects();
    w.mostObjects = std::max(w.mostObjects, live.size());
    if (live.size() > kMaxObjects) return fail(std::to_string(live.size()) + " live objects");
    std::map<const hx::GameObject*, double> still;
    for (hx::GameObject* o : live) {
        ball* b = o->getComponent<ball>();
        if (!b || !b->enabled() || b->Destroyed() || b->falling || !(b->setTarget || b->findMesh)) continue;
        const auto it = w.searchingSince.find(o);
        const double since = it == w.searchingSince.end() ? e.time() : it->second;
        if (e.time() - since > kMaxSearchSeconds)
            return fail("a ball (" + o->name() + ") has searched for a cell for more than 10 s");
        w.longestSearch = std::max(w.longestSearch, e.time() - since);
        still[o] = since;
    }
    w.framesWithFlight += !still.empty();
    w.searchingSince = std::move(still);
    if (std::string broken = fieldBindingBroken(); !broken.empty()) return fail(broken);
}

// One game, in this process; prints one line: "ok ..." or "FAIL ...".
int playOne(int level, std::uint64_t seed) {
    // The memory store comes first, so that the level number is written there. Seed and level are
    // both set before the scene loads, so that loading already runs under them.
    hx::Prefs::useMemoryStore();
    hx::Random::shared().seed(seed);
    hx::Prefs::setInt(PlayerKeys::OpenLevel, level);
    Watch w;
    hexpop::AutoPlayer::Result result;
    std::string error;
    bool played = false;
    {
        // The engine lives in this inner block and is torn down before the verdict is printed.
        // Watch, result and error are declared outside because they are read afterwards.
        hx::Engine engine;
        engine.setHeadless(true);
        hexpop::registerScenes(engine);
        if (!engine.loadSceneNow(std::string(SceneNames::Game))) {
            error = "the level scene could not be loaded: " + LevelData::lastError();
        } else {
            // Takes the runner's output, which is never printed, to keep stdout at one line per
            // game.
            std::ostringstream quiet;
            hx::ScriptRunner runner(engine, quiet);
            hexpop::addGameCommands(runner);
            // The order matters: the frame consumes the input, endFrame() closes that input frame,
            // and check() then sees the finished state.
            runner.setFrameFunction([&engine, &w] {
                engine.frame(hx::ScriptRunner::kFrameTime);
                hx::Input::endFrame();
                check(engine, w);
            });
            hexpop::AutoPlayer player(runner, false);
            played = player.play(result, &error, kMaxGameSeconds);
        }
    }
    // Stays empty for a pass, whether the level was won or lost. A broken invariant is tested
    // before the timeout because it is the cause when the game was cut short.
    std::string verdict;
    if (!played)
        verdict = "play could not begin: " + error;
    else if (!w.broken.empty())
        verdict = w.broken;
    else if (result.result == "timeout")
        verdict = "the level did not end within 900 s of game time";
    std::printf("%s level %d seed %llu: %s, score %d, %d shots, %ld frames checked (%ld with a ball in flight, the "
                "longest flight %.2f s), at most %zu objects%s%s\n",
                verdict.empty() ? "ok  " : "FAIL", level, static_cast<unsigned long long>(seed), result.result.c_str(),
                result.score, result.shots, w.frames, w.framesWithFlight, w.longestSearch, w.mostObjects,
                verdict.empty() ? "" : ": ", verdict.c_str());
    // Puts the line out before the process exits, ahead of the leak check.
    std::fflush(stdout);
    return verdict.empty() ? 0 : 1;
}

// Takes only names made of digits: "12.tmx" gives 12, "12b.tmx" is skipped. A folder that cannot
// be opened yields an empty list, which main() reports. Sorting is needed because directory order
// is unspecified.
std::vector<int> shippedLevels() {
    std::vector<int> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(hx::TextAssets::root() / "Levels", ec)) {
        if (entry.path().extension() != ".tmx") continue;
        const std::string stem = entry.path().stem().string();
        if (!stem.empty() && stem.find_first_not_of("0123456789") == std::string::npos) out.push_back(std::stoi(stem));
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

int main(int argc, char** argv) {
    int seeds = 20, jobs = 2, first = 1, last = 1 << 30;
    std::uint64_t firstSeed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--seeds")
            seeds = std::atoi(v.c_str());
        else if (a == "--first-seed")
            firstSeed = std::strtoull(v.c_str(), nullptr, 10);
        else if (a == "--jobs")
            jobs = std::max(1, std::atoi(v.c_str()));
        else if (a == "--levels") {
            const auto dash = v.find('-');
            first = std::atoi(v.c_str());
            last = dash == std::string::npos ? first : std::atoi(v.c_str() + dash + 1);
        } else {
            std::fprintf(stderr, "usage: hexpop_soak [--seeds N] [--first-seed S] [--levels A-B] [--jobs J]\n");
            return 2;
        }
    }
    std::vector<std::pair<int, std::uint64_t>> games;
    for (int level : shippedLevels())
        if (level >= first && level <= last)
            for (int s = 0; s < seeds; ++s) games.push_back({level, firstSeed + std::uint64_t(s)});
    if (games.empty()) {
        std::fprintf(stderr, "soak: no shipped level in that range\n");
        return 2;
    }
    std::map<pid_t, std::pair<int, std::uint64_t>> running;
    int failed = 0;
    std::size_t next = 0;
    auto reap = [&] {
        int status = 0;
        const pid_t pid = ::wait(&status);
        const auto game = running[pid];
        running.erase(pid);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ++failed;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 1)
                std::printf("FAIL level %d seed %llu: the process ended with status %d (a broken assert, a "
                            "sanitizer report or a crash; see above)\n",
                            game.first, static_cast<unsigned long long>(game.second), status);
        }
    };
    while (next < games.size() || !running.empty()) {
        if (next < games.size() && int(running.size()) < jobs) {
            const auto game = games[next++];
            std::fflush(nullptr);
            const pid_t pid = ::fork();
            if (pid == 0) std::exit(playOne(game.first, game.second)); // exit(): the leak check runs
            running[pid] = game;
        } else {
            reap();
        }
    }
    std::printf("soak: %zu games (%zu levels x %d seeds), %d failed\n", games.size(), games.size() / std::size_t(seeds),
                seeds, failed);
    return failed ? 1 : 0;
}
