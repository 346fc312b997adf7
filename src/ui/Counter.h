#pragma once
#include <string>

#include "platform/GameObject.h"

namespace hx {
class UiText;
}

// A label that shows one of the player's numbers, chosen by the name of its scene object ("Moves",
// "Score", "Level", "Target", "Lifes", "Gems", the three boost counts, "TargetDescription"). It reads
// the value every frame and changes nothing but its own text (reading the lives clips lives above the
// cap). A label of any other name is never written.
// The moves label also warns of the last moves while the level is in play: it turns red and, each time
// its animation is not running, starts it again with the alert sound.
class Counter : public hx::ComponentOf<Counter, hx::Behaviour> {
public:
    hx::UiText* label = nullptr; // the text label on the same object, taken when the scene starts

    // "+" for a count below 1 (nothing to use, tap to buy), else the count.
    static std::string GetPlus(int boostCount);
    // The goal in words: the chosen level's target kind on the map, the level's mode elsewhere.
    static std::string GetTarget();
    // The target progress of the level in play: "3/6", "0/1", "4/12".
    static std::string TargetProgress();
    // The move limit as its shortest decimal text (whole numbers without a decimal point).
    static std::string MovesText(float moves);

    void start() override;
    void update() override;
    // After the controller's frame, so a label shows the values the frame ended with.
    int executionOrder() const override { return 40; }

private:
    enum class Shows {
        Nothing,
        Moves,
        Score,
        Level,
        LevelTitle,
        Target,
        Lifes,
        Gems,
        FiveBalls,
        ColorBall,
        FireBall,
        Goal
    };
    static Shows showsFor(const std::string& name);
    void warnOfLastMoves(float moves);

    // What the label shows, worked out again only when its object's name changes (an empty name, the
    // starting value, shows nothing).
    std::string shownFor_;
    Shows shows_ = Shows::Nothing;
};
