#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/Math.h"

namespace hx {
class ScriptRunner;
}

namespace hexpop {

// The built-in player: starts the level from its pre-level panel and shoots until the level ends,
// aiming by the pointer as a player's finger would. It sees only the field and the launcher.
class AutoPlayer {
public:
    struct Result {
        int level = 0;
        std::string result = "timeout"; // "win", "loss" or "timeout"
        int score = 0, stars = 0, movesUsed = 0, movesLeft = 0, shots = 0;
        long frames = 0;
    };
    struct Aim {
        hx::Vec2 release; // world point of the release
        int cell = -1;    // the cell the ball is expected to take
        double value = 0;
    };

    // `watchable`: the pointer moves to its aim over a while, frames run at the window's pace.
    AutoPlayer(hx::ScriptRunner& runner, bool watchable) : runner_(runner), watchable_(watchable) {}

    // Plays the level scene that is loaded; false (and *error) when play could not even begin.
    bool play(Result& out, std::string* error, double maxGameSeconds = 900);

    // The best shot for the launcher ball now, or none when there is nothing to shoot.
    static std::optional<Aim> chooseAim();

    // Where a finger releases to shoot from `from` along `dir`: on the screen (half extents
    // `screenHalf` about the middle), above the launch line, and above the middle when it can be.
    // None when no point of the screen does.
    static std::optional<hx::Vec2> releasePoint(hx::Vec2 from, hx::Vec2 dir, hx::Vec2 screenHalf);

    static nlohmann::json toJson(const Result& r);

private:
    void frame();
    bool waitFor(bool (*done)(), double seconds);
    void shoot(const Aim& aim);

    hx::ScriptRunner& runner_;
    bool watchable_;
    double nextFrameAt_ = 0;
};

} // namespace hexpop
