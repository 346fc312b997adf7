#include <benchmark/benchmark.h>

#include "platform/audio/ClipLibrary.h"

namespace {

// Every clip of the game from scratch: what a run pays, spread over the first plays.
void BM_BuildAllClips(benchmark::State& state) {
    std::size_t frames = 0;
    for (auto _ : state) {
        for (const auto& name : hx::ClipLibrary::names()) {
            auto clip = hx::ClipLibrary::make(name);
            frames += clip->frames();
            benchmark::DoNotOptimize(clip->samples.data());
        }
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BuildAllClips)->Unit(benchmark::kMillisecond);

void BM_BuildClip(benchmark::State& state, const char* name) {
    for (auto _ : state) {
        auto clip = hx::ClipLibrary::make(name);
        benchmark::DoNotOptimize(clip->samples.data());
    }
}
BENCHMARK_CAPTURE(BM_BuildClip, music_map, "music_map")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildClip, music_game, "music_game")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildClip, burst, "burst")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildClip, aplauds, "aplauds")->Unit(benchmark::kMicrosecond);

} // namespace
