// The input storm: random touches, drags, wheel turns, key presses, window resizes and focus changes
// thrown at every scene and dialog the game has: the start screen (the consent panel, the title), the
// level map (scrolled, a level picked, "MenuPlay", "LiveShop", the settings), a level behind its
// pre-level panel and in play with its dialogs ("MenuPreGameOver", "MenuGameOver", "MenuComplete",
// "BoostShop", the settings, the help page "Tutorial", the hint, the boost buttons, the swap), the
// panel of a level that cannot be played, and the house-ad interstitial over the map and over a level.
// Meant for the sanitizer build.
//
//   hexpop_storm [--events N] [--block B] [--seed S] [--jobs J] [--levels A-B]
//
// The seed and the levels may also come from the environment (HEXPOP_STORM_SEED,
// HEXPOP_STORM_LEVELS, e.g. "21-100"); the options win. Levels default to 1-15.
//
// The events come in blocks of B (1,000 by default), each in a process of its own on a fresh game
// with a memory-only store, so that a sanitizer report or a leak names its block and seed. Each block
// starts in one of the places above, in turn. After every block the tool checks that a player can
// still get out of where the storm left the game: a dialog, panel or ad still on screen must close
// by the back key (Escape) or one of its buttons, and then the back key or a button on the screen
// must quit the game or open another scene. Exit 0 when no block crashed, reported a fault or
// trapped the player.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/AdsScript.h"
#include "core/ObjectNames.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/ScriptRunner.h"
#include "platform/TextAssets.h"
#include "platform/ads/AdsLayer.h"
#include "platform/ads/AdsProvider.h"
#include "platform/map/LevelMap.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"
#include "platform/view/RenderSystem.h"
#include "play/GamePlay.h"
#include "progress/PlayerKeys.h"
#include "scenes/Scenes.h"
#include "ui/AnimationManager.h"
#include "ui/Tutorial.h"

namespace {

// Where a block starts: the scene to load and what to open in it before the storm begins.
enum class Start {
    ConsentPanel,
    Title,
    Map,
    MapMenuPlay,
    MapLiveShop,
    MapSettings,
    MapHelp,
    MapInterstitial,
    PreLevelPanel,
    Playing,
    HelpPage,
    Hint,
    BoostShop,
    LevelSettings,
    PreGameOver,
    GameOver,
    Complete,
    LevelInterstitial,
    ErrorPanel,
    Count
};

const char* startName(Start s) {
    static const char* const names[] = {"consent panel",
                                        "title",
                                        "level map",
                                        "map: MenuPlay",
                                        "map: LiveShop",
                                        "map: Settings",
                                        "map: Tutorial",
                                        "map: interstitial",
                                        "pre-level panel",
                                        "level in play",
                                        "level: Tutorial",
                                        "level: hint",
                                        "level: BoostShop",
                                        "level: Settings",
                                        "level: MenuPreGameOver",
                                        "level: MenuGameOver",
                                        "level: MenuComplete",
                                        "level: interstitial",
                                        "error panel"};
    static_assert(sizeof names / sizeof names[0] == std::size_t(Start::Count));
    return int(s) >= 0 && s < Start::Count ? names[int(s)] : "?";
}

bool onMap(Start s) {
    return s >= Start::Map && s <= Start::MapInterstitial;
}

hx::GameObject* canvasChild(hx::Engine& e, std::string_view name) {
    hx::GameObject* canvas = e.find(ObjectNames::Canvas);
    return canvas ? canvas->findChild(name) : nullptr;
}

// The dialogs, panels and ads on screen now, topmost last: what the player has to get out of first.
std::vector<std::string> overlays(hx::Engine& e) {
    std::vector<std::string> out;
    if (hx::GameObject* canvas = e.find(ObjectNames::Canvas))
        for (hx::GameObject* child : canvas->children()) {
            const bool dialog = AnimationManager::IsDialog(*child) || child->name() == ObjectNames::PreTutorial ||
                                child->name() == "Tutorial";
            if (dialog && child->activeInHierarchy() && AnimationManager::IsOpen(*child) &&
                child->name() != ObjectNames::Canvas)
                out.push_back(child->name());
            else if (child->name() == "ConcentPanel" && child->activeInHierarchy())
                out.push_back(child->name());
        }
    if (hx::AdsLayer::of(e).interstitialShowing()) out.push_back("interstitial");
    return out;
}

std::string joined(const std::vector<std::string>& names) {
    std::string s;
    for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s.empty() ? "nothing" : s;
}

// The longest a won level may celebrate before its dialog shows, in seconds.
constexpr int kWinWaitSeconds = 120;

struct Storm {
    hx::Engine& engine;
    hx::ScriptRunner& runner; // for the map's level buttons, which sit in the world
    std::mt19937_64 rng;
    int width = 540, height = 960;
    bool held = false;
    hx::Vec2 at{};
    long events = 0;
    std::map<std::string, long> kinds{};

    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    int pick(int n) { return int(rng() % std::uint64_t(n)); }

    void frame() {
        // A host runs no frames while the game is in the background; input still arrives.
        if (engine.paused()) return;
        engine.frame(hx::ScriptRunner::kFrameTime);
        hx::Input::endFrame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    std::vector<hx::GameObject*> buttons() {
        std::vector<hx::GameObject*> out;
        for (hx::GameObject* o : engine.liveObjects())
            if (o->activeInHierarchy() && o->getComponent<hx::UiButton>()) out.push_back(o);
        return out;
    }

    // A point on (or just off) the screen; often the middle of a button, so that the storm gets
    // through the panels into the rest of the game.
    hx::Vec2 point() {
        if (pick(10) < 2)
            if (auto* map = engine.findObjectOfType<hx::LevelMap>()) // a level on the map, open or locked
                if (hx::GameObject* b = map->buttonOf(1 + pick(std::max(1, map->levelCount)))) {
                    hx::Vec2 screen;
                    const hx::Vec3 p = b->position();
                    if (runner.worldToScreen({p.x, p.y}, screen, nullptr)) return screen;
                }
        if (pick(10) < 4) {
            const auto list = buttons();
            if (!list.empty())
                if (auto rect = engine.system<hx::UiSystem>().screenRect(*list[std::size_t(pick(int(list.size())))]))
                    return rect->center();
        }
        return {float(uniform(-20, width + 20)), float(uniform(-20, height + 20))};
    }

    void one() {
        ++events;
        const int kind = pick(100);
        if (kind < 38) { // a touch: down and up in place
            ++kinds["touch"];
            at = point();
            hx::Input::feedPointerDown(at);
            if (pick(2)) frame();
            hx::Input::feedPointerUp(at);
            held = false;
        } else if (kind < 61) { // a drag: down, moves over frames, up (on the map: a scroll)
            ++kinds["drag"];
            at = point();
            hx::Input::feedPointerDown(at);
            const int steps = 1 + pick(12);
            for (int i = 0; i < steps; ++i) {
                at = at + hx::Vec2{float(uniform(-60, 60)), float(uniform(-60, 60))};
                hx::Input::feedPointerMove(at);
                frame();
            }
            if (pick(8) == 0) {
                held = true; // sometimes the finger stays down into the next event
            } else {
                hx::Input::feedPointerUp(at);
                held = false;
            }
        } else if (kind < 66) { // a move with nothing held, or a release of a held pointer
            ++kinds["move"];
            at = point();
            if (held) {
                hx::Input::feedPointerUp(at);
                held = false;
            } else {
                hx::Input::feedPointerMove(at);
            }
        } else if (kind < 70) { // a turn of the mouse wheel, now and then a long fling
            ++kinds["wheel"];
            hx::Input::feedWheel(float(pick(10) == 0 ? uniform(-400, 400) : uniform(-6, 6)));
        } else if (kind < 85) { // a key; the back key seldom, so that the storm stays in the scene
            ++kinds["key"];
            hx::Key k = hx::Key(1 + pick(int(hx::Key::Count) - 1));
            if (pick(400) == 0) k = hx::Key::Escape;
            hx::Input::feedKeyDown(k);
            if (pick(2)) frame();
            hx::Input::feedKeyUp(k);
        } else if (kind < 93) { // the window resized
            ++kinds["resize"];
            width = 200 + pick(1400);
            height = 200 + pick(1800);
            engine.system<hx::RenderSystem>().setViewport(width, height);
        } else { // focus lost or won (the game sent to the background and back)
            ++kinds["focus"];
            engine.setPaused(!engine.paused());
        }
        frames(pick(4));
    }

    void backKey() {
        hx::Input::feedKeyDown(hx::Key::Escape);
        frame();
        hx::Input::feedKeyUp(hx::Key::Escape);
    }
    void click(hx::GameObject& b) {
        const auto rect = engine.system<hx::UiSystem>().screenRect(b);
        if (!rect) return;
        hx::Input::feedPointerDown(rect->center());
        frame();
        hx::Input::feedPointerUp(rect->center());
    }

    // Tries the back key, then each button in turn (each followed by the back key, for a panel the
    // button opened), until `done` holds. Says how in `how`.
    template <class Done> bool tryOut(Done done, std::string& how) {
        auto settle = [&](int n) {
            for (int i = 0; i < n && !done(); ++i) frame();
            return done();
        };
        if (settle(2)) {
            how = "nothing needed";
            return true;
        }
        // Several times: a press while a dialog is still shrinking away is that dialog's, and a
        // press can open the next dialog of a chain (a shop, then its offer) before one leaves.
        for (int press = 0; press < 6; ++press) {
            backKey();
            if (settle(30)) {
                how = "the back key";
                return true;
            }
        }
        for (int round = 0; round < 4; ++round) {
            // The buttons of a dialog on screen first: the back key pressed after a button that did
            // nothing would close that dialog before its own way on (a play dialog's Play) was tried.
            std::vector<hx::GameObject*> all = buttons();
            std::stable_partition(all.begin(), all.end(), [](hx::GameObject* b) {
                for (hx::GameObject* p = b->parent(); p; p = p->parent())
                    if (p->parent() && p->parent()->name() == "Canvas" && p->getComponent<AnimationManager>())
                        return true;
                return false;
            });
            std::vector<hx::ObjectRef> refs;
            for (hx::GameObject* b : all) refs.push_back(b->ref());
            for (const hx::ObjectRef& ref : refs) {
                hx::GameObject* b = ref.get(); // an earlier button may have taken it away
                if (!b || !b->activeInHierarchy()) continue;
                const std::string name = b->name();
                click(*b);
                if (settle(60)) {
                    how = "the button " + name;
                    return true;
                }
                backKey();
                if (settle(30)) {
                    how = "the button " + name + " and then the back key";
                    return true;
                }
            }
            // The map's way on is its level buttons, in the world: the highest open level.
            if (auto* map = engine.findObjectOfType<hx::LevelMap>()) {
                const int n = map->lastOpenLevel();
                std::string error;
                runner.run(hx::Script::parse("maplevel " + std::to_string(n), "leave"), &error);
                if (settle(60)) {
                    how = "the map's level " + std::to_string(n);
                    return true;
                }
            }
        }
        return false;
    }

    bool winDialogShown() {
        hx::GameObject* d = canvasChild(engine, ObjectNames::MenuComplete);
        return engine.sceneName() != SceneNames::Game || (d && d->activeInHierarchy() && AnimationManager::IsOpen(*d));
    }

    // Can a player get out from here? First out of the dialog, panel or ad on top (any change of
    // what is on top counts: closing it or opening the next one), then out of the scene.
    bool canLeave(std::string& how) {
        if (held) hx::Input::feedPointerUp(at);
        held = false;
        engine.setPaused(false);
        if (engine.quitRequested()) {
            how = "the game had already quit";
            return true;
        }
        // A won level celebrates before its dialog shows (more than 30 s on some levels as the storm
        // wins them): that is no trap, so the check waits for the dialog first.
        if (GamePlay::Status() == GameState::Win)
            for (int i = 0; i < 60 * kWinWaitSeconds && !engine.quitRequested() && !winDialogShown(); ++i) frame();
        const std::string scene(engine.sceneName());
        auto left = [&] { return engine.quitRequested() || engine.sceneName() != scene; };
        frames(2);
        const std::vector<std::string> top = overlays(engine);
        std::string closed;
        if (!top.empty()) {
            auto changed = [&] { return left() || overlays(engine) != top; };
            if (!tryOut(changed, closed)) {
                how = "the " + joined(top) + " on screen cannot be closed";
                return false;
            }
        }
        if (left()) { // what the storm started was still under way (a scene loading), or the close left too
            how = top.empty() ? "the scene changed on its own"
                              : joined(top) + " on screen; " + closed + " left the scene";
            return true;
        }
        std::string out;
        if (!tryOut(left, out)) {
            how = "neither the back key nor a button leaves the scene " + scene +
                  " (on screen: " + joined(overlays(engine)) + ")";
            return false;
        }
        how = top.empty() ? "left by " + out : joined(top) + " closed by " + closed + ", left by " + out;
        return true;
    }
};

const char* kBrokenLevel = "<?xml version=\"1.0\"?><map><properties><property name=\"GM\" value=\"9\"/>"
                           "</properties></map>";

// Shows an interstitial once one has loaded (the ads start with the consent given; a load takes a
// few seconds of game time).
// The provider fills none before a won level nor within minutes of the last: the cap is lifted for this
// one and put back once it shows.
bool showInterstitial(hx::Engine& e, Storm& storm) {
    AdsScript* ads = AdsScript::instance.get();
    if (!ads) return false;
    const int wins = hx::AdsProvider::winsBeforeInterstitials();
    const float interval = hx::AdsProvider::interstitialIntervalSeconds();
    hx::AdsProvider::setWinsBeforeInterstitials(0);
    hx::AdsProvider::setInterstitialIntervalSeconds(0);
    for (int i = 0; i < 60 * 20 && !(ads->interstitial && ads->interstitial->IsLoaded()); ++i) storm.frame();
    ads->ShowInterstitial();
    hx::AdsProvider::setWinsBeforeInterstitials(wins);
    hx::AdsProvider::setInterstitialIntervalSeconds(interval);
    storm.frames(3);
    return hx::AdsLayer::of(e).interstitialShowing();
}

// Presses the button at `path` under the canvas; when that does not open `dialog`, shows it as the
// game would. Returns whether the dialog is open.
bool openDialog(hx::Engine& e, Storm& storm, std::string_view path, std::string_view dialog) {
    if (!path.empty()) e.system<hx::UiSystem>().clickByPath(path);
    storm.frames(30);
    hx::GameObject* d = canvasChild(e, dialog);
    if (d && !AnimationManager::IsOpen(*d)) {
        AnimationManager::Show(*d);
        storm.frames(30);
    }
    return d && AnimationManager::IsOpen(*d);
}

bool waitFor(Storm& storm, std::string_view dialog, int frames) {
    for (int i = 0; i < frames; ++i) {
        hx::GameObject* d = canvasChild(storm.engine, dialog);
        if (d && d->activeInHierarchy() && AnimationManager::IsOpen(*d)) return true;
        storm.frame();
    }
    return false;
}

// Brings the game from the freshly loaded scene to the block's start. Returns an empty string, or
// why the start could not be reached.
std::string reach(Start start, hx::Engine& e, Storm& storm, int level) {
    hx::ScriptRunner& runner = storm.runner;
    auto run = [&](const std::string& text) {
        std::string error;
        runner.run(hx::Script::parse(text, "storm"), &error);
        return error;
    };
    switch (start) {
    case Start::MapMenuPlay:
        if (auto err = run("maplevel 1"); !err.empty()) return err;
        return waitFor(storm, ObjectNames::MenuPlay, 60) ? "" : "MenuPlay did not open";
    case Start::MapLiveShop:
        return openDialog(e, storm, "", ObjectNames::LiveShop) ? "" : "LiveShop did not open";
    case Start::MapSettings:
        return openDialog(e, storm, "Canvas/SettingsButton", "Settings") ? "" : "Settings did not open";
    case Start::MapInterstitial:
    case Start::LevelInterstitial:
        if (start == Start::LevelInterstitial)
            if (auto err = run("play"); !err.empty()) return err;
        return showInterstitial(e, storm) ? "" : "no interstitial was shown";
    case Start::Playing:
        return run("play");
    case Start::MapHelp:
        e.system<hx::UiSystem>().clickByPath("Canvas/InfoButton");
        return waitFor(storm, "Tutorial", 60) ? "" : "the help page did not open";
    case Start::HelpPage: // a level that brings something new shows its page after the pre-level panel
        if (!waitFor(storm, ObjectNames::PreTutorial, 60 * 30)) return "the pre-level panel did not open";
        e.system<hx::UiSystem>().clickByPath("Canvas/PreTutorial/Window/PlayButton");
        return waitFor(storm, "Tutorial", 60) ? "" : "the help page did not open";
    case Start::Hint:
        if (auto err = run("play"); !err.empty()) return err;
        e.system<hx::UiSystem>().clickByPath("Canvas/HintButton");
        storm.frames(10);
        return "";
    case Start::BoostShop:
        if (auto err = run("play"); !err.empty()) return err;
        return openDialog(e, storm, "Canvas/BoostBar/BoostFire", ObjectNames::BoostShop) ? ""
                                                                                         : "BoostShop did not open";
    case Start::LevelSettings:
        if (auto err = run("play"); !err.empty()) return err;
        return openDialog(e, storm, "Canvas/SettingsButton", "Settings") ? "" : "Settings did not open";
    case Start::PreGameOver:
    case Start::GameOver:
        if (auto err = run("play"); !err.empty()) return err;
        LevelData::LimitAmount = 0; // the last move spent
        if (GamePlay::Instance) GamePlay::Instance->GameStatus(GameState::GameOver);
        if (!waitFor(storm, ObjectNames::MenuPreGameOver, 60 * 5)) return "MenuPreGameOver did not open";
        if (start == Start::PreGameOver) return "";
        // Turning the offer down: its close button leads to "MenuGameOver".
        e.system<hx::UiSystem>().clickByPath(std::string("Canvas/") + std::string(ObjectNames::MenuPreGameOver) +
                                             "/Image/Close");
        return waitFor(storm, ObjectNames::MenuGameOver, 60 * 3) ? "" : "MenuGameOver did not open";
    case Start::Complete:
        if (auto err = run("play"); !err.empty()) return err;
        if (GamePlay::Instance) GamePlay::Instance->GameStatus(GameState::Win);
        return waitFor(storm, ObjectNames::MenuComplete, 60 * kWinWaitSeconds) ? "" : "MenuComplete did not open";
    default:
        (void)level;
        return "";
    }
}

int reportFd = -1;                  // where a block tells the parent how many events it sent
int firstLevel = 1, lastLevel = 15; // the levels the blocks play

// "A-B" or "N" within 1..999; false for anything else.
bool parseLevels(const std::string& text, int& lo, int& hi) {
    int a = 0, b = 0;
    char dash = 0, extra = 0;
    const int n = std::sscanf(text.c_str(), "%d%c%d%c", &a, &dash, &b, &extra);
    if (n == 1)
        b = a;
    else if (n != 3 || dash != '-')
        return false;
    if (a < 1 || b < a || b > 999) return false;
    lo = a;
    hi = b;
    return true;
}

int runBlock(int block, int count, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    const Start start = Start(block % int(Start::Count));
    hx::Prefs::useMemoryStore();
    hx::Random::shared().seed(seed);
    hx::Input::reset();
    const int span = lastLevel - firstLevel + 1;
    int level = firstLevel + int(rng() % std::uint64_t(span));
    if (start == Start::HelpPage) { // one of the levels with a help page, else the first level that has one
        for (int tries = 0; tries < 100 && Tutorial::PageFor(level) < 0; ++tries)
            level = firstLevel + int(rng() % std::uint64_t(span));
        for (int n = 1; n <= 999 && Tutorial::PageFor(level) < 0; ++n) level = n;
    }
    hx::Prefs::setInt(PlayerKeys::OpenLevel, start == Start::ErrorPanel ? 99 : level);
    // Every start but the first has the privacy terms accepted, so the ads run.
    hx::Prefs::setInt(PlayerKeys::firsttime, start == Start::ConsentPanel ? 0 : 1);
    // Some gems, so that the shops, the hint and the offer of moves can be bought from as well as refused.
    hx::Prefs::setInt(PlayerKeys::Gems, int(rng() % 40));
    if (start == Start::ErrorPanel) hx::TextAssets::setOverride("Levels/99", kBrokenLevel);
    std::string how;
    bool ok = false;
    long sent = 0;
    std::map<std::string, long> kinds{};
    {
        hx::Engine engine;
        // A headless engine quits as soon as a level fails to load; the panel a player sees comes
        // with the windowed behaviour (no window is needed for it).
        engine.setHeadless(start != Start::ErrorPanel);
        auto& rs = engine.system<hx::RenderSystem>();
        rs.setViewport(540, 960);
        engine.system<hx::UiSystem>();
        hexpop::registerScenes(engine);
        // The ads object is made by the start screen and kept across scenes; a block that starts
        // later in the game passes through the start screen first, as a player does.
        bool loaded = engine.loadSceneNow(SceneNames::StartIndex);
        if (loaded && start != Start::ConsentPanel && start != Start::Title)
            loaded = engine.loadSceneNow(onMap(start) ? SceneNames::MapIndex : SceneNames::GameIndex);
        if (!loaded) {
            std::printf("FAIL block %d (%s, seed %llu): the scene could not be loaded\n", block, startName(start),
                        static_cast<unsigned long long>(seed));
            return 1;
        }
        std::ostringstream quiet;
        hx::ScriptRunner runner(engine, quiet);
        hexpop::addGameCommands(runner);
        Storm storm{engine, runner, std::mt19937_64(rng())};
        storm.frames(5);
        if (const std::string why = reach(start, engine, storm, level); !why.empty()) {
            std::printf("FAIL block %d (%s, level %d, seed %llu): the start was not reached: %s\n", block,
                        startName(start), level, static_cast<unsigned long long>(seed), why.c_str());
            std::fflush(stdout);
            const std::string report = "0\n";
            if (::write(reportFd, report.data(), report.size()) < 0) return 1;
            return 1;
        }
        while (storm.events < count) {
            storm.one();
            // A storm that made the game quit has left it: the rest of the block starts it again.
            if (engine.quitRequested()) break;
        }
        sent = storm.events;
        kinds = storm.kinds;
        ok = storm.canLeave(how);
    }
    std::string mix;
    for (const auto& [k, n] : kinds) mix += (mix.empty() ? "" : " ") + k + "=" + std::to_string(n);
    std::printf("%s block %d (%s, level %d, seed %llu): %ld events (%s); %s\n", ok ? "ok  " : "FAIL", block,
                startName(start), level, static_cast<unsigned long long>(seed), sent, mix.c_str(),
                ok ? how.c_str() : ("the player is trapped: " + how).c_str());
    std::fflush(stdout);
    // To the parent: the events sent, then each kind's count, on one line.
    std::string report = std::to_string(sent);
    for (const auto& [k, n] : kinds) report += " " + k + "=" + std::to_string(n);
    report += "\n";
    if (::write(reportFd, report.data(), report.size()) < 0) return 1;
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    long total = 100000;
    int block = 1000, jobs = 2;
    std::uint64_t seed = 1;
    if (const char* env = std::getenv("HEXPOP_STORM_SEED"); env && *env) seed = std::strtoull(env, nullptr, 10);
    if (const char* env = std::getenv("HEXPOP_STORM_LEVELS"); env && *env && !parseLevels(env, firstLevel, lastLevel)) {
        std::fprintf(stderr, "hexpop_storm: HEXPOP_STORM_LEVELS is \"%s\", not A-B within 1-999\n", env);
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--events")
            total = std::atol(v.c_str());
        else if (a == "--block")
            block = std::max(1, std::atoi(v.c_str()));
        else if (a == "--seed")
            seed = std::strtoull(v.c_str(), nullptr, 10);
        else if (a == "--jobs")
            jobs = std::max(1, std::atoi(v.c_str()));
        else if (a == "--levels" && parseLevels(v, firstLevel, lastLevel))
            continue;
        else {
            std::fprintf(stderr, "usage: hexpop_storm [--events N] [--block B] [--seed S] [--jobs J] [--levels A-B]\n");
            return 2;
        }
    }
    // A block that makes the game quit ends early; blocks go on until every event asked for was sent.
    struct Running {
        int block;
        int fd;
    };
    std::map<pid_t, Running> running;
    std::map<std::string, long> kinds{};
    std::map<Start, int> startsRun;
    int failed = 0, next = 0;
    long sent = 0, launched = 0;
    auto reap = [&] {
        int status = 0;
        const pid_t pid = ::wait(&status);
        const int b = running[pid].block;
        char buf[512] = {};
        const ssize_t n = ::read(running[pid].fd, buf, sizeof buf - 1);
        ::close(running[pid].fd);
        const long got = n > 0 ? std::atol(buf) : 0;
        if (n > 0) {
            std::istringstream words(buf);
            std::string word;
            words >> word;
            while (words >> word)
                if (const auto eq = word.find('='); eq != std::string::npos)
                    kinds[word.substr(0, eq)] += std::atol(word.c_str() + eq + 1);
        }
        ++startsRun[Start(b % int(Start::Count))];
        sent += got;
        launched -= block - got; // what the block did not send is asked of another block
        running.erase(pid);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ++failed;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 1)
                std::printf("FAIL block %d: the process ended with status %d (a sanitizer report or a crash; see "
                            "above)\n",
                            b, status);
        }
    };
    while (launched < total || !running.empty()) {
        if (launched < total && int(running.size()) < jobs) {
            const int b = next++;
            const int count = block; // the last blocks may send a few more than asked, never fewer
            launched += count;
            int fds[2];
            if (::pipe(fds) != 0) return 2;
            std::fflush(nullptr);
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                reportFd = fds[1];
                std::exit(runBlock(b, count, seed * 1000003u + std::uint64_t(b)));
            }
            ::close(fds[1]);
            running[pid] = {b, fds[0]};
        } else {
            reap();
        }
    }
    std::string mix, starts;
    for (const auto& [k, n] : kinds) mix += (mix.empty() ? "" : ", ") + std::to_string(n) + " " + k;
    for (const auto& [s, n] : startsRun)
        starts += (starts.empty() ? "" : ", ") + std::string(startName(s)) + " " + std::to_string(n);
    std::printf("storm: events by kind: %s\n", mix.c_str());
    std::printf("storm: blocks by start (%zu places): %s\n", startsRun.size(), starts.c_str());
    std::printf("storm: %ld events sent in %d blocks, a leave check after each; %d failed\n", sent, next, failed);
    return failed ? 1 : 0;
}
