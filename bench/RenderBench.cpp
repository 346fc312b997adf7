// Cost of a frame on the software backend (drawn whole, drawn where it changed, scrolled, skipped) and of
// the per-frame texture lookups.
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

// A full field of balls, a dotted aim line and a few labels; `moving`: the index of a ball that
// moves a little every frame (-1: none).
void drawField(hx::RenderBackend& backend, int balls, int moving, int frame, float scroll = 0) {
    static std::vector<hx::Vec2f> aim;
    if (aim.empty())
        for (int k = 0; k < 20; ++k) aim.push_back({270.f + k * 3.f, 900.f - k * 30.f});
    backend.beginFrame({0.1f, 0.12f, 0.2f, 1});
    for (int b = 0; b < balls; ++b) {
        hx::SpriteDraw s;
        s.texture = backend.texture(kBalls[b % 5], 48, 48);
        s.center = {30.f + (b % 11) * 48.f, 30.f + (b / 11) * 42.f + scroll};
        if (b == moving) s.center.x += static_cast<float>(frame % 40);
        s.size = {48, 48};
        backend.drawSprite(s);
    }
    backend.drawLine(aim, 4, {1, 1, 1, 0.6f});
    for (int t = 0; t < 4; ++t) {
        hx::TextDraw label;
        label.text = "Score " + std::to_string(1000 * t);
        label.anchor = {270, 40.f + t * 40.f};
        label.outline = {0, 0, 0, 1};
        label.outlineWidth = 2;
        backend.drawText(label);
    }
    backend.endFrame();
}

// Every frame drawn whole, as when everything moves.
void BM_SoftwareFrame(benchmark::State& state) {
    auto backend = hx::createSoftwareBackend(540, 960);
    backend->setIncremental(false);
    for (auto _ : state) {
        backend->invalidate();
        drawField(*backend, static_cast<int>(state.range(0)), -1, 0);
    }
}
BENCHMARK(BM_SoftwareFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// One ball in the middle of the drawing order moves: only its boxes are drawn.
void BM_SoftwareFrameOneMoving(benchmark::State& state) {
    auto backend = hx::createSoftwareBackend(540, 960);
    const int balls = static_cast<int>(state.range(0));
    int frame = 0;
    for (auto _ : state) drawField(*backend, balls, balls / 2, ++frame);
    state.counters["redrawn_px"] = static_cast<double>(backend->lastFrame().redrawnPixels);
}
BENCHMARK(BM_SoftwareFrameOneMoving)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// The whole field scrolls 4 pixels a frame, down and back up, under labels that stay: the shown
// frame is copied moved and only what comes into view and the labels are drawn.
void BM_SoftwareFrameScrolled(benchmark::State& state) {
    auto backend = hx::createSoftwareBackend(540, 960);
    const int balls = static_cast<int>(state.range(0));
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        const int step = frame % 60;
        drawField(*backend, balls, -1, 0, 4.f * static_cast<float>(step < 30 ? step : 60 - step));
    }
    state.counters["redrawn_px"] = static_cast<double>(backend->lastFrame().redrawnPixels);
}
BENCHMARK(BM_SoftwareFrameScrolled)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// Nothing moves: the frame is recorded, compared and skipped.
void BM_SoftwareFrameUnchanged(benchmark::State& state) {
    auto backend = hx::createSoftwareBackend(540, 960);
    for (auto _ : state) drawField(*backend, static_cast<int>(state.range(0)), -1, 0);
    state.counters["drawn"] = static_cast<double>(backend->framesDrawn());
}
BENCHMARK(BM_SoftwareFrameUnchanged)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
