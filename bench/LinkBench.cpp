// Linking every ball of a full 70-row field to its neighbours, as done after every shot and at the
// level start: one overlap query per ball.
#include "BenchGame.h"
#include <benchmark/benchmark.h>

#include <memory>

#include "board/creatorBall.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/TextAssets.h"
#include "play/mainscript.h"
#include "scenes/Scenes.h"

namespace {

void BM_LinkEveryBall(benchmark::State& state) {
    hx::Prefs::useMemoryStore();
    hx::Prefs::setInt("OpenLevel", 1);
    auto engine = bench::freshGame(7, bench::fullLevel());
    if (!bench::startLevel(*engine) || !mainscript::Instance) {
        state.SkipWithError("the level never started");
        return;
    }
    if (state.range(0) && creatorBall::Instance) creatorBall::Instance->EnableGridColliders();
    for (auto _ : state) mainscript::Instance->connectNearBallsGlobal();
    engine.reset();
    LevelState::ResetProcess();
    hx::TextAssets::clearOverrides();
}
// Argument 1: with the 781 cell shapes switched on, as while a shot looks for its cell.
BENCHMARK(BM_LinkEveryBall)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
