// The engine's per-frame cost with many objects, and copying a ball-like template in and out.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/view/SpriteRenderer.h"

namespace {

// The counter is what lets the benchmark show afterwards that updates were really dispatched, so
// an engine that skipped them cannot pass for a fast one.
struct Ticker : hx::ComponentOf<Ticker, hx::Behaviour> {
    int ticks = 0;
    void update() override { ++ticks; }
};
// Overrides no callback, so it adds one more component with a plain value to copy, without adding
// per-frame work of its own.
struct Holder : hx::ComponentOf<Holder, hx::Behaviour> {
    int colour = 1;
};
struct Mover : hx::ComponentOf<Mover, hx::Behaviour> {
    hx::Vec3 target;
    void start() override { target = gameObject().position(); }
};

void BM_FrameWith2000TrivialBehaviours(benchmark::State& state) {
    hx::Engine e;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 2000; ++i) tickers.push_back(&e.create("o" + std::to_string(i)).addComponent<Ticker>());
    e.frame(1.f / 60); // starts
    for (auto _ : state) e.frame(1.f / 60);
    // The warm-up frame may already have added a tick, so the count can exceed the iterations and
    // only a shortfall is an error. The first object stands for the rest.
    if (tickers.front()->ticks < int(state.iterations())) state.SkipWithError("the behaviours did not run");
    // Makes the reported rate behaviour updates per second rather than frames: 10 iterations count
    // as 20000 items.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * 2000);
}
BENCHMARK(BM_FrameWith2000TrivialBehaviours)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->DisplayAggregatesOnly(true);

// 100 copies of a ball-like template (sprite, box and circle shapes, three behaviours) made, then
// destroyed, then the frame that removes them.
void BM_InstantiateDestroyBallTemplate(benchmark::State& state) {
    constexpr int kBatch = 100;
    hx::Engine e;
    hx::GameObject& parent = e.create("-Ball");
    hx::GameObject& t = e.createTemplate("ball");
    t.setLayer(9);
    t.addComponent<hx::SpriteRenderer>().sprite = {"ball_blue", {0.66f, 0.66f}};
    t.addComponent<hx::BoxCollider2D>().setSize({0.6f, 0.6f});
    t.addComponent<hx::CircleCollider2D>().setRadius(0.3f);
    t.addComponent<Holder>();
    t.addComponent<Mover>();
    t.addComponent<Ticker>();
    std::vector<hx::GameObject*> made;
    // Reserved once, and clear() keeps the capacity, so the timed loop doesn't pay for growing the
    // vector.
    made.reserve(kBatch);
    for (auto _ : state) {
        made.clear();
        // Copies are laid out in rows of 11. Copy 25 is column 3 of row 2, at x 2.01 and y -1.16.
        for (int i = 0; i < kBatch; ++i)
            made.push_back(&e.instantiate(t, {0.67f * float(i % 11), -0.58f * float(i / 11), -1}, &parent));
        for (auto* o : made) e.destroy(*o);
        // Removal happens in this frame, so it belongs to the measured cost. The pointers in
        // `made` must not be used after it; the next pass clears them before adding new ones.
        e.frame(1.f / 60);
    }
    // The template is created outside this parent, so once the last batch is removed the parent
    // must be empty.
    if (parent.childCount() != 0) state.SkipWithError("copies were left behind");
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kBatch);
}
BENCHMARK(BM_InstantiateDestroyBallTemplate)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->DisplayAggregatesOnly(true);

} // namespace
