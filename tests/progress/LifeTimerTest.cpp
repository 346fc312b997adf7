#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/ui/UiText.h"
#include "progress/InitScript.h"
#include "progress/LIFESAddCounter.h"

using hx::Clock;
using hx::Prefs;
using InitScriptName::InitScript;

namespace {

const hx::DateTime kNow = Clock::fromCivil(2026, 6, 1, 12, 0, 0);

std::string isoSecondsBefore(long long s) {
    return Clock::toIso(hx::DateTime{kNow.seconds - s});
}

struct LifeTimerTest : ::testing::Test {
    hx::Engine engine;
    LIFESAddCounter counter; // for the arithmetic alone; not on an object

    void SetUp() override {
        Prefs::useMemoryStore();
        InitScript::ResetStatics();
        LIFESAddCounter::ResetStatics();
        Clock::setNow(kNow);
    }
    void TearDown() override {
        InitScript::ResetStatics();
        LIFESAddCounter::ResetStatics();
        Clock::setNow(std::nullopt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.f / 60);
    }
    // The player's state as the map scene reads it: InitScript and one countdown label.
    hx::UiText& mapWithLabel(const char* name = "LifeTimer") {
        if (!InitScript::Instance) engine.create("Init").addComponent<InitScript>();
        hx::GameObject& o = engine.create(name);
        auto& text = o.addComponent<hx::UiText>();
        o.addComponent<LIFESAddCounter>();
        return text;
    }
    static void stored(int lifes, float rest, const std::string& exit) {
        Prefs::setInt("Lauched", 1);
        Prefs::setInt("Lifes", lifes);
        Prefs::setFloat("RestLifeTimer", rest);
        Prefs::setString("DateOfExit", exit);
    }
};

TEST_F(LifeTimerTest, TheLabelShowsMinutesAndSecondsOrFull) {
    struct Case {
        float rest;
        int lifes;
        const char* text;
    };
    const Case cases[] = {{754, 2, "12:34"}, {59.9f, 4, "00:59"}, {900, 0, "15:00"},
                          {61, 4, "01:01"},  {300, 5, "FULL"},    {-3, 1, "00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(LIFESAddCounter::TimerText(c.rest, c.lifes, 5), c.text) << c.rest << " s, " << c.lifes << " lives";
}

TEST_F(LifeTimerTest, ALifeComesAtOneSecondLeftAndTheNextPeriodStarts) {
    InitScript::Lifes = 3;
    InitScript::RestLifeTimer = 1.5f;
    counter.TimeCount(0.4f);
    EXPECT_EQ(InitScript::Lifes, 3);
    counter.TimeCount(0.2f); // 0.9 s left: the life, and 15:00 again, so 0.5 s is never shown
    EXPECT_EQ(InitScript::Lifes, 4);
    EXPECT_FLOAT_EQ(InitScript::RestLifeTimer, 900);
    // A countdown at 0 starts a fresh period before counting.
    InitScript::RestLifeTimer = 0;
    counter.TimeCount(10);
    EXPECT_FLOAT_EQ(InitScript::RestLifeTimer, 890);
}

// The whole time away is credited, a life per period up to the cap, the rest kept on the countdown.
TEST_F(LifeTimerTest, TimeAwayIsCreditedInFull) {
    struct Case {
        const char* name;
        int lifes;
        float rest;
        long long away;
        int lifesAfter;
        float restAfter;
        bool running;
    };
    const Case cases[] = {
        // 299 s to the life at 1 s left; the other 701 s go off the next period.
        {"away 1000 s with 300 s left", 2, 300, 1000, 3, 900 - 701, true},
        {"away long enough for every life", 2, 300, 2701, 5, 0, false},
        {"away exactly the three periods", 2, 0, 900 * 3, 5, 0, false},
        {"two lives and a part", 1, 600, 599 + 899 * 2 + 100, 4, 800, true},
        {"a short absence", 4, 600, 120, 4, 480, true},
        {"no countdown yet", 3, 0, 30, 3, 870, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitScript::Lifes = c.lifes;
        InitScript::RestLifeTimer = c.rest;
        InitScript::DateOfExit = isoSecondsBefore(c.away);
        EXPECT_EQ(counter.CheckPassedTime(), c.running);
        EXPECT_EQ(InitScript::Lifes, c.lifesAfter);
        EXPECT_NEAR(InitScript::RestLifeTimer, c.restAfter, 1e-3);
    }
}

TEST_F(LifeTimerTest, AClockSetBackOrAnUnreadableExitTimeCreditsNothing) {
    const std::string exits[] = {isoSecondsBefore(-5000), "", "0001-01-01T00:00:00", "3/14/2026 3:09:26 PM",
                                 "not a date"};
    for (const std::string& exit : exits) {
        SCOPED_TRACE(exit);
        InitScript::Lifes = 2;
        InitScript::RestLifeTimer = 300;
        InitScript::DateOfExit = exit;
        EXPECT_TRUE(counter.CheckPassedTime());
        EXPECT_EQ(InitScript::Lifes, 2);
        EXPECT_FLOAT_EQ(InitScript::RestLifeTimer, 300) << "the countdown neither shrinks nor grows";
    }
    // A negative tick never makes the wait longer than one period.
    InitScript::RestLifeTimer = 850;
    counter.TimeCount(-200);
    EXPECT_FLOAT_EQ(InitScript::RestLifeTimer, 900);
}

TEST_F(LifeTimerTest, OnTheMapTheCountdownRunsAndShowsOnItsLabel) {
    stored(3, 754.5f, Clock::toIso(kNow));
    hx::UiText& label = mapWithLabel();
    frames(1);
    EXPECT_EQ(label.text, "12:34");
    frames(60 * 10);
    EXPECT_EQ(label.text, "12:24");
    InitScript::RestLifeTimer = 1.2f;
    frames(30);
    EXPECT_EQ(InitScript::Lifes, 4);
    EXPECT_EQ(Prefs::getInt("Lifes"), 4) << "the life is stored";
    EXPECT_EQ(label.text, "14:59");
}

TEST_F(LifeTimerTest, SeveralLabelsShareOneCountdownAndOneCatchUp) {
    stored(3, 600, isoSecondsBefore(100));
    mapWithLabel("MapTimer");
    frames(1);
    EXPECT_NEAR(InitScript::RestLifeTimer, 500, 0.1f);
    // A dialog with its own label opens: it neither credits the time away again nor doubles the pace.
    hx::UiText& dialogLabel = mapWithLabel("DialogTimer");
    frames(60);
    EXPECT_NEAR(InitScript::RestLifeTimer, 499, 0.1f);
    EXPECT_EQ(InitScript::Lifes, 3);
    EXPECT_EQ(dialogLabel.text, "08:18"); // 500 s less 61 frames
}

TEST_F(LifeTimerTest, LivesComeBackAcrossARestartWithTheClockMovedOn) {
    // The last run left 3 lives with 500 s to go.
    stored(3, 500, Clock::toIso(kNow));
    {
        hx::Engine later;
        Clock::advance(1000); // 499 s to one life, then 501 s off the next period
        hx::GameObject& o = later.create("LifeTimer");
        later.create("Init").addComponent<InitScript>();
        auto& label = o.addComponent<hx::UiText>();
        o.addComponent<LIFESAddCounter>();
        later.frame(1.f / 60);
        EXPECT_EQ(InitScript::Lifes, 4);
        EXPECT_NEAR(InitScript::RestLifeTimer, 399, 0.1f);
        EXPECT_EQ(label.text, "06:38");
    }
    // Leaving stored the countdown and the exit time for the next run.
    EXPECT_EQ(Prefs::getInt("Lifes"), 4);
    EXPECT_NEAR(Prefs::getFloat("RestLifeTimer"), 399, 0.1f);
    EXPECT_EQ(Prefs::getString("DateOfExit"), Clock::toIso(Clock::now()));
}

TEST_F(LifeTimerTest, TimeInTheBackgroundIsCreditedOnResume) {
    stored(4, 300, Clock::toIso(kNow));
    mapWithLabel();
    frames(1);
    engine.setPaused(true);
    Clock::advance(400);
    engine.setPaused(false);
    frames(1);
    EXPECT_EQ(InitScript::Lifes, 5);
    EXPECT_FLOAT_EQ(InitScript::RestLifeTimer, 0);
}

TEST_F(LifeTimerTest, FullLivesOweNothingForTheTimeBeforeALifeIsSpent) {
    // Full lives and an exit time from long ago: spending a life starts a full period, no instant refill.
    stored(5, 0, isoSecondsBefore(86400));
    hx::UiText& label = mapWithLabel();
    frames(1);
    EXPECT_EQ(label.text, "FULL");
    InitScript::Instance->SpendLife(1);
    frames(1);
    EXPECT_EQ(InitScript::Lifes, 4);
    EXPECT_EQ(label.text, "14:59");
}

} // namespace

#include "scenes/MapScene.h"
#include "ui/Offlineleadboard.h"

namespace {

// The map's dialogs show the same countdown as the map, and opening one changes nothing about it.
TEST_F(LifeTimerTest, ThePlayDialogAndTheLifeShopShowTheCountdown) {
    stored(2, 300, Clock::toIso(kNow));
    hx::UiText& mapLabel = mapWithLabel();
    hx::GameObject& canvas = engine.create("Canvas");
    hx::GameObject& play = engine.create("MenuPlay", &canvas);
    hx::GameObject& shop = engine.create("LiveShop", &canvas);
    hx::GameObject& playWindow = engine.create("Image", &play);
    engine.create("LivesRow", &playWindow);
    engine.create("Image", &shop);
    play.setActive(false);
    shop.setActive(false);
    hexpop::decorateMapDialogs(engine, canvas);
    EXPECT_TRUE(playWindow.getComponent<Offlineleadboard>());
    frames(60);
    play.setActive(true);
    shop.setActive(true);
    frames(60);
    auto labelOf = [](hx::GameObject& dialog, const char* path) {
        hx::GameObject* o = dialog.findChild(path);
        return o ? o->getComponent<hx::UiText>() : nullptr;
    };
    ASSERT_TRUE(labelOf(play, "Image/LivesRow/LifeTimer"));
    ASSERT_TRUE(labelOf(shop, "Image/LifeTimer"));
    EXPECT_EQ(labelOf(play, "Image/LivesRow/LifeTimer")->text, mapLabel.text);
    EXPECT_EQ(labelOf(shop, "Image/LifeTimer")->text, mapLabel.text);
    EXPECT_NEAR(InitScript::RestLifeTimer, 298, 0.05f) << "two seconds of play, counted once";
    EXPECT_EQ(mapLabel.text, "04:58");
}

} // namespace
