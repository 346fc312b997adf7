#include "host/AutoPlayer.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "core/GameState.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Script.h"
#include "platform/ScriptRunner.h"
#include "platform/WebPage.h"
#include "platform/ui/UiSystem.h"
#include "platform/view/Camera.h"
#include "play/BestShot.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"

namespace hexpop {

namespace {

constexpr float kLaunchLine = -1.5f; // releases at or below it aim at nothing
constexpr int kAimFrames = 18;       // about 0.3 s of visible aiming
constexpr double kIdleLimit = 30;    // game seconds a shot may take to settle
constexpr double kSettleSeconds = 2; // after the end, for the score to settle
// A round field's swing still to go when the player shoots: 1.5 degrees move a ball four cells from
// the centre by under a sixth of a cell.
constexpr float kStillEnoughDegrees = 1.5f;
constexpr int kFruitlessShots = 20; // shots in a row that take no move before the player gives up

bool ended() {
    return GamePlay::Status() == GameState::Win || GamePlay::Status() == GameState::GameOver;
}

// As the script's `idle`: no shot under way and a ball ready in the launcher.
bool readyToShoot() {
    // The predictions read the field where it is now: a round field still swinging would have moved
    // on by the time the ball gets there. The swing slows as it nears its end (its last degree takes
    // seconds), so, as a player does, it shoots once what is left of the turn moves a cell no farther
    // than a small part of its width.
    mainscript* c = mainscript::Instance;
    if (!c || !c->readyToShoot(kStillEnoughDegrees)) return false;
    // While a round field is checked for its last coloured ball the game still takes shots, but a good
    // player waits: a ball shot then would stick to the centre and spoil the rescue.
    return GamePlay::Status() == GameState::Playing;
}

bool readyOrEnded() {
    return ended() || readyToShoot();
}

// The result line's figures once play has stopped (`movesLeft` read before the settling frames).
void finish(AutoPlayer::Result& out, bool finished, int movesAtStart, long frames) {
    out.result = !finished ? "timeout" : GamePlay::Status() == GameState::Win ? "win" : "loss";
    mainscript* c = mainscript::Instance;
    out.level = c ? c->currentLevel : 0;
    out.score = mainscript::Score();
    out.stars = c ? c->stars : 0;
    out.movesUsed = movesAtStart - out.movesLeft;
    out.frames = frames;
}

} // namespace

void AutoPlayer::frame() {
    runner_.advanceFrames(1);
    if (!watchable_) return;
    using clock = std::chrono::steady_clock;
    const double now = std::chrono::duration<double>(clock::now().time_since_epoch()).count();
    if (nextFrameAt_ < now - 0.1) nextFrameAt_ = now;
    nextFrameAt_ += hx::ScriptRunner::kFrameTime;
    if (nextFrameAt_ > now) std::this_thread::sleep_for(std::chrono::duration<double>(nextFrameAt_ - now));
}

bool AutoPlayer::waitFor(bool (*done)(), double seconds) {
    hx::Engine& e = runner_.engine();
    const double until = e.time() + seconds;
    while (!done()) {
        if (e.time() >= until || e.quitRequested()) return false;
        frame();
    }
    return true;
}

void AutoPlayer::shoot(const BestShot::Aim& aim) {
    hx::Vec2 screen, start;
    std::string ignored;
    if (!runner_.worldToScreen(aim.release, screen, &ignored)) return;
    if (!watchable_) {
        hx::Input::feedPointerDown(screen);
        frame();
        hx::Input::feedPointerUp(screen);
        frame();
        return;
    }
    // Touch above the launcher and sweep to the aim, so the aim line can be followed.
    runner_.worldToScreen({0, kLaunchLine + 0.5f}, start, &ignored);
    hx::Input::feedPointerDown(start);
    frame();
    for (int i = 1; i <= kAimFrames; ++i) {
        const float t = float(i) / kAimFrames;
        hx::Input::feedPointerMove(start + (screen - start) * t);
        frame();
    }
    hx::Input::feedPointerUp(screen);
    frame();
}

bool AutoPlayer::play(Result& out, std::string* error, double maxGameSeconds) {
    hx::Engine& e = runner_.engine();
    const double t0 = e.time();
    const std::uint64_t f0 = e.frameCount();
    if (runner_.run(hx::Script::parse("play", "autoplay"), error) != 0) return false;
    const int movesAtStart = int(LevelData::LimitAmount.get());
    // Cells whose shots took no move and left the field as it was: the game sometimes pops such a
    // ball on its own, and the same aim would do the same again. Forgotten once a shot takes a move.
    std::vector<int> cameToNothing;
    int lastCell = -1;
    float movesBefore = LevelData::LimitAmount.get();
    while (!ended() && !e.quitRequested() && e.time() - t0 < maxGameSeconds) {
        if (!waitFor(readyOrEnded, kIdleLimit)) {
            if (!readyOrEnded()) break; // stuck: reported as a timeout
        }
        if (ended()) break;
        if (lastCell >= 0) {
            if (LevelData::LimitAmount.get() == movesBefore)
                cameToNothing.push_back(lastCell);
            else
                cameToNothing.clear();
        }
        if (int(cameToNothing.size()) >= kFruitlessShots) break; // nothing it tries takes a move: a timeout
        movesBefore = LevelData::LimitAmount.get();
        std::optional<BestShot::Aim> aim = BestShot::choose(cameToNothing);
        if (!aim) {
            lastCell = -1;
            frame();
            continue;
        }
        shoot(*aim);
        lastCell = aim->cell;
        ++out.shots;
        // Let the shot leave the launcher before looking again.
        for (int i = 0; i < 3 && !ended(); ++i) frame();
    }
    const bool finished = ended();
    out.movesLeft = int(LevelData::LimitAmount.get());
    if (finished)
        for (double until = e.time() + kSettleSeconds; e.time() < until && !e.quitRequested();) frame();
    finish(out, finished, movesAtStart, long(e.frameCount() - f0));
    return true;
}

void PagePlayer::start() {
    startRoutine(play());
}

hx::Routine PagePlayer::play() {
    hx::Engine& e = gameObject().engine();
    auto& ui = e.system<hx::UiSystem>();
    // The pre-level panel, then the help page a new thing brings, as the script's `play` presses them.
    while (!mainscript::Instance || !ui.clickByPath("Canvas/PreTutorial/Window/PlayButton")) co_await hx::NextFrame{};
    while (GamePlay::Status() != GameState::Playing) {
        ui.clickByPath("Canvas/Tutorial/Image/PlayButton");
        co_await hx::NextFrame{};
    }
    AutoPlayer::Result out;
    const double t0 = e.time();
    const std::uint64_t f0 = e.frameCount();
    const int movesAtStart = int(LevelData::LimitAmount.get());
    std::vector<int> cameToNothing;
    int lastCell = -1;
    float movesBefore = LevelData::LimitAmount.get();
    auto toScreen = [](hx::Vec2 world) {
        hx::Camera* cam = hx::Camera::main();
        return cam ? cam->worldToScreen(world) : hx::Vec2{};
    };
    while (!ended() && e.time() - t0 < 900) {
        const double until = e.time() + kIdleLimit;
        while (!readyOrEnded() && e.time() < until) co_await hx::NextFrame{};
        if (ended() || !readyOrEnded()) break;
        if (lastCell >= 0) {
            if (LevelData::LimitAmount.get() == movesBefore)
                cameToNothing.push_back(lastCell);
            else
                cameToNothing.clear();
        }
        if (int(cameToNothing.size()) >= kFruitlessShots) break;
        movesBefore = LevelData::LimitAmount.get();
        std::optional<BestShot::Aim> aim = BestShot::choose(cameToNothing);
        if (!aim) {
            lastCell = -1;
            co_await hx::NextFrame{};
            continue;
        }
        // Touch above the launcher and sweep to the aim, so the aim line can be followed.
        const hx::Vec2 start = toScreen({0, kLaunchLine + 0.5f}), screen = toScreen(aim->release);
        // Each touch is fed before a frame, as a player's finger arrives.
        hx::WebPage::beforeNextFrame([start] { hx::Input::feedPointerDown(start); });
        co_await hx::NextFrame{};
        for (int i = 1; i <= kAimFrames; ++i) {
            const hx::Vec2 at = start + (screen - start) * (float(i) / kAimFrames);
            hx::WebPage::beforeNextFrame([at] { hx::Input::feedPointerMove(at); });
            co_await hx::NextFrame{};
        }
        hx::WebPage::beforeNextFrame([screen] { hx::Input::feedPointerUp(screen); });
        co_await hx::NextFrame{};
        lastCell = aim->cell;
        ++out.shots;
        for (int i = 0; i < 3 && !ended(); ++i) co_await hx::NextFrame{};
    }
    const bool finished = ended();
    out.movesLeft = int(LevelData::LimitAmount.get());
    if (finished) co_await hx::WaitSeconds{float(kSettleSeconds)};
    finish(out, finished, movesAtStart, long(e.frameCount() - f0));
    std::printf("%s\n", AutoPlayer::toJson(out).dump().c_str());
    std::fflush(stdout);
}

nlohmann::json AutoPlayer::toJson(const Result& r) {
    return {{"level", r.level},          {"result", r.result}, {"score", r.score},  {"stars", r.stars},
            {"moves_used", r.movesUsed}, {"shots", r.shots},   {"frames", r.frames}};
}

} // namespace hexpop
