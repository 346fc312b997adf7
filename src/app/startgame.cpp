/*
 * Picks the consent panel or the splash at start from a saved flag, and hides the splash from a
 * timed routine. Accept() stores the flag, swaps the panel for the splash and begins the timing
 * again. The two link methods share one helper, which logs the address before it tries the
 * browser, and call() maps operation names onto the public methods.
 */
#include "app/startgame.h"

#include "app/AdsScript.h"
#include "platform/Browser.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "progress/PlayerKeys.h"

void startgame::start() {
    const bool asked = hx::Prefs::getInt(PlayerKeys::firsttime, 0) != 0;
    if (hx::GameObject* panel = concentPanel.get(); panel && !asked) panel->setActive(true);
    if (hx::GameObject* splash = Startgame.get(); splash && asked) splash->setActive(true);
    // The timer also runs while the consent panel is up, so Accept() has to deal with it.
    routine_ = startRoutine(hideStartgame());
}

hx::Routine startgame::hideStartgame() {
    co_await hx::WaitSeconds{showSeconds};
    if (hx::GameObject* splash = Startgame.get()) splash->setActive(false);
}

void startgame::Accept() {
    hx::Prefs::setInt(PlayerKeys::firsttime, 1);
    hx::Prefs::save();
    if (hx::GameObject* splash = Startgame.get()) splash->setActive(true);
    if (hx::GameObject* panel = concentPanel.get()) panel->setActive(false);
    // The timer from start() may still be pending: accepted after 1.5 s, the splash would vanish
    // 0.5 s later instead of staying its full 2.
    stopRoutine(routine_);
    routine_ = startRoutine(hideStartgame());
    if (AdsScript::instance) AdsScript::instance->StartAds();
}

// Opens an address in the browser. A headless run opens nothing and only notes the address.
static void openPage(hx::Engine& e, const std::string& url, const char* what) {
    e.events().add("open_url", {{"url", url}});
    if (e.headless()) return;
    if (!hx::Browser::open(url))
        e.events().add("warning", {{"source", "startgame"}, {"message", std::string("the ") + what + " did not open"}});
}

void startgame::privacypolicy() {
    openPage(gameObject().engine(), privacyPolicyUrl, "privacy page");
}

void startgame::rate() {
    openPage(gameObject().engine(), storeUrl, "store page");
}

bool startgame::call(std::string_view op) {
    if (op == "Accept")
        Accept();
    else if (op == "privacypolicy")
        privacypolicy();
    else if (op == "rate")
        rate();
    else
        return false;
    return true;
}
