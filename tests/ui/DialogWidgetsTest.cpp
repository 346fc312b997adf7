// The small behaviours the dialogs are made of: the swap button, the sound switches' markers, the
// note that hides itself, and the interface test that keeps a tap on a button from shooting.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "play/GamePlay.h"
#include "progress/GameSeams.h"
#include "ui/AudioSettingsUI.h"
#include "ui/AutoDestroy.h"
#include "ui/Button.h"

namespace {

// Prefs, Input, GamePlay::Instance and the GameSeams hooks are static and outlive a single test,
// so they are put back around each one. The engine is a plain member, so each test gets a new one,
// and it is still alive while TearDown runs.
struct DialogWidgetsTest : ::testing::Test {
    void SetUp() override {
        hx::Prefs::useMemoryStore();
        hx::Input::reset();
        GamePlay::Instance = nullptr;
    }
    void TearDown() override {
        // A hook can hold a reference to a local of the test body, as the changeBoost lambda does
        // with swaps. That local is gone by the time TearDown runs, so the hook must not stay
        // installed.
        GameSeams::resetToDefaults();
        hx::Input::reset();
        GamePlay::Instance = nullptr;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.f / 60);
    }
    hx::Engine engine;
};

TEST_F(DialogWidgetsTest, TheSwapButtonAsksForTheSwapOnlyOnChangeAndOnlyInPlay) {
    struct Case {
        const char* name;
        GameState state;
        bool swaps;
    };
    // The first row is the one that swaps. The next three keep the name and vary the state, and
    // the last keeps the state and varies the name, so each condition is tested apart from the
    // other.
    const Case cases[] = {{"Change", GameState::Playing, true},
                          {"Change", GameState::Pause, false},
                          {"Change", GameState::WaitForTarget2, false},
                          {"Change", GameState::GameOver, false},
                          {"Swap", GameState::Playing, false}};
    hx::GameObject& holder = engine.create("Level");
    auto& gamePlay = holder.addComponent<GamePlay>();
    frames(1);
    int swaps = 0;
    GameSeams::changeBoost = [&swaps] { ++swaps; };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in state " + std::to_string(int(c.state)));
        gamePlay.GameStatusDirect(c.state);
        hx::GameObject& o = engine.create(c.name);
        auto& button = o.addComponent<Button>();
        swaps = 0;
        // The call by name is expected to return true in the rows that do not swap as well, so its
        // result says that OnClick was reached, not that a swap was asked for. The counter tells
        // that.
        EXPECT_TRUE(button.call("OnClick"));
        EXPECT_EQ(swaps, c.swaps ? 1 : 0);
        engine.destroy(o);
        frames(1);
    }
}

TEST_F(DialogWidgetsTest, AnUnbuiltSwapIsNotedAsASeamEvent) {
    hx::GameObject& holder = engine.create("Level");
    holder.addComponent<GamePlay>();
    frames(1);
    // Takes away what the set-up recorded, so that the single event expected below can come from
    // the click alone.
    engine.events().take();
    // changeBoost keeps its default here, and that default is what reports the event. No state is
    // set either, so the test relies on the one GamePlay has after its first frame letting the
    // click through.
    engine.create("Change").addComponent<Button>().OnClick();
    const auto events = engine.events().take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].value("type", ""), "seam");
    EXPECT_EQ(events[0].value("hook", ""), "changeBoost");
}

TEST_F(DialogWidgetsTest, ASoundSwitchShowsItsOffMarkerFromTheStoreEachTimeItIsShown) {
    struct Case {
        const char* name;
        int music, sound;
        bool markerShown;
    };
    // The two stored values differ in the first four rows, so a switch that read the other one's
    // key would show the wrong marker. "Other" has both at 0 and still leaves the marker hidden.
    const Case cases[] = {{"MusicOff", 0, 1, true},
                          {"MusicOff", 1, 0, false},
                          {"SoundOff", 1, 0, true},
                          {"SoundOff", 0, 1, false},
                          {"Other", 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hx::Prefs::setInt("Music", c.music);
        hx::Prefs::setInt("Sound", c.sound);
        hx::GameObject& sw = engine.create(c.name);
        sw.addComponent<AudioSettingsUI>();
        hx::GameObject& marker = engine.create("Off", &sw);
        // The marker starts hidden, so finding it shown proves that the switch did it. No frame
        // runs between setActive(true) and the check: the marker has to be right as soon as the
        // switch is shown.
        marker.setActive(false);
        sw.setActive(false);
        frames(1);
        sw.setActive(true);
        EXPECT_EQ(marker.activeSelf(), c.markerShown);
        // Shown again after the store changed: the marker follows.
        sw.setActive(false);
        hx::Prefs::setInt("Music", 1 - c.music);
        hx::Prefs::setInt("Sound", 1 - c.sound);
        sw.setActive(true);
        // Flipping the store flips the expectation for the two real switches: MusicOff with Music
        // 0 expects true, then true != true, which is false. For "Other" the right side is false,
        // so the expectation stays at hidden.
        EXPECT_EQ(marker.activeSelf(), c.markerShown != (std::string(c.name) != "Other"));
        engine.destroy(sw);
        frames(1);
    }
}

TEST_F(DialogWidgetsTest, ANoteHidesItselfThreeSecondsAfterEachTimeItIsShown) {
    hx::GameObject& note = engine.create("NotEnough");
    note.addComponent<AutoDestroy>();
    frames(170); // 2.83 s
    EXPECT_TRUE(note.activeSelf());
    // 170 + 12 = 182 frames, or 3.03 s, just past the three seconds.
    frames(12);
    EXPECT_FALSE(note.activeSelf());
    note.setActive(true);
    frames(120);
    note.setActive(false);
    note.setActive(true); // shown afresh: a new three seconds
    // 240 frames, or 4 s, have now passed since the note was first shown again, but only 2 s since
    // the second showing. The 70 frames below bring that to 190, or 3.17 s.
    frames(120);
    EXPECT_TRUE(note.activeSelf()) << "the earlier showing's timer is gone with it";
    frames(70);
    EXPECT_FALSE(note.activeSelf());
}

TEST_F(DialogWidgetsTest, ThePointerIsOverTheInterfaceOnlyOverAnElement) {
    hx::GameObject& canvas = engine.create("Canvas");
    canvas.addComponent<hx::Canvas>();
    hx::GameObject& button = engine.create("Gear", &canvas);
    auto& rect = button.addComponent<hx::UiRect>();
    rect.setAnchor({0.5f, 0.5f});
    // Centred on (270, 480), the square covers 220 to 320 across and 430 to 530 down. So (315,
    // 525) is just inside a corner and (330, 480) is 10 past the right edge.
    rect.sizeDelta = {100, 100};
    button.addComponent<hx::UiImage>("button_round");
    engine.system<hx::UiSystem>();
    frames(1);
    struct Case {
        hx::Vec2 at;
        bool over;
    };
    // 540x960 output without a window: the canvas centre is (270, 480).
    for (const Case c :
         {Case{{270, 480}, true}, Case{{315, 525}, true}, Case{{330, 480}, false}, Case{{20, 20}, false}}) {
        hx::Input::feedPointerDown(c.at);
        EXPECT_EQ(GameSeams::pointerOverUi(), c.over) << c.at.x << "," << c.at.y;
        hx::Input::endFrame();
        // The pointer is released and the frame ended before the next row, so each row starts with
        // a fresh press.
        hx::Input::feedPointerUp(c.at);
        hx::Input::endFrame();
    }
    button.setActive(false);
    hx::Input::feedPointerDown({270, 480});
    EXPECT_FALSE(GameSeams::pointerOverUi()) << "a hidden element catches nothing";
}

} // namespace
