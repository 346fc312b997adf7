// One shot on a full field: from the release in the launcher until the controller starts the sweep
// of detached balls (the ball has flown, found its cell, snapped, wobbled its neighbours and been
// matched). The field holds all 70 rows of balls, so every overlap query and every scan by tag sees
// the largest field a level can have.
#include "BenchGame.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "balls/ball.h"
#include "board/Grid.h"
#include "board/creatorBall.h"
#include "core/GameState.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/TextAssets.h"
#include "platform/ui/UiSystem.h"
#include "platform/view/Camera.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "progress/InitScript.h"
#include "scenes/Scenes.h"

namespace {

using bench::fullLevel;
using bench::gameState;

// The level started, play begun through the pre-level panel's button (as a player begins it) and a ball
// ready in the catapult; null when that never happened. A release while the panel is still up belongs
// to the panel, so a level put into play behind it would never take the shot.
hx::GameObject* readyShot(hx::Engine& e) {
    for (int i = 0; i < 900 && gameState() != GameState::PreTutorial; ++i) e.frame(1.f / 60);
    if (gameState() != GameState::PreTutorial) return nullptr;
    if (!e.system<hx::UiSystem>().clickByPath("Canvas/PreTutorial/Window/PlayButton")) return nullptr;
    e.frame(1.f / 60);
    e.system<hx::UiSystem>().clickByPath("Canvas/Tutorial/Image/PlayButton"); // a help page, when one is shown
    for (int i = 0; i < 900 && gameState() != GameState::Playing; ++i) e.frame(1.f / 60);
    if (gameState() != GameState::Playing) return nullptr;
    hx::GameObject* catapult = e.find("boxCatapult");
    for (int i = 0; i < 120; ++i) {
        e.frame(1.f / 60);
        hx::GameObject* held = catapult ? catapult->getComponent<Grid>()->Busy() : nullptr;
        if (held && held->getComponent<ball>()->newBall) return held;
    }
    return nullptr;
}

void BM_ShotOnAFullField(benchmark::State& state) {
    hx::Prefs::useMemoryStore();
    hx::Prefs::setInt("OpenLevel", 1);
    const std::string level = fullLevel();
    std::vector<double> frameMicros;
    int shotFrames = 0, groupSize = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = bench::freshGame(99, level);
        hx::GameObject* shot = engine->loadSceneNow("game") ? readyShot(*engine) : nullptr;
        if (!shot) {
            state.SkipWithError("no ball became ready to shoot");
            break;
        }
        const hx::Vec2 aim = hx::Camera::main()->worldToScreen({shot->position().x, 3, 0});
        hx::Input::feedPointerDown(aim);
        engine->frame(1.f / 60);
        hx::Input::endFrame();
        hx::Input::feedPointerUp(aim);
        state.ResumeTiming();

        int frames = 0;
        bool launched = false;
        do {
            const auto t0 = std::chrono::steady_clock::now();
            engine->frame(1.f / 60);
            const auto t1 = std::chrono::steady_clock::now();
            hx::Input::endFrame();
            frameMicros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            launched = launched || mainscript::Instance->newBall2;
        } while (++frames < 600 && !(launched && !mainscript::Instance->newBall2));

        state.PauseTiming();
        if (frames >= 600) {
            state.SkipWithError("the shot was never resolved");
            break;
        }
        shotFrames = frames;
        groupSize = mainscript::Instance->countOfPreparedToDestroy;
        engine.reset();
        LevelState::ResetProcess();
        state.ResumeTiming();
    }
    if (!frameMicros.empty()) {
        std::nth_element(frameMicros.begin(), frameMicros.begin() + long(frameMicros.size() / 2), frameMicros.end());
        state.counters["median_frame_us"] = frameMicros[frameMicros.size() / 2];
    }
    state.counters["shot_frames"] = shotFrames;
    state.counters["group"] = groupSize;
}
BENCHMARK(BM_ShotOnAFullField)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
