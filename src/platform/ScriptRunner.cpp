/*
 * Runs a parsed script by looking each command up in a table of handlers that feed input, advance
 * frames or print JSON. run first puts the whole script through check, so argument counts and
 * values are settled before any handler indexes its arguments. Handlers reach the engine's clock
 * through frame_, which the host may replace, and a quit request ends the waiting loops and the
 * script. state() gathers the fields that both dump() and stateDigest() are built on, while
 * dumpObjects() lists the scene separately.
 */
#include "platform/ScriptRunner.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/JsonText.h"
#include "platform/Script.h"
#include "platform/Translate.h"
#include "platform/view/Camera.h"

namespace hx {

namespace {

// The longest wait a script may ask for: a script that asks for more is a mistake, not a test.
constexpr long long kMaxFrames = 1'000'000'000; // about 193 days of game time at 60 frames a second
// About 16,666,666.67 seconds; the error messages cast it to a whole number and so print 16666666.
constexpr double kMaxSeconds = kMaxFrames / 60.0;
// A script's world point: the field spans a few units; far beyond it is a typing mistake, and a
// bound keeps every later conversion to the screen's floats finite.
constexpr double kMaxWorld = 1e6;

// Gives a two-number array and leaves z out. Widening to double before rounding to three decimals
// keeps float noise out of the text: 0.1f would otherwise show as 0.10000000149.
nlohmann::json vec(Vec3 v) {
    return {std::round(double(v.x) * 1000) / 1000, std::round(double(v.y) * 1000) / 1000};
}

// Climbs from the object to its root, putting each parent's name in front, so a leaf under child
// under root gives "root/child/leaf".
std::string pathOf(const GameObject& o) {
    std::string p = o.name();
    for (const GameObject* a = o.parent(); a; a = a->parent()) p = a->name() + "/" + p;
    return p;
}

} // namespace

// The default frame closes the input's frame after the engine has run, so input fed beforehand is
// there for the engine to see. A function given to setFrameFunction replaces both steps and has to
// do both. The lambdas here and in registerBuiltins hold this, so the runner must stay where it
// was built.
ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {
    frame_ = [this] {
        engine_.frame(kFrameTime);
        Input::endFrame();
    };
    registerBuiltins();
}

// Registering a name again replaces the earlier entry, so a command added later can take over a
// built-in one.
void ScriptRunner::registerCommand(std::string name, int minArgs, int maxArgs, Handler handler, std::string usage,
                                   Handler check) {
    commands_[std::move(name)] = Command{minArgs, maxArgs, std::move(handler), std::move(usage), std::move(check)};
}

namespace {

// Argument checks, run on every line before the script starts.
bool checkCount(const ScriptCommand& c, std::string* error) {
    if (scriptWhole(c.args[0], 0, kMaxFrames)) return true;
    *error = c.name + " needs a whole number of frames from 0 to " + std::to_string(kMaxFrames) + ", got '" +
             c.args[0] + "'";
    return false;
}

// Shared by "seconds" and "idle". Only "idle" may come without an argument, and only "idle"
// refuses 0, since "seconds 0" is simply a wait of no frames.
bool checkSeconds(const ScriptCommand& c, std::string* error) {
    if (c.args.empty()) return true;
    const auto s = scriptNumber(c.args[0], 0, kMaxSeconds);
    if (s && (c.name != "idle" || *s > 0)) return true;
    *error = c.name + " needs a number of seconds up to " + std::to_string(static_cast<long long>(kMaxSeconds)) +
             ", got '" + c.args[0] + "'";
    return false;
}

bool checkPoint(const ScriptCommand& c, std::string* error) {
    if (scriptNumber(c.args[0], -kMaxWorld, kMaxWorld) && scriptNumber(c.args[1], -kMaxWorld, kMaxWorld)) return true;
    *error =
        "expected two numbers (world x and y, at most 1000000 either way), got '" + c.args[0] + " " + c.args[1] + "'";
    return false;
}

bool checkKey(const ScriptCommand& c, std::string* error) {
    Key k;
    if (!Input::parseKey(c.args[0], k)) {
        *error = "unknown key '" + c.args[0] + "'";
        return false;
    }
    // The key name alone is not enough: a key outside the play keys passes only while development
    // keys are allowed, so the same script can pass in one run and be refused in another.
    if (!Input::isPlayKey(k) && !Input::devKeysAllowed()) {
        *error = "key " + c.args[0] + " is a development key: run with --dev";
        return false;
    }
    return true;
}

bool checkHold(const ScriptCommand& c, std::string* error) {
    if (!checkKey(c, error)) return false;
    const auto s = scriptNumber(c.args[1], 0, kMaxSeconds);
    // scriptNumber's lower limit is inclusive, so 0 has to be refused here.
    if (s && *s > 0) return true;
    *error = "hold takes a key and a time in seconds above 0 and up to " +
             std::to_string(static_cast<long long>(kMaxSeconds)) + ", got '" + c.args[1] + "'";
    return false;
}

bool checkDump(const ScriptCommand& c, std::string* error) {
    if (c.args.empty() || c.args[0] == "objects") return true;
    *error = "dump takes nothing or 'objects', got '" + c.args[0] + "'";
    return false;
}

} // namespace

// A quit request cuts the count short without an error; the handlers still report success and run
// stops before the next command.
void ScriptRunner::advanceFrames(long long n) {
    for (long long i = 0; i < n && !engine_.quitRequested(); ++i) frame_();
}

void ScriptRunner::advanceSeconds(double seconds) {
    // The small slack keeps a clock that is a rounding error short of the target from costing one
    // more frame.
    double until = engine_.time() + seconds - 1e-9;
    while (engine_.time() < until && !engine_.quitRequested()) frame_();
}

// Asks done before the first frame and again before looking at the clock, so a condition already
// met costs no frame and one met exactly at the limit still counts. A quit before it is met
// returns false, like a timeout.
bool ScriptRunner::advanceUntil(const std::function<bool()>& done, double maxSeconds) {
    double until = engine_.time() + maxSeconds;
    while (!done()) {
        if (engine_.time() >= until || engine_.quitRequested()) return false;
        frame_();
    }
    return true;
}

bool ScriptRunner::worldToScreen(Vec2 world, Vec2& screen, std::string* error) const {
    Camera* cam = Camera::main();
    if (!cam) {
        *error = "the scene has no main camera to aim with";
        return false;
    }
    screen = cam->worldToScreen(world);
    return true;
}

// phase is 0 for press, 1 for move, 2 for release and 3 for shoot, which is a press and a release
// with a frame after each. The screen point is worked out once, before any frame, so a shot is
// released where it was pressed even if the camera moves in between.
bool ScriptRunner::pointerCommand(const ScriptCommand& c, int phase, std::string* error) {
    if (!checkPoint(c, error)) return false;
    const double x = *scriptNumber(c.args[0], -kMaxWorld, kMaxWorld),
                 y = *scriptNumber(c.args[1], -kMaxWorld, kMaxWorld);
    Vec2 screen;
    if (!worldToScreen({float(x), float(y)}, screen, error)) return false;
    if (phase == 0) Input::feedPointerDown(screen);
    if (phase == 1) Input::feedPointerMove(screen);
    if (phase == 2) Input::feedPointerUp(screen);
    if (phase == 3) Input::feedPointerDown(screen);
    advanceFrames(1);
    if (phase == 3) {
        Input::feedPointerUp(screen);
        advanceFrames(1);
    }
    return true;
}

// "tap" and "screenshot" are registered without a check, so a missing handler or a bad name shows
// up only when their line is reached, after the earlier lines have run.
void ScriptRunner::registerBuiltins() {
    registerCommand(
        "frames", 1, 1,
        [this](const ScriptCommand& c, std::string* error) {
            if (!checkCount(c, error)) return false;
            advanceFrames(*scriptWhole(c.args[0], 0, kMaxFrames));
            return true;
        },
        "frames N", checkCount);
    registerCommand(
        "seconds", 1, 1,
        [this](const ScriptCommand& c, std::string* error) {
            if (!checkSeconds(c, error)) return false;
            advanceSeconds(*scriptNumber(c.args[0], 0, kMaxSeconds));
            return true;
        },
        "seconds S", checkSeconds);
    registerCommand(
        "press", 2, 2, [this](const ScriptCommand& c, std::string* e) { return pointerCommand(c, 0, e); }, "press X Y",
        checkPoint);
    registerCommand(
        "move", 2, 2, [this](const ScriptCommand& c, std::string* e) { return pointerCommand(c, 1, e); }, "move X Y",
        checkPoint);
    registerCommand(
        "release", 2, 2, [this](const ScriptCommand& c, std::string* e) { return pointerCommand(c, 2, e); },
        "release X Y", checkPoint);
    registerCommand(
        "shoot", 2, 2, [this](const ScriptCommand& c, std::string* e) { return pointerCommand(c, 3, e); }, "shoot X Y",
        checkPoint);
    registerCommand(
        "tap", 1, 1,
        [this](const ScriptCommand& c, std::string* error) {
            if (!tap_) {
                *error = "this run has no user interface to tap";
                return false;
            }
            if (!tap_(c.args[0], error)) return false;
            advanceFrames(1);
            return true;
        },
        "tap NAME");
    registerCommand(
        "key", 1, 1,
        [this](const ScriptCommand& c, std::string*) {
            Key k = Key::Escape;
            Input::parseKey(c.args[0], k); // checked before the run
            Input::feedKeyDown(k);
            advanceFrames(1);
            // No frame follows the release here, so it is left for the next command that advances
            // the game; "hold" runs that extra frame itself.
            Input::feedKeyUp(k);
            return true;
        },
        "key NAME", checkKey);
    registerCommand(
        "hold", 2, 2,
        [this](const ScriptCommand& c, std::string* error) {
            if (!checkHold(c, error)) return false;
            Key k = Key::Escape;
            Input::parseKey(c.args[0], k);
            const double seconds = *scriptNumber(c.args[1], 0, kMaxSeconds);
            Input::feedKeyDown(k);
            // Rounds to the nearest frame but holds for at least one: 0.5 s gives 30 frames, while
            // 0.001 s rounds to 0 and is raised to 1, so that the key is down during some frame.
            advanceFrames(std::max(1LL, static_cast<long long>(seconds / kFrameTime + 0.5)));
            Input::feedKeyUp(k);
            advanceFrames(1);
            return true;
        },
        "hold KEY SECONDS", checkHold);
    registerCommand(
        "idle", 0, 1,
        [this](const ScriptCommand& c, std::string* error) {
            double limit = 60;
            if (!checkSeconds(c, error)) return false;
            if (!c.args.empty()) limit = *scriptNumber(c.args[0], 0, kMaxSeconds);
            // With no predicate set the game counts as idle, and the command succeeds without
            // running a frame.
            auto idle = idle_ ? idle_ : [] { return true; };
            if (!advanceUntil(idle, limit)) {
                *error = std::string("the game did not become idle within ") +
                         (c.args.empty() ? std::string("60") : c.args[0]) + " s";
                return false;
            }
            return true;
        },
        "idle [MAX_SECONDS]", checkSeconds);
    registerCommand(
        "dump", 0, 1,
        [this](const ScriptCommand& c, std::string*) {
            out_ << hx::jsonText(c.args.empty() ? dump() : dumpObjects()) << '\n';
            // Flushed at once so that a program reading the output through a pipe gets each dump
            // before the script goes on.
            out_.flush();
            return true;
        },
        "dump | dump objects", checkDump);
    registerCommand(
        "screenshot", 1, 1,
        [this](const ScriptCommand& c, std::string* error) {
            if (!screenshot_) {
                *error = "screenshots are not available in this run";
                return false;
            }
            return screenshot_(c.args[0], error);
        },
        "screenshot FILE.png");
}

// Stops at the first bad line. error must not be null, because fail writes through it.
bool ScriptRunner::check(const Script& script, std::string* error) const {
    auto fail = [&](const ScriptCommand& c, const std::string& reason) {
        *error = script.file + ":" + std::to_string(c.line) + ": " + reason;
        return false;
    };
    for (const auto& c : script.commands) {
        auto it = commands_.find(c.name);
        if (it == commands_.end()) return fail(c, "unknown command '" + c.name + "'");
        int n = int(c.args.size());
        // The count comes before the command's own check, which reads its arguments without
        // testing that they exist.
        if (n < it->second.minArgs || n > it->second.maxArgs)
            return fail(c, "wrong number of arguments (usage: " + it->second.usage + ")");
        std::string reason;
        if (it->second.check && !it->second.check(c, &reason)) return fail(c, reason);
    }
    return true;
}

// A handler's failure ends the script with 2, but the commands before it have already taken
// effect. A quit request between commands skips the rest and still returns 0.
int ScriptRunner::run(const Script& script, std::string* error) {
    auto fail = [&](const ScriptCommand& c, const std::string& reason) {
        *error = script.file + ":" + std::to_string(c.line) + ": " + reason;
        return 2;
    };
    if (!check(script, error)) return 2;
    for (const auto& c : script.commands) {
        if (engine_.quitRequested()) break;
        std::string reason;
        if (!commands_.at(c.name).handler(c, &reason)) return fail(c, reason);
    }
    return 0;
}

// The added dumpers run last, in the order they were registered, and can overwrite the fields set
// here. Whatever they add also enters stateDigest(), so a value that differs from run to run would
// make equal replays look different.
nlohmann::json ScriptRunner::state() {
    nlohmann::json d;
    d["frame"] = engine_.frameCount();
    d["time"] = std::round(engine_.time() * 1000) / 1000;
    d["scene"] = engine_.sceneName();
    d["language"] = i18n::language();
    for (auto& add : dumpers_) add(d);
    return d;
}

nlohmann::json ScriptRunner::dump() {
    nlohmann::json d = state();
    // Taking the events belongs here and not in state(), so that computing a digest leaves the log
    // for the next dump.
    d["events"] = engine_.events().take();
    return d;
}

std::string ScriptRunner::stateDigest() {
    // FNV-1a over the state's JSON text: the same state always gives the same sixteen hex digits.
    std::uint64_t h = 0xcbf29ce484222325ull;
    // The bytes are read as unsigned: a signed char of 0x80 or above would be sign-extended and
    // disturb the upper bits of the hash. As the state holds the frame number and time, digests
    // are comparable only when taken at the same point of a run.
    for (unsigned char ch : jsonText(state())) {
        h ^= ch;
        h *= 0x100000001b3ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

nlohmann::json ScriptRunner::dumpObjects() const {
    nlohmann::json list = nlohmann::json::array();
    for (auto* o : engine_.liveObjects()) {
        nlohmann::json j;
        j["name"] = o->name();
        j["path"] = pathOf(*o);
        j["tag"] = o->tag();
        j["layer"] = o->layer();
        j["active"] = o->activeInHierarchy();
        j["position"] = vec(o->position());
        j["parent"] = o->parent() ? nlohmann::json(pathOf(*o->parent())) : nlohmann::json(nullptr);
        nlohmann::json comps = nlohmann::json::array();
        for (auto& c : o->components()) {
            nlohmann::json cj;
            cj["type"] = c->typeName();
            // Only components that are behaviours get an "enabled" field; its absence does not
            // mean disabled.
            if (auto* b = c->asBehaviour()) cj["enabled"] = b->enabled();
            c->dumpFields(cj);
            comps.push_back(std::move(cj));
        }
        j["components"] = std::move(comps);
        list.push_back(std::move(j));
    }
    // nlohmann::json makes an object of this list because every element is a pair that starts with
    // a string; one element of another shape would turn the whole result into an array.
    return {{"frame", engine_.frameCount()}, {"scene", engine_.sceneName()}, {"objects", std::move(list)}};
}

} // namespace hx
