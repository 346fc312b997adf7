// Whole-game frame costs: a level driven by scripted shots through the script runner, every frame timed
// with a steady clock (headless, so nothing is drawn). Reported as counters: the median, 99th percentile
// and worst frame in microseconds, the world step (physics) and everything else (logic) apart, and the
// level start (scene load and first frame) in milliseconds. Levels: a shipped one, and full fields of 10,
// 35 and 70 rows in five colours.
#include "BenchGame.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/Grid.h"
#include "board/creatorBall.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Script.h"
#include "platform/ScriptRunner.h"
#include "platform/TextAssets.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "progress/InitScript.h"
#include "scenes/Scenes.h"

namespace {

using Clock = std::chrono::steady_clock;

// The same shots every time: play, then a fan of aims across the field, each waited out.
std::string shots(int count) {
    std::string s = "play\n";
    const float xs[] = {0, -1.5f, 1.5f, -3, 3, -0.75f, 0.75f, -2.25f, 2.25f};
    for (int i = 0; i < count; ++i) s += "shoot " + std::to_string(xs[i % 9]) + " 4\nidle 20\n";
    return s;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    auto at = v.begin() + long(p * double(v.size() - 1));
    std::nth_element(v.begin(), at, v.end());
    return *at;
}

// Plays level 1 (the override, when given, replaces the shipped file) with the shots.
void playLevel(benchmark::State& state, const std::string* levelText, int shotCount) {
    std::vector<double> frameMicros, physicsMicros, logicMicros, startMillis;
    // HEXPOP_BENCH_SLOW=N prints where the time of every frame slower than N us went.
    const char* slowEnv = std::getenv("HEXPOP_BENCH_SLOW");
    const double slow = slowEnv ? std::atof(slowEnv) : 0;
    for (auto _ : state) {
        LevelState::ResetProcess();
        hx::TextAssets::clearOverrides();
        if (levelText) hx::TextAssets::setOverride("Levels/1", *levelText);
        hx::Prefs::useMemoryStore();
        hx::Prefs::setInt("OpenLevel", 1);
        hx::Random::shared().seed(5);
        auto engine = std::make_unique<hx::Engine>();
        hexpop::registerScenes(*engine);
        const auto t0 = Clock::now();
        const bool loaded = engine->loadSceneNow("game");
        if (loaded) engine->frame(hx::ScriptRunner::kFrameTime);
        startMillis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!loaded) {
            state.SkipWithError("the level scene did not load");
            break;
        }
        hx::Input::endFrame();
        std::ostringstream sink;
        hx::ScriptRunner runner(*engine, sink);
        hexpop::addGameCommands(runner);
        runner.setFrameFunction([&] {
            const auto f0 = Clock::now();
            engine->frame(hx::ScriptRunner::kFrameTime);
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - f0).count();
            const auto& t = engine->lastFrameTimings();
            frameMicros.push_back(us);
            physicsMicros.push_back(t.physics);
            logicMicros.push_back(t.total - t.physics);
            if (slow > 0 && us > slow)
                std::fprintf(stderr,
                             "frame %llu: %.0f us: fixed %.0f physics %.0f contacts %.0f update %.0f routines %.0f "
                             "late %.0f render %.0f destroy %.0f (at %.6f s)\n",
                             (unsigned long long)engine->frameCount(), us, t.fixed, t.physics, t.contacts, t.update,
                             t.routines, t.late, t.render, t.destroy,
                             std::chrono::duration<double>(f0.time_since_epoch()).count());
            hx::Input::endFrame();
        });
        std::string error;
        if (runner.run(hx::Script::parse(shots(shotCount), "bench"), &error) != 0) {
            state.SkipWithError(error.c_str());
            break;
        }
        engine.reset();
        LevelState::ResetProcess();
    }
    hx::TextAssets::clearOverrides();
    state.counters["frames"] = double(frameMicros.size());
    state.counters["median_frame_us"] = percentile(frameMicros, 0.5);
    state.counters["p99_frame_us"] = percentile(frameMicros, 0.99);
    state.counters["worst_frame_us"] =
        frameMicros.empty() ? 0 : *std::max_element(frameMicros.begin(), frameMicros.end());
    state.counters["median_physics_us"] = percentile(physicsMicros, 0.5);
    state.counters["p99_physics_us"] = percentile(physicsMicros, 0.99);
    state.counters["median_logic_us"] = percentile(logicMicros, 0.5);
    state.counters["p99_logic_us"] = percentile(logicMicros, 0.99);
    state.counters["level_start_ms"] = percentile(startMillis, 0.5);
}

void BM_ShippedLevelPlayed(benchmark::State& state) {
    playLevel(state, nullptr, 6);
}
BENCHMARK(BM_ShippedLevelPlayed)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FullFieldPlayed(benchmark::State& state) {
    const std::string level = bench::fullLevel(int(state.range(0)));
    playLevel(state, &level, 6);
}
BENCHMARK(BM_FullFieldPlayed)->Arg(10)->Arg(35)->Arg(70)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
