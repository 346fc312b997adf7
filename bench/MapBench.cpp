/*
 * Times single frames of the map scene, with the render and interface systems added before the
 * scene loads. The argument picks a resting map or one kept in motion by wheel input, which is fed
 * ahead of the frame that consumes it and closed off after it.
 */
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/map/LevelMap.h"
#include "platform/ui/UiSystem.h"
#include "platform/view/RenderSystem.h"
#include "scenes/Scenes.h"

namespace {

// A frame of the level map scene (null renderer): still, and while a flick carries it along.
void BM_MapFrame(benchmark::State& state) {
    const bool scrolling = state.range(0) != 0;
    hx::Prefs::useMemoryStore();
    hx::Engine engine;
    engine.system<hx::RenderSystem>();
    engine.system<hx::UiSystem>();
    hexpop::registerScenes(engine);
    engine.loadSceneNow(1);
    // Ten untimed frames keep the scene's first-frame work out of the figures.
    for (int i = 0; i < 10; ++i) engine.frame(1.f / 60);
    auto* map = engine.findObjectOfType<hx::LevelMap>();
    float direction = 1;
    for (auto _ : state) {
        if (scrolling && map->velocity() == 0) {
            // A new push is given only once the map has come to rest. At the top end it turns
            // back, at zero it goes forward, and in between it keeps its direction.
            direction = map->scroll() >= map->maxScroll() ? -1.f : map->scroll() <= 0 ? 1.f : direction;
            hx::Input::feedWheel(3 * direction);
        }
        engine.frame(1.f / 60);
        hx::Input::endFrame();
    }
    // This list is static and outlives the engine, so it is emptied before another run builds its
    // own scene.
    hx::LevelMap::levelSelected.clear();
}
BENCHMARK(BM_MapFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
