// A burst that drops 300 balls at once on a full 70-row field: every frame of the following three
// seconds, with the falling balls under gravity, the walls and the pots catching them.
#include "BenchGame.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "balls/ball.h"
#include "board/Grid.h"
#include "board/creatorBall.h"
#include "core/GameState.h"
#include "core/Layers.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/TextAssets.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "progress/InitScript.h"
#include "scenes/Scenes.h"

namespace {

constexpr int kDropped = 300;
constexpr int kFrames = 180; // three seconds at 60 frames a second

using bench::fullLevel;

void BM_ThreeHundredBallsFall(benchmark::State& state) {
    hx::Prefs::useMemoryStore();
    hx::Prefs::setInt("OpenLevel", 1);
    const std::string level = fullLevel();
    std::vector<double> frameMicros;
    int landed = 0;
    // HEXPOP_BENCH_SLOW=N prints where the time of every frame slower than N us went.
    const char* slowEnv = std::getenv("HEXPOP_BENCH_SLOW");
    const double slow = slowEnv ? std::atof(slowEnv) : 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = bench::freshGame(7, level);
        if (!bench::startLevel(*engine)) {
            state.SkipWithError("the level never started");
            break;
        }
        GamePlay::Instance->GameStatus(GameState::Playing);
        // The lowest 300 balls of the field: the ones a burst near the bottom cuts loose.
        std::vector<hx::GameObject*> field = engine->findAllOnLayer(Layers::Ball);
        std::sort(field.begin(), field.end(),
                  [](hx::GameObject* a, hx::GameObject* b) { return a->position().y < b->position().y; });
        field.resize(std::min<std::size_t>(field.size(), kDropped));
        const int scoreBefore = mainscript::Score();
        state.ResumeTiming();

        for (auto* o : field)
            if (auto* b = o->getComponent<ball>()) b->StartFall();
        for (int f = 0; f < kFrames; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            engine->frame(1.f / 60);
            const auto t1 = std::chrono::steady_clock::now();
            const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
            frameMicros.push_back(us);
            if (slow > 0 && us > slow) {
                const auto& t = engine->lastFrameTimings();
                std::fprintf(stderr,
                             "frame %d: %.0f us: fixed %.0f physics %.0f contacts %.0f update %.0f routines %.0f "
                             "late %.0f render %.0f destroy %.0f\n",
                             f, us, t.fixed, t.physics, t.contacts, t.update, t.routines, t.late, t.render, t.destroy);
            }
        }

        state.PauseTiming();
        landed = mainscript::Score() - scoreBefore;
        engine.reset();
        LevelState::ResetProcess();
        state.ResumeTiming();
    }
    if (!frameMicros.empty()) {
        std::vector<double> sorted = frameMicros;
        std::sort(sorted.begin(), sorted.end());
        state.counters["median_frame_us"] = sorted[sorted.size() / 2];
        state.counters["worst_frame_us"] = sorted.back();
    }
    state.counters["pot_points"] = landed;
}

} // namespace

BENCHMARK(BM_ThreeHundredBallsFall)->Unit(benchmark::kMillisecond)->Iterations(3);
