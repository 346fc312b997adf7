// Starting a level: the full 770-tile file is read, the scene is built with its 781 cells and the
// balls of the map, and the first frames run until the level is offered to the player.
#include "BenchGame.h"
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "board/Grid.h"
#include "board/creatorBall.h"
#include "core/GameState.h"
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

// A crowded vertical level: the top 40 rows full of balls of five colours and random cells, the rest
// empty, as the larger shipped levels are.
std::string crowdedLevel() {
    std::string out = "<?xml version=\"1.0\"?>\n<map width=\"11\" height=\"70\">\n <properties>\n"
                      "  <property name=\"GM\" value=\"0\"/>\n  <property name=\"LMT\" value=\"40\"/>\n"
                      "  <property name=\"COLORS\" value=\"5\"/>\n </properties>\n <layer><data>\n";
    for (int i = 0; i < LevelData::cellCount; ++i) {
        const int row = i / LevelData::columns;
        const int v = row < 40 ? 1 + (i * 7 + row) % 6 : 0;
        out += "<tile gid=\"" + std::to_string(v) + "\"/>";
    }
    return out + "\n </data></layer>\n</map>\n";
}

void BM_LevelStart(benchmark::State& state) {
    hx::Prefs::useMemoryStore();
    hx::Prefs::setInt("OpenLevel", 1);
    const std::string level = crowdedLevel();
    std::size_t cells = 0, balls = 0;
    int framesToPanel = 0;
    for (auto _ : state) {
        LevelState::ResetProcess(); // drops the text overrides too
        hx::TextAssets::setOverride("Levels/1", level);
        hx::Random::shared().seed(99);
        auto engine = std::make_unique<hx::Engine>();
        hexpop::registerScenes(*engine);
        if (!engine->loadSceneNow("game")) {
            state.SkipWithError("the level scene is missing");
            break;
        }
        int frames = 0;
        do {
            engine->frame(1.f / 60);
        } while (++frames < 600 && !(GamePlay::Instance && GamePlay::Instance->GameStatus() == GameState::PreTutorial));
        state.PauseTiming();
        if (frames >= 600 || !creatorBall::Instance) {
            state.SkipWithError("the level never reached PreTutorial");
            break;
        }
        cells = creatorBall::Instance->squares.size();
        framesToPanel = frames;
        balls = engine->find("-Ball")->children().size();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["cells"] = double(cells);
    state.counters["balls"] = double(balls);
    state.counters["frames"] = double(framesToPanel);
    LevelState::ResetProcess();
    hx::TextAssets::clearOverrides();
}
BENCHMARK(BM_LevelStart)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->DisplayAggregatesOnly(true);

// The start as the whole-game benches count it (scene load and the first frame) on a full field of
// `rows` rows: the figure the level-start target is about, repeated for a steady median.
void BM_FullFieldStart(benchmark::State& state) {
    hx::Prefs::useMemoryStore();
    hx::Prefs::setInt("OpenLevel", 1);
    const std::string level = bench::fullLevel(int(state.range(0)));
    std::size_t balls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LevelState::ResetProcess(); // drops the text overrides too
        hx::TextAssets::setOverride("Levels/1", level);
        hx::Random::shared().seed(5);
        auto engine = std::make_unique<hx::Engine>();
        hexpop::registerScenes(*engine);
        state.ResumeTiming();
        if (!engine->loadSceneNow("game")) {
            state.SkipWithError("the level scene is missing");
            break;
        }
        engine->frame(1.f / 60);
        state.PauseTiming();
        if (hx::GameObject* field = engine->find("-Ball")) balls = field->children().size();
        engine.reset();
        LevelState::ResetProcess();
        state.ResumeTiming();
    }
    state.counters["balls"] = double(balls);
    hx::TextAssets::clearOverrides();
}
BENCHMARK(BM_FullFieldStart)
    ->Arg(10)
    ->Arg(35)
    ->Arg(70)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->DisplayAggregatesOnly(true);

} // namespace
