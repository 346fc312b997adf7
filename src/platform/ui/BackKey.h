#pragma once
#include "platform/Component.h"
#include "platform/EngineSystem.h"

namespace hx {

class Engine;
class GameObject;

// The back key (Escape, a gamepad's B) through the interface: a press does what the back button of
// the dialog on top does (its close, "Continue" or "Play"), one dialog per press; with no dialog open
// it leaves the game. A panel that holds the screen with nothing to press (a banner) swallows it.
// Whatever takes a press marks it used, so the same press never also reaches the game's own rule.
class BackKey : public EngineSystem {
public:
    BackKey();
    ~BackKey() override;
    void lateFrame(float dt) override;

    struct Target {
        GameObject* button = nullptr; // the back button a press would click
        bool held = false;            // a panel on top keeps the press from doing anything
        bool takesPress() const { return button || held; }
    };
    // What a back press would do now.
    Target target() const;

private:
    static bool takenOnScreen(); // the input's filter: a press now belongs to the interface
    Engine* engine_;
};

// Marks a panel that holds the back key while it is shown: a banner the player only watches.
class BackKeyStop : public ComponentOf<BackKeyStop> {};

} // namespace hx
