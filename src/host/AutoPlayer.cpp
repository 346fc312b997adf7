#include "host/AutoPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "balls/ball.h"
#include "board/Grid.h"
#include "board/LockLevelRounded.h"
#include "core/BallColor.h"
#include "core/GameState.h"
#include "host/ShotPredictor.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Script.h"
#include "platform/ScriptRunner.h"
#include "platform/view/Camera.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"

namespace hexpop {

namespace {

constexpr int kAngles = 121;                       // candidate directions, evenly between the two limits
constexpr double kLowAngle = 12, kHighAngle = 168; // flatter climbs are steepened by the flight rule
constexpr float kReleaseHeight = 2.0f;             // above 0, so a round field turns the ball at its top
constexpr float kLaunchLine = -1.5f;               // releases at or below it aim at nothing
constexpr float kScreenMargin = 0.05f;
constexpr std::size_t kLookahead = 6; // best shots looked at again with the next ball
constexpr double kNextWeight = 0.5;   // the next shot counts, but is less sure
constexpr int kAimFrames = 18;        // about 0.3 s of visible aiming
constexpr double kIdleLimit = 30;     // game seconds a shot may take to settle
constexpr double kSettleSeconds = 2;  // after the end, for the score to settle

bool ended() {
    return GamePlay::Status() == GameState::Win || GamePlay::Status() == GameState::GameOver;
}

hx::GameObject* launcherBall() {
    mainscript* c = mainscript::Instance;
    hx::GameObject* slot = c ? c->boxCatapult.get() : nullptr;
    Grid* grid = slot ? slot->getComponent<Grid>() : nullptr;
    return grid ? grid->Busy() : nullptr;
}

hx::GameObject* nextBall() {
    mainscript* c = mainscript::Instance;
    hx::GameObject* slot = c ? c->boxSecond.get() : nullptr;
    Grid* grid = slot ? slot->getComponent<Grid>() : nullptr;
    return grid ? grid->Busy() : nullptr;
}

// As the script's `idle`: no shot under way and a ball ready in the launcher.
bool readyToShoot() {
    mainscript* c = mainscript::Instance;
    if (!c || c->newBall || c->newBall2 || c->checkBall) return false;
    hx::GameObject* held = launcherBall();
    auto* b = held ? held->getComponent<ball>() : nullptr;
    if (!b || !b->newBall) return false;
    // The predictions read the field where it is now: a round field still swinging would have moved
    // on by the time the ball gets there.
    if (LockLevelRounded::Instance && LockLevelRounded::Instance->turning()) return false;
    // While a round field is checked for its last coloured ball the game still takes shots, but a good
    // player waits: a ball shot then would stick to the centre and spoil the rescue.
    return GamePlay::Status() == GameState::Playing;
}

bool readyOrEnded() {
    return ended() || readyToShoot();
}

} // namespace

std::optional<hx::Vec2> AutoPlayer::releasePoint(hx::Vec2 from, hx::Vec2 dir, hx::Vec2 screenHalf) {
    if (dir.y <= 0) return std::nullopt;
    // As high as the aim allows, up to kReleaseHeight, without leaving the screen at the side.
    float reach = (kReleaseHeight - from.y) / dir.y;
    const float side = screenHalf.x - kScreenMargin;
    if (dir.x != 0) {
        const float toSide = ((dir.x > 0 ? side : -side) - from.x) / dir.x;
        if (toSide > 0) reach = std::min(reach, toSide);
    }
    const hx::Vec2 release = from + dir * reach;
    if (release.y <= kLaunchLine + kScreenMargin || release.y >= screenHalf.y - kScreenMargin) return std::nullopt;
    return release;
}

namespace {

struct Direction {
    hx::Vec2 dir, release;
    bool topTurn = true;
};

// The candidate directions that can be shot from `from` by a release on the screen.
std::vector<Direction> directions(hx::Vec2 from) {
    hx::Vec2 screenHalf{4, 6};
    if (hx::Camera* cam = hx::Camera::main()) {
        const hx::Vec3 c = cam->gameObject().position();
        const hx::Vec2 seen{cam->visibleWidth() / 2 - std::abs(c.x), cam->visibleHeight() / 2 + c.y};
        if (std::isfinite(seen.x) && std::isfinite(seen.y) && seen.x > 0 && seen.y > 0) screenHalf = seen;
    }
    std::vector<Direction> out;
    for (int i = 0; i < kAngles; ++i) {
        const double deg = kLowAngle + (kHighAngle - kLowAngle) * i / (kAngles - 1);
        const double rad = deg * std::numbers::pi / 180;
        const hx::Vec2 dir{float(std::cos(rad)), float(std::sin(rad))};
        const std::optional<hx::Vec2> release = AutoPlayer::releasePoint(from, dir, screenHalf);
        // The ball turns at the top of a round field only when released above the middle.
        if (release) out.push_back({dir, *release, release->y > 0});
    }
    return out;
}

// The best value a ball of `color` can get on `field`, or 0 when it reaches nothing.
double bestValue(const ShotPredictor::Field& field, hx::Vec2 from, const std::vector<Direction>& dirs,
                 const std::string& color) {
    std::optional<double> best;
    std::vector<char> tried(field.slots.size(), 0);
    for (const Direction& d : dirs) {
        const ShotPredictor::Landing landing = ShotPredictor::predict(field, from, d.dir, d.topTurn);
        if (landing.cell < 0 || tried[std::size_t(landing.cell)]) continue;
        tried[std::size_t(landing.cell)] = 1;
        const double v = ShotPredictor::evaluate(field, landing.cell, color).value;
        if (!best || v > *best) best = v;
    }
    return best.value_or(0);
}

} // namespace

std::optional<AutoPlayer::Aim> AutoPlayer::chooseAim() {
    hx::GameObject* held = launcherBall();
    if (!held) return std::nullopt;
    const hx::Vec2 from = held->position().xy();
    const std::string color = held->tag();
    const ShotPredictor::Field field = ShotPredictor::capture();
    const std::vector<Direction> dirs = directions(from);

    // A boost ball: where it bursts the most, and what falls from that.
    if (const ball* b = held->getComponent<ball>(); b && b->boost() != 0) {
        std::optional<Aim> best;
        for (const Direction& d : dirs) {
            const ShotPredictor::Outcome o = ShotPredictor::predictBoost(field, from, d.dir, b->boost(), d.topTurn);
            if (o.value > -100 && (!best || o.value > best->value)) best = Aim{d.release, -1, o.value};
        }
        if (best) return best;
    }

    // Every cell the ball can reach, by the straightest direction that reaches it.
    std::vector<Aim> candidates;
    std::vector<int> byCell(field.slots.size(), -1);
    for (const Direction& d : dirs) {
        ShotPredictor::Landing landing = ShotPredictor::predict(field, from, d.dir, d.topTurn);
        if (landing.cell < 0) continue;
        ShotPredictor::Outcome outcome = ShotPredictor::evaluate(field, landing.cell, color);
        // Of equal shots, the straighter one: fewer bounces, fewer surprises.
        const double value = outcome.value - 0.05 * landing.bounces;
        int& k = byCell[std::size_t(landing.cell)];
        if (k >= 0 && candidates[std::size_t(k)].value >= value) continue;
        if (k < 0) {
            k = int(candidates.size());
            candidates.push_back({});
        }
        candidates[std::size_t(k)] = Aim{d.release, landing.cell, value};
    }
    if (candidates.empty()) return std::nullopt;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Aim& a, const Aim& b) { return a.value > b.value; });

    // A player also sees the next ball: of the best few shots, the one that leaves it the most.
    hx::GameObject* next = nextBall();
    if (!next || !BallColors::fromTag(next->tag())) return candidates.front();
    const std::size_t look = std::min(candidates.size(), kLookahead);
    std::size_t chosen = 0;
    double chosenTotal = 0;
    for (std::size_t i = 0; i < look; ++i) {
        const Aim& a = candidates[i];
        const ShotPredictor::Field after = ShotPredictor::resolve(field, a.cell, color);
        const double total = a.value + kNextWeight * bestValue(after, from, dirs, next->tag());
        if (i == 0 || total > chosenTotal) {
            chosen = i;
            chosenTotal = total;
        }
    }
    return candidates[chosen];
}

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

void AutoPlayer::shoot(const Aim& aim) {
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
    while (!ended() && !e.quitRequested() && e.time() - t0 < maxGameSeconds) {
        if (!waitFor(readyOrEnded, kIdleLimit)) {
            if (!readyOrEnded()) break; // stuck: reported as a timeout
        }
        if (ended()) break;
        std::optional<Aim> aim = chooseAim();
        if (!aim) {
            frame();
            continue;
        }
        shoot(*aim);
        ++out.shots;
        // Let the shot leave the launcher before looking again.
        for (int i = 0; i < 3 && !ended(); ++i) frame();
    }
    const bool finished = ended();
    out.movesLeft = int(LevelData::LimitAmount.get());
    if (finished)
        for (double until = e.time() + kSettleSeconds; e.time() < until && !e.quitRequested();) frame();
    out.result = !finished ? "timeout" : GamePlay::Status() == GameState::Win ? "win" : "loss";
    mainscript* c = mainscript::Instance;
    out.level = c ? c->currentLevel : 0;
    out.score = mainscript::Score();
    out.stars = c ? c->stars : 0;
    out.movesUsed = movesAtStart - out.movesLeft;
    out.frames = long(e.frameCount() - f0);
    return true;
}

nlohmann::json AutoPlayer::toJson(const Result& r) {
    return {{"level", r.level},          {"result", r.result}, {"score", r.score},  {"stars", r.stars},
            {"moves_used", r.movesUsed}, {"shots", r.shots},   {"frames", r.frames}};
}

} // namespace hexpop
