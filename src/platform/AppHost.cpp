#include "platform/AppHost.h"

#include <cstdio>
#include <iostream>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/PreferenceStore.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Script.h"
#include "platform/ScriptRunner.h"
#include "platform/SdlEventPump.h"
#include "platform/audio/SdlMixer.h"
#include "platform/render/RenderBackend.h"
#include "platform/sound/AudioSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/view/RenderSystem.h"

namespace hx {

bool AppHost::openPreferences(const std::optional<std::filesystem::path>& dir, std::string* error) {
    std::filesystem::path folder = dir ? *dir : PreferenceStore::defaultDirectory();
    auto store = PreferenceStore::open(folder / PreferenceStore::kFileName, error);
    if (!store) return false;
    Prefs::install(std::move(store));
    return true;
}

namespace {

bool screenshot(RenderSystem& rs, RenderBackend* window, int w, int h, const std::string& path, std::string* error) {
    if (window) return window->savePng(path, error);
    auto sw = createSoftwareBackend(w, h);
    if (!sw) {
        *error = "the software renderer is not available";
        return false;
    }
    rs.renderTo(*sw);
    return sw->savePng(path, error);
}

// A scripted run: headless, or in the window when one is open (the script then drives the frames).
int runScripted(const AppConfig& cfg, Engine& engine, RenderSystem& rs, UiSystem& ui,
                const AppHost::RunnerSetup& extend, RenderBackend* window) {
    ScriptRunner runner(engine, std::cout);
    if (window)
        runner.setFrameFunction([&engine] {
            if (!SdlEventPump::pump(engine)) engine.quit();
            engine.frame(ScriptRunner::kFrameTime);
            Input::endFrame();
        });
    runner.setTapHandler([&ui](std::string_view name, std::string* error) {
        if (ui.clickByPath(name)) return true;
        *error = "there is no active button named '" + std::string(name) + "'";
        return false;
    });
    runner.setScreenshotHandler([&](const std::string& path, std::string* error) {
        return screenshot(rs, window, cfg.width, cfg.height, path, error);
    });
    if (extend) extend(runner);
    if (!cfg.script) {
        runner.advanceSeconds(cfg.headlessSeconds);
        std::cout << runner.dump().dump() << '\n';
        return 0;
    }
    std::string error;
    auto script = Script::load(*cfg.script, &error);
    if (!script) {
        std::fprintf(stderr, "hexpop: %s\n", error.c_str());
        return 2;
    }
    int code = runner.run(*script, &error);
    if (code != 0) std::fprintf(stderr, "hexpop: %s\n", error.c_str());
    return code;
}

int runWindow(Engine& engine) {
    double last = SdlEventPump::seconds();
    while (!engine.quitRequested()) {
        if (!SdlEventPump::pump(engine)) break;
        double now = SdlEventPump::seconds();
        double dt = now - last;
        if (dt < 1.0 / 120) { // no vsync: do not spin
            SdlEventPump::sleepSeconds(1.0 / 120 - dt);
            now = SdlEventPump::seconds();
            dt = now - last;
        }
        last = now;
        if (engine.paused()) continue;
        engine.frame(float(dt > 0.1 ? 0.1 : dt));
        Input::endFrame();
    }
    return 0;
}

} // namespace

int AppHost::run(const AppConfig& cfg, SceneSetup registerScenes, RunnerSetup extendRunner) {
    Random::shared().seed(cfg.seed);
    std::string error;
    if (!openPreferences(cfg.profileDir, &error)) {
        std::fprintf(stderr, "hexpop: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<RenderBackend> window;
    if (!cfg.headless) {
        window = createWindowBackend(cfg.title, cfg.width, cfg.height, &error);
        if (!window) {
            std::fprintf(stderr, "hexpop: cannot open a window (%s); use --headless to run without a display\n",
                         error.c_str());
            return 1;
        }
    }
    Input::reset();
    Input::setDevKeysAllowed(cfg.dev);
    int code = 0;
    {
        Engine engine;
        engine.setDevMode(cfg.dev);
        engine.setHeadless(cfg.headless);
        auto& rs = engine.system<RenderSystem>();
        rs.setViewport(cfg.width, cfg.height);
        rs.setBackend(window.get());
        auto& audio = engine.system<AudioSystem>();
        if (!cfg.headless) {
            if (auto mixer = SdlMixer::create(&error)) audio.setMixer(std::move(mixer));
            else std::fprintf(stderr, "hexpop: playing without sound (%s)\n", error.c_str());
        }
        auto& ui = engine.system<UiSystem>();
        registerScenes(engine);
        bool loaded = cfg.startScene.empty() ? engine.loadSceneNow(0) : engine.loadSceneNow(cfg.startScene);
        if (!loaded) {
            std::fprintf(stderr, "hexpop: the first scene could not be loaded\n");
            return 1;
        }
        code = (cfg.headless || cfg.script) ? runScripted(cfg, engine, rs, ui, extendRunner, window.get())
                                            : runWindow(engine);
        rs.setBackend(nullptr);
        if (code == 0) code = engine.exitCode();
    }
    Prefs::save(); // whatever was written and not yet saved
    Prefs::install(nullptr);
    return code;
}

} // namespace hx
