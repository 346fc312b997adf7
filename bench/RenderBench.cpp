// Cost of a frame on the software backend and of the per-frame texture and text lookups.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/render/RenderBackend.h"

namespace {

const char* const kBalls[] = {"ball_blue", "ball_green", "ball_red", "ball_violet", "ball_yellow"};

void BM_TextureLookup(benchmark::State& state) {
    auto backend = hx::createSoftwareBackend(540, 960);
    for (const char* n : kBalls) backend->texture(n, 48, 48);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(backend->texture(kBalls[i++ % 5], 48, 48));
}
BENCHMARK(BM_TextureLookup);

// A full field of balls, a dotted aim line and a few labels.
void BM_SoftwareFrame(benchmark::State& state) {
    auto backend = hx::createSoftwareBackend(540, 960);
    const int balls = static_cast<int>(state.range(0));
    std::vector<hx::Vec2f> aim;
    for (int k = 0; k < 20; ++k) aim.push_back({270.f + k * 3.f, 900.f - k * 30.f});
    for (auto _ : state) {
        backend->beginFrame({0.1f, 0.12f, 0.2f, 1});
        for (int b = 0; b < balls; ++b) {
            hx::SpriteDraw s;
            s.texture = backend->texture(kBalls[b % 5], 48, 48);
            s.center = {30.f + (b % 11) * 48.f, 30.f + (b / 11) * 42.f};
            s.size = {48, 48};
            backend->drawSprite(s);
        }
        backend->drawLine(aim, 4, {1, 1, 1, 0.6f});
        for (int t = 0; t < 4; ++t) {
            hx::TextDraw label;
            label.text = "Score " + std::to_string(1000 * t);
            label.anchor = {270, 40.f + t * 40.f};
            label.outline = {0, 0, 0, 1};
            label.outlineWidth = 2;
            backend->drawText(label);
        }
        backend->endFrame();
    }
}
BENCHMARK(BM_SoftwareFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
