#include "platform/AppHost.h"

#include <cstdio>
#include <iostream>
#include <sstream>

#include "platform/Accessibility.h"
#include "platform/Engine.h"
#include "platform/GameWindow.h"
#include "platform/Gamepad.h"
#include "platform/Input.h"
#include "platform/InputRecorder.h"
#include "platform/JsonText.h"
#include "platform/OutputFile.h"
#include "platform/PreferenceStore.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Replay.h"
#include "platform/Screenshot.h"
#include "platform/Script.h"
#include "platform/ScriptRunner.h"
#include "platform/SdlEventPump.h"
#include "platform/TextAssets.h"
#include "platform/Translate.h"
#include "platform/WebPage.h"
#include "platform/audio/SdlMixer.h"
#include "platform/render/LetterboxBackend.h"
#include "platform/render/RenderBackend.h"
#include "platform/sound/AudioSystem.h"
#include "platform/ui/BackKey.h"
#include "platform/ui/KeyFocus.h"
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

// A dump takes the events logged so far, so the replay has to take them at the same moment.
void recordDumps(ScriptRunner& runner, InputRecorder& rec) {
    runner.registerCommand(
        "dump", 0, 1,
        [&runner, &rec](const ScriptCommand& c, std::string*) {
            if (c.args.empty()) rec.noteDump();
            runner.out() << jsonText(c.args.empty() ? runner.dump() : runner.dumpObjects()) << '\n';
            runner.out().flush();
            return true;
        },
        "dump | dump objects",
        [](const ScriptCommand& c, std::string* error) {
            if (c.args.empty() || c.args[0] == "objects") return true;
            *error = "dump takes nothing or 'objects', got '" + c.args[0] + "'";
            return false;
        });
}

// A scripted run: headless, or in the window when one is open (the script then drives the frames).
int runScripted(const AppConfig& cfg, Engine& engine, RenderSystem& rs, UiSystem& ui,
                const AppHost::RunnerSetup& extend, RenderBackend* window, InputRecorder* rec) {
    ScriptRunner runner(engine, std::cout);
    runner.setFrameFunction([&engine, &rs, window, rec] {
        if (window && !SdlEventPump::pump(engine)) engine.quit();
        if (rec)
            rec->beforeFrame(ScriptRunner::kFrameTime, window ? rs.viewportWidth() : 0,
                             window ? rs.viewportHeight() : 0);
        engine.frame(ScriptRunner::kFrameTime);
        Input::endFrame();
        if (rec) rec->afterFrame();
    });
    runner.setTapHandler([&ui](std::string_view name, std::string* error) {
        if (ui.clickByPath(name)) return true; // the recorder sees the click in the event log
        *error = "there is no active button named '" + std::string(name) + "'";
        return false;
    });
    runner.setScreenshotHandler([&](const std::string& path, std::string* error) {
        return screenshot(rs, window, cfg.width, cfg.height, path, error);
    });
    if (extend) extend(runner);
    if (rec) recordDumps(runner, *rec);
    if (!cfg.script && !cfg.scriptText) {
        runner.advanceSeconds(cfg.headlessSeconds);
        if (rec) rec->noteDump();
        std::cout << jsonText(runner.dump()) << '\n';
        return 0;
    }
    std::string error;
    auto script = cfg.scriptText ? std::optional<Script>(Script::parse(*cfg.scriptText, "(script)"))
                                 : Script::load(*cfg.script, &error);
    if (!script) {
        std::fprintf(stderr, "hexpop: %s\n", error.c_str());
        return 2;
    }
    int code = runner.run(*script, &error);
    if (code != 0) std::fprintf(stderr, "hexpop: %s\n", error.c_str());
    return code;
}

// Plays a recorded run at its own frame times; the events before each frame are fed as they came.
// Dumps the recording made are taken again (so the final one holds the same events) and the last
// one is printed.
int runReplay(const Replay& replay, Engine& engine, UiSystem& ui, RenderSystem& rs,
              const AppHost::RunnerSetup& extend) {
    ScriptRunner runner(engine, std::cout);
    if (extend) extend(runner);
    long long frame = 0;
    std::string error;
    auto apply = [&](const std::vector<ReplayEvent>& events, bool atEnd) {
        int dumpsLeft = 0;
        for (const auto& ev : events) dumpsLeft += ev.type == ReplayEvent::Type::Dump;
        for (const auto& ev : events) {
            switch (ev.type) {
            case ReplayEvent::Type::Down:
                Input::feedPointerDown(ev.screen);
                break;
            case ReplayEvent::Type::Move:
                Input::feedPointerMove(ev.screen);
                break;
            case ReplayEvent::Type::Up:
                Input::feedPointerUp(ev.screen);
                break;
            case ReplayEvent::Type::Key:
                Input::feedKeyDown(ev.key);
                break;
            case ReplayEvent::Type::KeyUp:
                Input::feedKeyUp(ev.key);
                break;
            case ReplayEvent::Type::Wheel:
                Input::feedWheel(ev.steps);
                break;
            case ReplayEvent::Type::Resize:
                rs.setViewport(ev.width, ev.height);
                break;
            case ReplayEvent::Type::Tap:
                if (!ui.clickByPath(ev.path)) {
                    error = "the replay went out of step before frame " + std::to_string(frame) +
                            ": there is no active button named '" + ev.path + "'";
                    return false;
                }
                break;
            case ReplayEvent::Type::Dump: {
                auto d = runner.dump();
                if (atEnd && --dumpsLeft == 0) std::cout << jsonText(d) << '\n';
                break;
            }
            }
        }
        return true;
    };
    std::size_t next = 0;
    for (; frame < replay.endFrame && !engine.quitRequested(); ++frame) {
        float dt = replay.header.frameTime;
        if (next < replay.frames.size() && replay.frames[next].frame == frame) {
            const ReplayFrame& f = replay.frames[next++];
            if (!apply(f.events, false)) break;
            if (f.dt) dt = *f.dt;
        }
        engine.frame(dt);
        Input::endFrame();
    }
    bool endDump = false;
    for (const auto& ev : replay.endEvents) endDump = endDump || ev.type == ReplayEvent::Type::Dump;
    if (error.empty() && !apply(replay.endEvents, true)) endDump = false;
    if (!endDump) std::cout << jsonText(runner.dump()) << '\n';
    std::cout.flush();
    if (!error.empty()) {
        std::fprintf(stderr, "hexpop: %s\n", error.c_str());
        return 2;
    }
    if (!replay.endDigest.empty() && runner.stateDigest() != replay.endDigest) {
        std::fprintf(stderr,
                     "hexpop: the replay ended in another state than the recorded run (state %s, recorded %s)\n",
                     runner.stateDigest().c_str(), replay.endDigest.c_str());
        return 3;
    }
    return 0;
}

// Frames come at the display's rate. Between them the loop sleeps on the event queue, so input
// wakes it at once and nothing spins; a frame that shows nothing new is not drawn (the backend
// compares it with the one on screen). At rest (nothing drawn for half a second) the game is
// updated less often, still on game time; input, or a frame that draws something, brings the full
// rate back at once.
int runWindow(Engine& engine, InputRecorder* rec) {
#if defined(__EMSCRIPTEN__)
    if (!rec) return WebPage::runFrames(engine); // a page: the browser's frames, and no recording
#endif
    const double period = 1.0 / SdlEventPump::displayRate();
    constexpr double kRestPeriod = 1.0 / 20, kRestAfter = 0.5;
    RenderSystem& rs = engine.system<RenderSystem>();
    double last = SdlEventPump::seconds();
    double due = last + period;
    double lastDrawn = last;
    std::uint64_t drawnSeen = 0;
    while (!engine.quitRequested()) {
        bool input = false;
        if (!SdlEventPump::waitEvents(engine, engine.paused() ? SdlEventPump::seconds() + 0.25 : due, &input)) break;
        double now = SdlEventPump::seconds();
        if (engine.paused()) {
            last = lastDrawn = now;
            due = now + period;
            continue;
        }
        const bool atRest = now - lastDrawn > kRestAfter;
        if (input) {
            lastDrawn = now;
            if (atRest) due = now; // waking from rest: no wait for the slow tick
        }
        if (now < due) continue; // input came early: it is fed, the frame still comes on time
        const double dt = now - last;
        last = now;
        const float step = dt > double(Replay::kMaxFrameTime) ? Replay::kMaxFrameTime : float(dt);
        // Replayed with this very frame time, this wheel and this size of the game's area.
        if (rec) rec->beforeFrame(step, rs.viewportWidth(), rs.viewportHeight());
        engine.frame(step);
        Input::endFrame();
        if (rec) rec->afterFrame();
        if (RenderBackend* b = rs.backend(); b && b->framesDrawn() != drawnSeen) {
            drawnSeen = b->framesDrawn();
            lastDrawn = now;
        }
        due += now - lastDrawn > kRestAfter ? kRestPeriod : period;
        if (due < now) due = now + period; // fell behind: no burst of frames to catch up
    }
    return 0;
}

} // namespace

namespace {

// Everything a run reads that a recording must never replace.
std::vector<std::filesystem::path> runInputs(const AppConfig& cfg) {
    std::vector<std::filesystem::path> inputs = cfg.inputFiles;
    if (cfg.script) inputs.push_back(*cfg.script);
    if (cfg.replayFile) inputs.push_back(*cfg.replayFile);
    const std::filesystem::path store =
        (cfg.profileDir ? *cfg.profileDir : PreferenceStore::defaultDirectory()) / PreferenceStore::kFileName;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) inputs.push_back(store.string() + suffix);
    inputs.push_back(store.parent_path()); // the profile folder itself
    return inputs;
}

} // namespace

int AppHost::run(const AppConfig& given, SceneSetup registerScenes, RunnerSetup extendRunner) {
    AppConfig cfg = given;
    std::string error;
    if (cfg.recordFile && !cfg.replayFile) {
        // Refused before anything is opened: the run would end by writing over what it read.
        if (std::string why = OutputFile::refusal(*cfg.recordFile, runInputs(cfg)); !why.empty()) {
            std::fprintf(stderr, "hexpop: the run is not recorded: %s\n", why.c_str());
            return 1;
        }
    }
    std::optional<Replay> replay;
    if (cfg.replayFile) {
        replay = Replay::load(*cfg.replayFile, &error);
        if (!replay) {
            std::fprintf(stderr, "hexpop: %s\n", error.c_str());
            return 2;
        }
        // The recording decides everything that shapes the run.
        cfg.headless = true;
        cfg.seed = replay->header.seed;
        cfg.width = replay->header.width;
        cfg.height = replay->header.height;
        cfg.dev = replay->header.dev;
        cfg.startScene = replay->header.startScene;
        cfg.recordFile.reset();
    }
    Random::shared().seed(cfg.seed);
    if (replay) {
        // The player's own store is never touched by a replay: it runs on the recorded values.
        Prefs::useMemoryStore();
        Replay::applyPreferences(replay->header.prefs);
    } else if (!openPreferences(cfg.profileDir, &error)) {
        // A store that cannot be opened is left as it is; the player still gets to play.
        std::fprintf(stderr,
                     "hexpop: %s The game goes on without saving: this run's progress is kept in memory only.\n",
                     error.c_str());
        Prefs::useMemoryStore();
    }
    i18n::use(i18n::startLanguage(!replay));
    std::unique_ptr<RenderBackend> window;
    if (!cfg.headless) {
        GameWindow::setUseAskedSize(cfg.sizeGiven);
        window = createWindowBackend(cfg.title, cfg.width, cfg.height, &error);
        if (window) window = std::make_unique<LetterboxBackend>(std::move(window)); // 9:16 in any window
        if (window && !Gamepad::start(&error))
            std::fprintf(stderr, "hexpop: playing without gamepads (%s)\n", error.c_str());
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
        Screenshot::setSource(window.get()); // F12
        auto& audio = engine.system<AudioSystem>();
        if (!cfg.headless) {
            if (auto mixer = SdlMixer::create(&error))
                audio.setMixer(std::move(mixer));
            else
                std::fprintf(stderr, "hexpop: playing without sound (%s)\n", error.c_str());
        }
        auto& ui = engine.system<UiSystem>();
        engine.system<KeyFocus>(); // dialogs by the arrow keys and Enter
        engine.system<BackKey>();  // and closed by the back key
        registerScenes(engine);
        std::unique_ptr<InputRecorder> rec;
        if (replay) {
            Replay::applyPreferences(replay->header.prefs); // over what the scene setup wrote
            for (const auto& [path, text] : replay->header.texts) TextAssets::setOverride(path, text);
        } else if (cfg.recordFile) {
            ReplayHeader header;
            header.seed = cfg.seed;
            header.width = cfg.width;
            header.height = cfg.height;
            header.dev = cfg.dev;
            header.startScene = cfg.startScene;
            header.frameTime = ScriptRunner::kFrameTime;
            header.texts = TextAssets::allOverrides();
            Prefs::save(); // the store as the first scene will see it
            if (PreferenceStore* store = Prefs::store()) header.prefs = Replay::readPreferences(store->file());
            // The run's language, whether chosen, from $LANGUAGE or from the system: the replay shows
            // the same texts wherever it is played.
            header.prefs[std::string(i18n::kLanguageKey)] = {{"string", i18n::language()}};
            rec = InputRecorder::open(*cfg.recordFile, header, &error, runInputs(cfg));
            if (!rec) {
                std::fprintf(stderr, "hexpop: %s\n", error.c_str());
                return 1;
            }
            rec->watchClicks(&engine.events());
        }
        Accessibility::applyStored(); // the art as the player last chose it
        bool loaded = cfg.startScene.empty() ? engine.loadSceneNow(0) : engine.loadSceneNow(cfg.startScene);
        if (!loaded) {
            std::fprintf(stderr, "hexpop: the first scene could not be loaded\n");
            return 1;
        }
        if (replay)
            code = runReplay(*replay, engine, ui, rs, extendRunner);
        else if (cfg.headless || cfg.script || cfg.scriptText)
            code = runScripted(cfg, engine, rs, ui, extendRunner, window.get(), rec.get());
        else {
#if defined(__EMSCRIPTEN__)
            // The page's dump hook.
            std::ostringstream quiet;
            ScriptRunner pageProbe(engine, quiet);
            if (extendRunner) extendRunner(pageProbe);
            WebPage::setRunner(&pageProbe);
#endif
            code = runWindow(engine, rec.get());
        }
        std::string digest;
        if (rec) {
            std::ostringstream quiet;
            ScriptRunner probe(engine, quiet);
            if (extendRunner) extendRunner(probe);
            digest = probe.stateDigest();
        }
        if (rec && !rec->finish(&error, digest)) {
            std::fprintf(stderr, "hexpop: %s\n", error.c_str());
            if (code == 0) code = 1;
        }
        rs.setBackend(nullptr);
        Screenshot::setSource(nullptr);
        if (window) Gamepad::stop();
        if (code == 0) code = engine.exitCode();
    }
    Prefs::save(); // whatever was written and not yet saved
    Prefs::install(nullptr);
    return code;
}

} // namespace hx
