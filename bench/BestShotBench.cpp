// One decision of the built-in player (and of the hint): every direction a finger can give, each
// landing foreseen on the field, the best few looked at again with the next ball. The field holds all
// 70 rows of balls of five colours; the prepared-field benchmark shows the share of a decision that
// the geometry of one sweep of directions takes.
#include "BenchGame.h"
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "balls/ball.h"
#include "board/Grid.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/TextAssets.h"
#include "play/BestShot.h"
#include "play/ShotPredictor.h"
#include "play/mainscript.h"

namespace {

// The level started, play begun and a ball ready in the catapult.
std::unique_ptr<hx::Engine> readyGame() {
    hx::Prefs::useMemoryStore();
    hx::Prefs::setInt("OpenLevel", 1);
    hx::TextAssets::setOverride("Levels/1", bench::fullLevel());
    auto engine = bench::freshGame(7);
    if (!bench::startLevel(*engine)) return nullptr;
    GamePlay::Instance->GameStatus(GameState::Playing);
    hx::GameObject* catapult = engine->find("boxCatapult");
    for (int i = 0; i < 120; ++i) {
        engine->frame(1.f / 60);
        hx::GameObject* held = catapult ? catapult->getComponent<Grid>()->Busy() : nullptr;
        if (held && held->getComponent<ball>()->newBall) return engine;
    }
    return nullptr;
}

void BM_BestShotChoose(benchmark::State& state) {
    auto engine = readyGame();
    if (!engine) {
        state.SkipWithError("no ball became ready to shoot");
        return;
    }
    int cell = -1;
    for (auto _ : state) {
        auto aim = hexpop::BestShot::choose();
        cell = aim ? aim->cell : -1;
        benchmark::DoNotOptimize(cell);
    }
    state.counters["cell"] = cell;
    engine.reset();
    LevelState::ResetProcess();
}
BENCHMARK(BM_BestShotChoose)->Unit(benchmark::kMillisecond);

// The 121 directions of one sweep on the captured field, the field prepared once.
void BM_PredictOneSweep(benchmark::State& state) {
    auto engine = readyGame();
    if (!engine) {
        state.SkipWithError("no ball became ready to shoot");
        return;
    }
    const hexpop::ShotPredictor::Field field = hexpop::ShotPredictor::capture();
    const hx::Vec2 from = mainscript::Instance->boxCatapult.get()->position().xy();
    int reached = 0;
    for (auto _ : state) {
        const hexpop::ShotPredictor::Prepared prepared(field);
        reached = 0;
        for (int i = 0; i < 121; ++i) {
            const double rad = (12 + 156.0 * i / 120) * std::numbers::pi / 180;
            reached += prepared.predict(from, {float(std::cos(rad)), float(std::sin(rad))}).cell >= 0;
        }
        benchmark::DoNotOptimize(reached);
    }
    state.counters["reached"] = reached;
    engine.reset();
    LevelState::ResetProcess();
}
BENCHMARK(BM_PredictOneSweep)->Unit(benchmark::kMicrosecond);

} // namespace
