// The input storm: random touches, drags, key presses, window resizes and focus changes thrown at
// every scene the game has (the start screen, a level behind its pre-level panel, a level in play,
// the panel of a level that cannot be played). Meant for the sanitizer build.
//
//   hexpop_storm [--events N] [--block B] [--seed S] [--jobs J]
//
// The events come in blocks of B (1,000 by default), each in a process of its own on a fresh game
// with a memory-only store, so that a sanitizer report or a leak names its block and seed. After
// every block the tool checks that a player can still leave where the storm left the game: the
// back key (Escape) or one of the buttons on the screen must quit the game or open another scene.
// Exit 0 when no block crashed, reported a fault or trapped the player.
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

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/ScriptRunner.h"
#include "platform/TextAssets.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"
#include "platform/view/RenderSystem.h"
#include "progress/PlayerKeys.h"
#include "scenes/Scenes.h"

namespace {

enum class Start { StartScreen, PreLevelPanel, Playing, ErrorPanel, Count };

const char* startName(Start s) {
    switch (s) {
    case Start::StartScreen:
        return "start screen";
    case Start::PreLevelPanel:
        return "pre-level panel";
    case Start::Playing:
        return "level in play";
    case Start::ErrorPanel:
        return "error panel";
    default:
        return "?";
    }
}

struct Storm {
    hx::Engine& engine;
    std::mt19937_64 rng;
    int width = 540, height = 960;
    bool held = false;
    hx::Vec2 at;
    long events = 0;
    std::map<std::string, long> kinds;

    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    int pick(int n) { return int(rng() % std::uint64_t(n)); }

    void frame() {
        // A host runs no frames while the game is in the background; input still arrives.
        if (engine.paused()) return;
        engine.frame(hx::ScriptRunner::kFrameTime);
        hx::Input::endFrame();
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
        if (kind < 40) { // a touch: down and up in place
            ++kinds["touch"];
            at = point();
            hx::Input::feedPointerDown(at);
            if (pick(2)) frame();
            hx::Input::feedPointerUp(at);
            held = false;
        } else if (kind < 65) { // a drag: down, moves over frames, up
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
        } else if (kind < 70) { // a move with nothing held, or a release of a held pointer
            ++kinds["move"];
            at = point();
            if (held) {
                hx::Input::feedPointerUp(at);
                held = false;
            } else {
                hx::Input::feedPointerMove(at);
            }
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
        const int frames = pick(4);
        for (int i = 0; i < frames; ++i) frame();
    }

    // Can a player leave from here? The back key first, then each button on the screen in turn.
    bool canLeave(std::string& how) {
        if (held) hx::Input::feedPointerUp(at);
        engine.setPaused(false);
        const std::string scene(engine.sceneName());
        auto left = [&] { return engine.quitRequested() || engine.sceneName() != scene; };
        auto settle = [&](int frames) {
            for (int i = 0; i < frames && !left(); ++i) frame();
            return left();
        };
        if (engine.quitRequested()) {
            how = "the game had already quit";
            return true;
        }
        settle(2);
        hx::Input::feedKeyDown(hx::Key::Escape);
        frame();
        hx::Input::feedKeyUp(hx::Key::Escape);
        if (settle(30)) {
            how = "the back key";
            return true;
        }
        for (int round = 0; round < 4; ++round)
            for (hx::GameObject* b : buttons()) {
                const auto rect = engine.system<hx::UiSystem>().screenRect(*b);
                if (!rect) continue;
                hx::Input::feedPointerDown(rect->center());
                frame();
                hx::Input::feedPointerUp(rect->center());
                if (settle(60)) {
                    how = "the button " + b->name();
                    return true;
                }
                hx::Input::feedKeyDown(hx::Key::Escape); // a panel the button opened may close with it
                frame();
                hx::Input::feedKeyUp(hx::Key::Escape);
                if (settle(30)) {
                    how = "the button " + b->name() + " and then the back key";
                    return true;
                }
            }
        return false;
    }
};

const char* kBrokenLevel = "<?xml version=\"1.0\"?><map><properties><property name=\"GM\" value=\"9\"/>"
                           "</properties></map>";

int reportFd = -1; // where a block tells the parent how many events it sent

int runBlock(int block, int count, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    const Start start = Start(block % int(Start::Count));
    hx::Prefs::useMemoryStore();
    hx::Random::shared().seed(seed);
    hx::Input::reset();
    const int level = 1 + int(rng() % 15);
    hx::Prefs::setInt(PlayerKeys::OpenLevel, start == Start::ErrorPanel ? 99 : level);
    if (start == Start::ErrorPanel) hx::TextAssets::setOverride("Levels/99", kBrokenLevel);
    std::string how;
    bool ok = false;
    long sent = 0;
    std::map<std::string, long> kinds;
    {
        hx::Engine engine;
        // A headless engine quits as soon as a level fails to load; the panel a player sees comes
        // with the windowed behaviour (no window is needed for it).
        engine.setHeadless(start != Start::ErrorPanel);
        auto& rs = engine.system<hx::RenderSystem>();
        rs.setViewport(540, 960);
        engine.system<hx::UiSystem>();
        hexpop::registerScenes(engine);
        const bool loaded =
            start == Start::StartScreen ? engine.loadSceneNow(0) : engine.loadSceneNow(std::string(SceneNames::Game));
        if (!loaded) {
            std::printf("FAIL block %d (%s, seed %llu): the scene could not be loaded\n", block, startName(start),
                        static_cast<unsigned long long>(seed));
            return 1;
        }
        Storm storm{engine, std::mt19937_64(rng())};
        for (int i = 0; i < 5; ++i) storm.frame();
        if (start == Start::Playing) {
            std::ostringstream quiet;
            hx::ScriptRunner runner(engine, quiet);
            hexpop::addGameCommands(runner);
            std::string error;
            runner.run(hx::Script::parse("play", "storm"), &error);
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
                ok ? ("left by " + how).c_str() : "the player cannot leave: neither the back key nor a button does");
    std::fflush(stdout);
    const std::string report = std::to_string(sent) + "\n";
    if (::write(reportFd, report.data(), report.size()) < 0) return 1;
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    long total = 100000;
    int block = 1000, jobs = 2;
    std::uint64_t seed = 1;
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
        else {
            std::fprintf(stderr, "usage: hexpop_storm [--events N] [--block B] [--seed S] [--jobs J]\n");
            return 2;
        }
    }
    // A block that makes the game quit ends early; blocks go on until every event asked for was sent.
    struct Running {
        int block;
        int fd;
    };
    std::map<pid_t, Running> running;
    int failed = 0, next = 0;
    long sent = 0, launched = 0;
    auto reap = [&] {
        int status = 0;
        const pid_t pid = ::wait(&status);
        const int b = running[pid].block;
        char buf[64] = {};
        const ssize_t n = ::read(running[pid].fd, buf, sizeof buf - 1);
        ::close(running[pid].fd);
        const long got = n > 0 ? std::atol(buf) : 0;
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
    std::printf("storm: %ld events sent in %d blocks, a leave check after each; %d failed\n", sent, next, failed);
    return failed ? 1 : 0;
}
