#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "platform/Math.h"
#include "platform/Script.h"

namespace hx {

class Engine;

// Runs a script against the engine: advances frames, feeds the pointer and keys, prints dumps.
// The game adds its own commands and dump fields. Every error names the file and line.
class ScriptRunner {
public:
    // Returns false and fills *error (without file/line: the runner adds them) when the command fails.
    using Handler = std::function<bool(const ScriptCommand&, std::string* error)>;

    ScriptRunner(Engine& engine, std::ostream& out);

    // One frame of the host: engine frame at the fixed frame time plus input bookkeeping.
    void setFrameFunction(std::function<void()> frame) { frame_ = std::move(frame); }
    void setTapHandler(std::function<bool(std::string_view, std::string*)> tap) { tap_ = std::move(tap); }
    void setScreenshotHandler(std::function<bool(const std::string&, std::string*)> s) { screenshot_ = std::move(s); }
    // Whether the game is idle: no shot under way and the launcher ready (used by `idle`).
    void setIdlePredicate(std::function<bool()> idle) { idle_ = std::move(idle); }
    void addDumpFields(std::function<void(nlohmann::json&)> add) { dumpers_.push_back(std::move(add)); }
    // minArgs..maxArgs words after the name, and `check` when given, are tested on every line before
    // the script runs, so a broken script runs nothing.
    void registerCommand(std::string name, int minArgs, int maxArgs, Handler handler, std::string usage,
                         Handler check = {});

    // Checks every line without running any: false and *error (with file and line) on the first bad one.
    bool check(const Script& script, std::string* error) const;
    // Checks every line first, then runs. Returns the process exit code: 0, or 2 on a script error.
    int run(const Script& script, std::string* error);

    // Building blocks for commands.
    void advanceFrames(long long n);
    void advanceSeconds(double seconds);
    bool advanceUntil(const std::function<bool()>& done, double maxSeconds);
    bool worldToScreen(Vec2 world, Vec2& screen, std::string* error) const;
    nlohmann::json dump();
    // What a dump shows without the event log, which it leaves alone.
    nlohmann::json state();
    // A short fingerprint of state(): a replay compares the one it ends with to the recording's.
    std::string stateDigest();
    nlohmann::json dumpObjects() const;
    std::ostream& out() { return out_; }
    Engine& engine() { return engine_; }
    static constexpr float kFrameTime = 1.f / 60.f;

private:
    struct Command {
        int minArgs, maxArgs;
        Handler handler;
        std::string usage;
        Handler check;
    };
    void registerBuiltins();
    bool pointerCommand(const ScriptCommand& c, int phase, std::string* error);

    Engine& engine_;
    std::ostream& out_;
    std::map<std::string, Command, std::less<>> commands_;
    std::function<void()> frame_;
    std::function<bool(std::string_view, std::string*)> tap_;
    std::function<bool(const std::string&, std::string*)> screenshot_;
    std::function<bool()> idle_;
    std::vector<std::function<void(nlohmann::json&)>> dumpers_;
};

} // namespace hx
