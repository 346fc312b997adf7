#pragma once
#include <string>

#include "platform/GameObject.h"

namespace hx {
class UiText;
}

// The life refill countdown: one life every TotalTimeForRestLife seconds up to the cap, also for the
// time the game was closed, paused or showing another scene. Shows the countdown on the label of its
// object as minutes and seconds, or "FULL" when the lives are at the cap.
//
// Several labels may show the countdown at once (the map and its dialogs): there is one countdown, the
// statics RestLifeTimer and DateOfExit of InitScript and the shared startTimer, and it is counted once a
// frame however many labels are on screen; the time away is credited once, when the first label comes
// back, not again for each label that opens.
class LIFESAddCounter : public hx::ComponentOf<LIFESAddCounter, hx::Behaviour> {
public:
    float TotalTimeForRestLife = 900;
    hx::UiText* text = nullptr; // the label on the same object, looked up when the scene starts

    // True while the countdown runs (process-wide: one countdown for every label).
    static bool startTimer;

    // Credits the time since DateOfExit. True when the countdown goes on (a life still missing).
    bool CheckPassedTime();
    // Counts the countdown down by tick seconds; a life is added when 1 s or less is left.
    void TimeCount(float tick);
    void ResetTimer();

    // "12:34" for 754 s, "FULL" at the cap.
    static std::string TimerText(float restSeconds, int lifes, int cap);
    // Back to a fresh process (tests).
    static void ResetStatics();

    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    void onApplicationPause(bool paused) override;

private:
    static int enabledCount_;
    static std::uint64_t countedFrame_; // the frame whose time has been counted, plus one
};
