/*
 * Times three per-frame jobs of the engine by themselves: finding the UI element under a point,
 * stepping particles and advancing tweens. Each benchmark builds its own engine and objects first,
 * and the timed loop then calls the one system or component directly instead of running whole
 * engine frames.
 */
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace hx;

// Hit testing a canvas of dialogs, each with a background and a row of buttons.
void BM_UiHitTest(benchmark::State& state) {
    Engine engine;
    auto& canvas = engine.create("Canvas");
    canvas.addComponent<Canvas>();
    for (int d = 0; d < state.range(0); ++d) {
        auto& dialog = engine.create("Dialog", &canvas);
        dialog.addComponent<UiRect>().setAnchor({0.5f, 0.5f});
        dialog.addComponent<UiImage>("panel");
        for (int b = 0; b < 5; ++b) {
            auto& button = engine.create("Button", &dialog);
            auto& r = button.addComponent<UiRect>();
            // Spreads the five buttons across the dialog, with horizontal anchors at 0.1, 0.3,
            // 0.5, 0.7 and 0.9.
            r.setAnchor({0.2f * float(b) + 0.1f, 0.2f});
            r.sizeDelta = {60, 40};
            button.addComponent<UiImage>("button");
            button.addComponent<UiButton>("Play");
        }
    }
    auto& ui = engine.system<UiSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(ui.hitTest({270, 500}));
}
BENCHMARK(BM_UiHitTest)->Arg(4)->Arg(32);

// One emitter with many living particles, stepped at 60 frames per second.
void BM_ParticleStep(benchmark::State& state) {
    Engine engine;
    Random::shared().seed(1);
    auto& o = engine.create("Burst");
    auto& p = o.addComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.maxParticles = int(state.range(0));
    p.burstCount = int(state.range(0));
    // So long a lifetime that no particle runs out during the run, which keeps the work per step
    // constant.
    p.lifetimeMin = p.lifetimeMax = 1e9f;
    p.gravity = {0, -9.8f};
    p.play();
    for (auto _ : state) p.simulate(1.f / 60);
    // Lets the report give particles per second: 1000 particles over 10 steps are 10000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParticleStep)->Arg(100)->Arg(1000);

// Many tweens running at once, each frame of the engine.
void BM_TweenFrame(benchmark::State& state) {
    Engine engine;
    std::vector<GameObject*> balls;
    for (int i = 0; i < state.range(0); ++i) balls.push_back(&engine.create("ball"));
    auto& tweens = engine.system<TweenSystem>();
    for (auto _ : state) {
        state.PauseTiming();
        // Starts a new batch only when no tween is left, with the clock paused, so creating tweens
        // does not count as frame time.
        if (tweens.activeCount() == 0)
            for (auto* b : balls) Tween::moveTo(*b, {5, 5, 0}, 1000.f);
        state.ResumeTiming();
        tweens.lateFrame(1.f / 60);
    }
}
BENCHMARK(BM_TweenFrame)->Arg(100);

} // namespace
