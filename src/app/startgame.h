#pragma once
#include <string>

#include "platform/GameObject.h"
#include "platform/Routine.h"

// The start screen: asks once for acceptance of the privacy terms, then shows `Startgame` for two
// seconds; links to the privacy policy and to the game's store page.
class startgame : public hx::ComponentOf<startgame, hx::Behaviour> {
public:
    hx::ObjectRef concentPanel;
    hx::ObjectRef Startgame;
    // Settings: the addresses the links open.
    std::string privacyPolicyUrl = "https://hexpop.example.org/privacy";
    std::string storeUrl = "https://hexpop.example.org/store";
    float showSeconds = 2;

    // The consent panel's button. The acceptance is saved at once, so it is never asked again.
    void Accept();
    void privacypolicy();
    void rate();

    bool call(std::string_view operation) override;
    void start() override;

private:
    hx::Routine hideStartgame();
    hx::RoutineId routine_{};
};
