#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Routine.h"
#include "play/BestShot.h"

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
    // `watchable`: the pointer moves to its aim over a while, frames run at the window's pace.
    AutoPlayer(hx::ScriptRunner& runner, bool watchable) : runner_(runner), watchable_(watchable) {}

    // Plays the level scene that is loaded; false (and *error) when play could not even begin.
    bool play(Result& out, std::string* error, double maxGameSeconds = 900);

    static nlohmann::json toJson(const Result& r);

private:
    void frame();
    bool waitFor(bool (*done)(), double seconds);
    void shoot(const BestShot::Aim& aim);

    hx::ScriptRunner& runner_;
    bool watchable_;
    double nextFrameAt_ = 0;
};

// The same player where nothing may wait for the level to end (a web page): a routine the engine
// resumes every frame plays the level as `AutoPlayer` does, watchably, and prints the same JSON line.
class PagePlayer : public hx::ComponentOf<PagePlayer, hx::Behaviour> {
public:
    void start() override;

private:
    hx::Routine play();
};

} // namespace hexpop
