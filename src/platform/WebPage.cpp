#include "platform/WebPage.h"

#if defined(__EMSCRIPTEN__)
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ScriptRunner.h"
#include "platform/SdlEventPump.h"
#include "platform/map/LevelMap.h"
#include "platform/render/LetterboxBackend.h"
#include "platform/ui/UiSystem.h"

// SDL's audio calls two helpers of the runtime that nothing else asks the linker for; this function
// (web/runtime-helpers.js) brings them in.
extern "C" void hexpop_runtime_helpers();

namespace hx::WebPage {

namespace {

struct Loop {
    Engine* engine = nullptr;
    double last = 0;
    std::uint64_t calls = 0;    // the animation frames that reached the loop
    std::uint64_t pausedAt = 0; // the call on which the engine last went from running to paused
    bool wasPaused = false;
    std::vector<float> frameMs; // how long each game frame took, for the page's benchmark
};

Loop& loop() {
    static Loop l;
    return l;
}

ScriptRunner*& runner() {
    static ScriptRunner* r = nullptr;
    return r;
}

bool number(std::string_view text, float& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && p == text.data() + text.size();
}

// Where a thing is on the canvas, in its pixels: "level:N" (a level's button on the map), "world:X,Y"
// (a point of the field) or the name or path of an interface button.
std::optional<Vec2> locate(std::string_view what) {
    ScriptRunner* r = runner();
    if (!r) return std::nullopt;
    Engine& engine = r->engine();
    std::optional<Vec2> world, inArea;
    if (what.rfind("level:", 0) == 0) {
        float n = 0;
        auto* map = engine.findObjectOfType<LevelMap>();
        if (!map || !number(what.substr(6), n)) return std::nullopt;
        GameObject* button = map->buttonOf(int(n));
        if (!button) return std::nullopt;
        world = Vec2{button->position().x, button->position().y};
    } else if (what.rfind("world:", 0) == 0) {
        const std::string_view xy = what.substr(6);
        const std::size_t comma = xy.find(',');
        Vec2 p;
        if (comma == std::string_view::npos || !number(xy.substr(0, comma), p.x) || !number(xy.substr(comma + 1), p.y))
            return std::nullopt;
        world = p;
    } else if (auto* ui = engine.findSystem<UiSystem>()) {
        GameObject* button = ui->findButton(what);
        if (!button) return std::nullopt;
        auto rect = ui->screenRect(*button);
        if (!rect) return std::nullopt;
        inArea = rect->center();
    }
    if (world) {
        Vec2 screen;
        std::string error;
        if (!r->worldToScreen(*world, screen, &error)) return std::nullopt;
        inArea = screen;
    }
    if (!inArea) return std::nullopt;
    const WindowRect area = LetterboxBackend::currentArea();
    return Vec2{inArea->x + float(area.x), inArea->y + float(area.y)};
}

std::vector<std::function<void()>>& nextFrameWork() {
    static std::vector<std::function<void()>> work;
    return work;
}

std::deque<std::function<bool()>>& idleWork() {
    static std::deque<std::function<bool()>> work;
    return work;
}

// One animation frame: the events, one game frame on the time since the last one (a tab that was
// hidden comes back with at most a tenth of a second, as after any stall), then a piece of idle work.
void frame(void*) {
    Loop& l = loop();
    Engine& engine = *l.engine;
    ++l.calls;
    SdlEventPump::pump(engine); // a quit has no meaning in a page: the page stays
    auto pending = std::move(nextFrameWork());
    nextFrameWork().clear();
    for (auto& work : pending) work();
    const double now = emscripten_get_now() / 1000.0;
    const double dt = now - l.last;
    l.last = now;
    if (engine.paused() && !l.wasPaused) l.pausedAt = l.calls;
    l.wasPaused = engine.paused();
    if (!engine.paused()) {
        engine.frame(float(dt > 0.1 ? 0.1 : dt));
        Input::endFrame();
        if (l.frameMs.size() < 100000) l.frameMs.push_back(float(emscripten_get_now() - now * 1000.0));
    }
    auto& work = idleWork();
    if (!work.empty() && !work.front()()) work.pop_front();
}

} // namespace

int runFrames(Engine& engine) {
    hexpop_runtime_helpers();
    loop().engine = &engine;
    loop().last = emscripten_get_now() / 1000.0;
    EM_ASM({
        if (Module.hexpopStarted) Module.hexpopStarted();
    });
    // 0: the browser's animation frames, which it holds while the tab is hidden.
    emscripten_set_main_loop_arg(frame, nullptr, 0, 1);
    return 0; // not reached
}

void setRunner(ScriptRunner* r) {
    runner() = r;
}

void addIdleWork(std::function<bool()> piece) {
    idleWork().push_back(std::move(piece));
}

void beforeNextFrame(std::function<void()> work) {
    nextFrameWork().push_back(std::move(work));
}

void flushStorage() {
    EM_ASM({
        if (Module.hexpopFlush) Module.hexpopFlush();
    });
}

} // namespace hx::WebPage

// The page's hooks. The same JSON as the script command `dump`:
extern "C" EMSCRIPTEN_KEEPALIVE const char* hexpop_dump() {
    static std::string text;
    hx::ScriptRunner* r = hx::WebPage::runner();
    text = r ? r->dump().dump() : std::string("null");
    return text.c_str();
}

// The game frames' times since the last call, in milliseconds: count, median, 99th percentile, worst.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hexpop_frame_times() {
    static std::string text;
    auto& times = hx::WebPage::loop().frameMs;
    std::vector<float> sorted = times;
    times.clear();
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) {
        return sorted.empty() ? 0.0 : double(sorted[std::size_t(q * double(sorted.size() - 1))]);
    };
    text =
        nlohmann::json{{"frames", sorted.size()}, {"median_ms", at(0.5)}, {"p99_ms", at(0.99)}, {"worst_ms", at(1.0)}}
            .dump();
    return text.c_str();
}

// The page loop's own state, for a test that finds the game's frames standing still: the animation
// frames that reached the loop, the game's frames, whether the engine is paused and since which call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hexpop_loop_state() {
    static std::string text;
    const auto& l = hx::WebPage::loop();
    text = nlohmann::json{{"loop_calls", l.calls},
                          {"frame", l.engine ? l.engine->frameCount() : 0},
                          {"paused", l.engine && l.engine->paused()},
                          {"paused_at_call", l.pausedAt}}
               .dump();
    return text.c_str();
}

// Where a thing is on the canvas, as {"x": .., "y": ..} in the canvas's pixels, or null.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hexpop_locate(const char* what) {
    static std::string text;
    const auto at = hx::WebPage::locate(what ? what : "");
    text = at ? nlohmann::json{{"x", at->x}, {"y", at->y}}.dump() : std::string("null");
    return text.c_str();
}

#else

namespace hx::WebPage {
int runFrames(Engine&) {
    return 0;
}
void setRunner(ScriptRunner*) {}
void addIdleWork(std::function<bool()>) {}
void beforeNextFrame(std::function<void()> work) {
    work();
}
void flushStorage() {}
} // namespace hx::WebPage

#endif
