#pragma once
#include <string>

#include "platform/GameObject.h"
#include "platform/Routine.h"

// The start screen: asks once for acceptance of the privacy terms, then shows `Startgame` for two
// seconds; links to the privacy notice and to the game's page.
//
// The privacy notice ships with the game (a page in its data folder) and is opened locally; when no
// browser takes it, the same notice shows inside the game (`privacyPanel`). A link that cannot be
// opened says so in `linkMessage` for a few seconds, with the address to type.
class startgame : public hx::ComponentOf<startgame, hx::Behaviour> {
public:
    hx::ObjectRef concentPanel;
    hx::ObjectRef Startgame;
    hx::ObjectRef privacyPanel; // the notice inside the game (optional)
    hx::ObjectRef linkMessage;  // a text label for "could not open" (optional)
    // Settings: the privacy page (in the data folder) and the game's page.
    std::string privacyPage = "privacy/index.html";
    std::string storeUrl = HEXPOP_HOMEPAGE;
    float showSeconds = 2;
    float messageSeconds = 4;
    float answerSeconds = 10; // how long to wait for the browser's answer before taking it as opened

    // The words of the "could not open" message for a link.
    static std::string FailureText(bool privacy, const std::string& address);

    // The consent panel's button. The acceptance is saved at once, so it is never asked again.
    void Accept();
    void privacypolicy();
    void rate();
    void ClosePrivacy();

    bool call(std::string_view operation) override;
    void start() override;
    void update() override;

private:
    void failed(bool privacy, const std::string& address);
    hx::Routine hideStartgame();
    hx::Routine hideMessage();
    hx::RoutineId routine_{}, messageRoutine_{};
    int waiting_ = 0; // 1 the privacy page, 2 the game's page: the browser's answer is awaited
    double waitingSince_ = 0;
};
