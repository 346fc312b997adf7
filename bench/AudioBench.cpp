#include <benchmark/benchmark.h>

#include <vector>

#include "core/GameSounds.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/VoiceMix.h"

namespace {

// The game's clips, as the game hands them to the library before its first scene.
const bool installed = (InstallGameSounds(), true);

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
BENCHMARK_CAPTURE(BM_BuildClip, music_start, "music_start")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildClip, music_map, "music_map")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildClip, music_game, "music_game")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildClip, burst, "burst")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildClip, aplauds, "aplauds")->Unit(benchmark::kMicrosecond);

// One device buffer (1024 frames) of the music under `state.range(0)` effects: the work of the
// device's thread, which must stay far below the 23 ms the buffer lasts.
void BM_MixBuffer(benchmark::State& state) {
    const char* effects[] = {"burst", "combo3", "pops", "swish0", "spark", "hit"};
    const hx::AudioClip* music = hx::ClipLibrary::instance().find("music_game");
    std::vector<const hx::AudioClip*> clips;
    for (const char* name : effects) clips.push_back(hx::ClipLibrary::instance().find(name));
    std::vector<std::int16_t> out(2 * 1024);
    for (auto _ : state) {
        state.PauseTiming();
        hx::VoiceMix mix;
        mix.start(*music, 1, 1, true);
        for (int i = 0; i < state.range(0); ++i) mix.start(*clips[std::size_t(i) % clips.size()], 0, 1, true);
        state.ResumeTiming();
        mix.render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixBuffer)->Arg(0)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

} // namespace
