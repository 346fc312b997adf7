#pragma once
#include <cstdint>
#include <filesystem>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Input.h"
#include "platform/Math.h"

namespace hx {

// One thing that reached the game between two frames.
struct ReplayEvent {
    enum class Type { Down, Move, Up, Key, KeyUp, Tap, Dump, Wheel, Resize };
    Type type = Type::Move;
    Vec2 screen; // pointer events: screen pixels (y down) of the game's area at that moment
    hx::Key key = hx::Key::Escape;
    std::string path;          // Tap: the interface element clicked by name or path
    float steps = 0;           // Wheel: the wheel's turn in steps, as the frame saw it
    int width = 0, height = 0; // Resize: the game's new area in pixels (the window made larger or smaller)

    nlohmann::json toJson() const;
    static bool fromJson(const nlohmann::json& j, ReplayEvent& out, std::string* error);
    bool operator==(const ReplayEvent&) const = default;
};

// The events before one frame, and its frame time when it was not the header's.
struct ReplayFrame {
    long long frame = 0; // counted from 0, the first frame after the first scene loaded
    std::optional<float> dt;
    std::vector<ReplayEvent> events;
};

struct ReplayHeader {
    std::string version = HEXPOP_VERSION;
    std::uint64_t seed = 1;
    int width = 540, height = 960;
    bool dev = false;
    std::string startScene;
    float frameTime = 1.f / 60.f;
    nlohmann::json prefs = nlohmann::json::object(); // the preference store as the first scene saw it
    // Texts that replaced shipped files (a level given with --level-file), by resource path.
    std::map<std::string, std::string> texts;

    nlohmann::json toJson() const;
};

// A recorded run, one JSON object a line: the header, then a line per frame that had input (or its own
// frame time), in increasing frame order, then an end line with the number of frames and what came
// after the last one. A damaged file or one from another version is refused, never played in part.
class Replay {
public:
    static constexpr const char* kFormat = "hexpop-replay";
    static constexpr int kFormatVersion = 1;
    // What a replay may ask for: at most a day of frames at 60 a second, a window side the game
    // opens, a frame time the game's own loop can take, a pointer near the window.
    static constexpr long long kMaxFrames = 60LL * 60 * 60 * 24;
    static constexpr long long kMinSide = 200, kMaxSide = 4000;
    // The window's loop gives a slow frame this much at most; it is a float there, and a recorded
    // 0.1f (0.10000000149...) is the same frame time, not one past the bound.
    static constexpr float kMaxFrameTime = 0.1f;
    static constexpr double kMaxWheelSteps = 10000;
    static constexpr int kMaxAreaSide = 16384;
    static constexpr double kMaxCoordinate = 100000;

    static std::optional<Replay> load(const std::filesystem::path& file, std::string* error);
    // source names the input in messages.
    static std::optional<Replay> parse(std::istream& in, const std::string& source, std::string* error);

    // Every key and value of a preference store file (none when there is no readable file).
    static nlohmann::json readPreferences(const std::filesystem::path& storeFile);
    // Puts the recorded values into the installed preference store.
    static void applyPreferences(const nlohmann::json& prefs);

    ReplayHeader header;
    std::vector<ReplayFrame> frames;
    long long endFrame = 0;             // frames played in all
    std::vector<ReplayEvent> endEvents; // after the last frame (a final dump)
    // The fingerprint of the state the recorded run ended in (ScriptRunner::stateDigest); empty in
    // a recording that has none. A replay that ends elsewhere has gone out of step.
    std::string endDigest;
};

} // namespace hx
