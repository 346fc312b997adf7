#include "platform/WebPage.h"

#if defined(__EMSCRIPTEN__)
#include <deque>

#include <emscripten.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/SdlEventPump.h"

// SDL's audio calls two helpers of the runtime that nothing else asks the linker for; this function
// (web/runtime-helpers.js) brings them in.
extern "C" void hexpop_runtime_helpers();

namespace hx::WebPage {

namespace {

struct Loop {
    Engine* engine = nullptr;
    double last = 0;
};

Loop& loop() {
    static Loop l;
    return l;
}

std::function<std::string()>& dumpSource() {
    static std::function<std::string()> source;
    return source;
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
    SdlEventPump::pump(engine); // a quit has no meaning in a page: the page stays
    const double now = emscripten_get_now() / 1000.0;
    const double dt = now - l.last;
    l.last = now;
    if (!engine.paused()) {
        engine.frame(float(dt > 0.1 ? 0.1 : dt));
        Input::endFrame();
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

void setDumpSource(std::function<std::string()> source) {
    dumpSource() = std::move(source);
}

void addIdleWork(std::function<bool()> piece) {
    idleWork().push_back(std::move(piece));
}

void flushStorage() {
    EM_ASM({
        if (Module.hexpopFlush) Module.hexpopFlush();
    });
}

} // namespace hx::WebPage

// The page's hook: the same JSON as the script command `dump`.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hexpop_dump() {
    static std::string text;
    auto& source = hx::WebPage::dumpSource();
    text = source ? source() : std::string("null");
    return text.c_str();
}

#else

namespace hx::WebPage {
int runFrames(Engine&) {
    return 0;
}
void setDumpSource(std::function<std::string()>) {}
void addIdleWork(std::function<bool()>) {}
void flushStorage() {}
} // namespace hx::WebPage

#endif
