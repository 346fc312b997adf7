#include "progress/LIFESAddCounter.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/ui/UiText.h"
#include "progress/InitScript.h"

using InitScriptName::InitScript;

bool LIFESAddCounter::startTimer = false;
int LIFESAddCounter::enabledCount_ = 0;
std::uint64_t LIFESAddCounter::countedFrame_ = 0;

namespace {
// The text form of the zero date-time value: a stored exit time that was never really set.
constexpr std::string_view kZeroDate = "0001-01-01T00:00:00";
} // namespace

void LIFESAddCounter::ResetStatics() {
    startTimer = false;
    enabledCount_ = 0;
    countedFrame_ = 0;
}

std::string LIFESAddCounter::TimerText(float restSeconds, int lifes, int cap) {
    if (lifes >= cap) return "FULL"; // shown translated by the label
    const float rest = std::max(0.f, restSeconds);
    const int m = int(std::floor(rest / 60));
    const int s = int(std::floor(rest - float(m) * 60));
    return fmt::format("{:02}:{:02}", m, s);
}

void LIFESAddCounter::ResetTimer() {
    InitScript::RestLifeTimer = TotalTimeForRestLife;
}

void LIFESAddCounter::TimeCount(float tick) {
    if (InitScript::RestLifeTimer <= 0) ResetTimer();
    InitScript::RestLifeTimer -= tick;
    // A negative tick (the clock was set back) never makes the wait longer than one whole period.
    InitScript::RestLifeTimer = std::min(InitScript::RestLifeTimer, TotalTimeForRestLife);
    if (InitScript::RestLifeTimer <= 1.0f && InitScript::Lifes < InitScript::CapOfLife) {
        if (InitScript::Instance)
            InitScript::Instance->AddLife(1);
        else
            InitScript::Lifes = std::min(InitScript::Lifes + 1, InitScript::CapOfLife);
        ResetTimer();
    }
}

// The whole time away is credited: a life for every period that fits, up to the cap, and what is left
// of the time is taken off the running countdown. A clock set back credits nothing and takes nothing,
// and an exit time that is missing or cannot be read counts as now.
bool LIFESAddCounter::CheckPassedTime() {
    const hx::DateTime now = hx::Clock::now();
    std::optional<hx::DateTime> left;
    if (!InitScript::DateOfExit.empty() && InitScript::DateOfExit != kZeroDate)
        left = hx::Clock::parseIso(InitScript::DateOfExit);
    if (!left) {
        InitScript::DateOfExit = hx::Clock::toIso(now);
        left = now;
    }
    const double passed = std::max<double>(0, double(now.seconds - left->seconds));
    const int before = InitScript::Lifes;
    if (auto* engine = hx::Engine::currentOrNull())
        engine->events().add("life_timer_catch_up",
                             {{"DateOfExit", InitScript::DateOfExit}, {"passed", passed}, {"lifes", before}});

    if (InitScript::RestLifeTimer <= 0 || InitScript::RestLifeTimer > TotalTimeForRestLife) ResetTimer();
    double rest = passed;
    while (rest > 0 && InitScript::Lifes < InitScript::CapOfLife) {
        // A life comes when 1 s or less is left, as in the running countdown.
        const double untilLife = std::max<double>(0, double(InitScript::RestLifeTimer) - 1.0);
        if (rest < untilLife) {
            InitScript::RestLifeTimer -= float(rest);
            rest = 0;
            break;
        }
        rest -= untilLife;
        InitScript::RestLifeTimer = 1.0f;
        TimeCount(0); // adds the life and starts the next period
    }
    if (InitScript::Lifes >= InitScript::CapOfLife) {
        InitScript::RestLifeTimer = 0;
        return false;
    }
    return true;
}

void LIFESAddCounter::start() {
    text = gameObject().getComponent<hx::UiText>();
}

void LIFESAddCounter::update() {
    hx::Engine& e = gameObject().engine();
    // One countdown, however many labels show it: the first label to update in a frame counts.
    if (countedFrame_ != e.frameCount() + 1) {
        countedFrame_ = e.frameCount() + 1;
        if (!startTimer && InitScript::Lifes < InitScript::CapOfLife) {
            if (CheckPassedTime()) startTimer = true;
        } else if (!startTimer) {
            // Nothing is missing, so nothing is owed for the time until a life is spent.
            InitScript::DateOfExit.clear();
        }
        if (startTimer) TimeCount(e.deltaTime());
    }
    if (text && gameObject().activeInHierarchy()) {
        text->setEnabled(true);
        std::string shown = TimerText(InitScript::RestLifeTimer, InitScript::Lifes, InitScript::CapOfLife);
        if (text->text != shown) text->text = std::move(shown); // an unchanged label stays untouched
    }
}

void LIFESAddCounter::onEnable() {
    // The first label to come back catches up on the time away; a second one joins the running count.
    if (enabledCount_++ == 0) {
        startTimer = false;
        countedFrame_ = 0;
    }
}

void LIFESAddCounter::onDisable() {
    if (enabledCount_ > 0 && --enabledCount_ == 0) InitScript::DateOfExit = hx::Clock::toIso(hx::Clock::now());
}

void LIFESAddCounter::onApplicationPause(bool paused) {
    if (paused)
        InitScript::DateOfExit = hx::Clock::toIso(hx::Clock::now());
    else
        startTimer = false;
}
