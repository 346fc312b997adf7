/*
 * Runs the start screen: the consent question, the timed splash and two outgoing links. Accepting
 * stores the consent, restarts the splash timer and starts the ads. A link either fails at once or
 * leaves waiting_ set, and update then polls the browser's outcome until it is known or the time
 * runs out. Both kinds of failure end in failed, which shows the message and, for the privacy
 * page, the notice inside the game.
 */
#include "app/startgame.h"

#include "app/AdsScript.h"
#include "core/Gettext.h"
#include "platform/Browser.h"
#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/ui/UiText.h"
#include "progress/PlayerKeys.h"

namespace {
// Both are non-zero because 0 in waiting_ means no answer is awaited.
constexpr int kPrivacy = 1, kStore = 2;
} // namespace

void startgame::start() {
    const bool asked = hx::Prefs::getInt(PlayerKeys::firsttime, 0) != 0;
    if (hx::GameObject* panel = concentPanel.get(); panel && !asked) panel->setActive(true);
    if (hx::GameObject* splash = Startgame.get(); splash && asked) splash->setActive(true);
    // Starts even while the consent panel is up, which is why Accept has to stop it.
    routine_ = startRoutine(hideStartgame());
}

hx::Routine startgame::hideStartgame() {
    co_await hx::WaitSeconds{showSeconds};
    // The reference is looked up after the wait, since the object may have gone in the meantime.
    if (hx::GameObject* splash = Startgame.get()) splash->setActive(false);
}

hx::Routine startgame::hideMessage() {
    co_await hx::WaitSeconds{messageSeconds};
    if (hx::GameObject* line = linkMessage.get()) line->setActive(false);
}

void startgame::Accept() {
    // Must be stored before StartAds below, which gives up while consent is missing.
    hx::Prefs::setInt(PlayerKeys::firsttime, 1);
    hx::Prefs::save();
    if (hx::GameObject* splash = Startgame.get()) splash->setActive(true);
    if (hx::GameObject* panel = concentPanel.get()) panel->setActive(false);
    // Without this the timer from start would cut the splash short: accepting after 1 s would
    // leave it only 1 s of its 2.
    stopRoutine(routine_);
    routine_ = startRoutine(hideStartgame());
    if (AdsScript::instance) AdsScript::instance->StartAds();
}

std::string startgame::FailureText(bool privacy, const std::string& address) {
    if (privacy) return _("No browser opened the page, so here is the notice.");
    // The address goes in after translation, so the text looked up is the same for any address.
    return hexpop::formatted(_("No browser could open the page. Visit {}"), address);
}

// The link did not open: the privacy notice shows inside the game; either way a short message says so.
void startgame::failed(bool privacy, const std::string& address) {
    hx::Engine& e = gameObject().engine();
    e.events().add("link_failed", {{"url", address}});
    if (privacy)
        if (hx::GameObject* panel = privacyPanel.get()) panel->setActive(true);
    if (hx::GameObject* line = linkMessage.get()) {
        std::string shown = address;
        // Drops the 8 characters of the scheme to shorten what the player has to type; the event
        // above keeps the full address.
        if (shown.rfind("https://", 0) == 0) shown = shown.substr(8);
        if (auto* t = line->getComponent<hx::UiText>()) t->text = FailureText(privacy, shown);
        line->setActive(true);
        // A second failure gets its full time: with failures at 0 s and 3 s, the message goes at 7
        // s, not at 4 s.
        stopRoutine(messageRoutine_);
        messageRoutine_ = startRoutine(hideMessage());
    }
}

// A headless run has no browser: it notes the address and answers as a player without one would see.
void startgame::privacypolicy() {
    hx::Engine& e = gameObject().engine();
    const auto file = hx::DataDir::current() / privacyPage;
    const std::string url = hx::Browser::fileUrl(file);
    e.events().add("open_url", {{"url", url}});
    // Forgets an earlier link still being awaited, so its outcome is not taken for this one's.
    waiting_ = 0;
    if (e.headless() || !hx::Browser::openFile(file)) {
        failed(true, url);
        return;
    }
    waiting_ = kPrivacy;
    waitingSince_ = e.time();
}

void startgame::rate() {
    hx::Engine& e = gameObject().engine();
    e.events().add("open_url", {{"url", storeUrl}});
    waiting_ = 0;
    if (e.headless() || !hx::Browser::open(storeUrl)) {
        failed(false, storeUrl);
        return;
    }
    waiting_ = kStore;
    waitingSince_ = e.time();
}

void startgame::ClosePrivacy() {
    if (hx::GameObject* panel = privacyPanel.get()) panel->setActive(false);
}

// The browser's answer comes when xdg-open has exited; one that found no browser fails the link.
void startgame::update() {
    if (!waiting_) return;
    const auto outcome = hx::Browser::lastOutcome();
    // Still pending after answerSeconds counts as opened: the wait ends below and no message
    // appears.
    if (outcome == hx::Browser::Outcome::Pending && gameObject().engine().time() - waitingSince_ < answerSeconds)
        return;
    const int which = waiting_;
    // Cleared before acting, so one outcome is handled once.
    waiting_ = 0;
    if (outcome == hx::Browser::Outcome::Failed)
        failed(which == kPrivacy,
               which == kPrivacy ? hx::Browser::fileUrl(hx::DataDir::current() / privacyPage) : storeUrl);
}

// Maps operation names to the methods; an unknown name returns false and changes nothing.
bool startgame::call(std::string_view op) {
    if (op == "Accept")
        Accept();
    else if (op == "privacypolicy")
        privacypolicy();
    else if (op == "rate")
        rate();
    else if (op == "ClosePrivacy")
        ClosePrivacy();
    else
        return false;
    return true;
}
