/*
 * Drives UiSystem with pointer positions, button names and whole frames, then checks what is hit,
 * which operations reach a handler and how buttons and sliders change. Each test gets a fresh
 * engine with the same dialog and play button, and may add elements. Elements are placed in canvas
 * units with y up, while pointer positions are output pixels with y down; at 540x960 one unit is
 * one pixel. Input is static state, so the tests that feed it reset it before and after.
 */
#include "UiFixture.h"
#include "platform/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"

namespace hx::testing {
namespace {

// A dialog at the centre holding a play button, and a handler object with a Recorder.
struct UiInputTest : UiFixture {
    GameObject* dialog = nullptr;
    GameObject* play = nullptr;
    UiButton* button = nullptr;
    Recorder* handler = nullptr;

    // On screen the dialog covers x 70 to 470 and y 280 to 680, and the button x 220 to 320 and y
    // 550 to 610. Fixed points in the tests, such as (270, 300) on the dialog but off the button,
    // depend on these sizes.
    UiInputTest() {
        dialog = &element("Dialog", nullptr, {0.5f, 0.5f}, {400, 400});
        dialog->addComponent<UiPanel>("panel");
        // The button is given no target, so tests that count on this Recorder rely on an operation
        // reaching the button's parent.
        handler = &dialog->addComponent<Recorder>();
        play = &element("Play", dialog, {0.5f, 0.5f}, {100, 60}, {0, -100});
        play->addComponent<UiImage>("button");
        button = &play->addComponent<UiButton>("Play");
    }
    Vec2 centerOf(const GameObject& o) { return rectOf(o).center(); }
    int clickEvents() {
        int n = 0;
        for (auto& e : engine.events().peek())
            if (e["type"] == "click") ++n;
        return n;
    }
};

TEST_F(UiInputTest, HitTestPicksTheTopmostElement) {
    auto& a = element("A", nullptr, {0.5f, 0.5f}, {50, 50}, {150, 300});
    a.addComponent<UiImage>();
    auto& b = element("B", nullptr, {0.5f, 0.5f}, {50, 50}, {160, 300});
    b.addComponent<UiImage>();
    // A spans x 395 to 445 and B 405 to 455, so this point, (425, 180) on screen, lies in both and
    // above the dialog. B wins as the later sibling.
    Vec2 overlap = ui().canvasToScreen(*canvas->getComponent<Canvas>(), {155, 300});
    EXPECT_EQ(ui().hitTest(overlap), &b);
    b.setActive(false);
    EXPECT_EQ(ui().hitTest(overlap), &a);
    EXPECT_EQ(ui().hitTest(centerOf(*play)), play);
    EXPECT_EQ(ui().hitTest({270, 300}), dialog); // the panel around the button
}

TEST_F(UiInputTest, InactivePanelsAndTheirChildrenAreNotHit) {
    Vec2 p = centerOf(*play);
    dialog->setActive(false);
    EXPECT_EQ(ui().hitTest(p), nullptr);
    EXPECT_FALSE(ui().isPointerOverUi(p));
    EXPECT_FALSE(ui().pointerDown(p));
    // Now the dialog itself is active and only the canvas above it is hidden, so checking an
    // element's own flag would not be enough.
    canvas->setActive(false);
    dialog->setActive(true);
    EXPECT_FALSE(ui().isPointerOverUi(p));
}

TEST_F(UiInputTest, PointerOverUiMeansOverARaycastTarget) {
    auto& label = element("Label", nullptr, {0.5f, 1}, {300, 60}, {0, -50});
    label.addComponent<UiText>("Level 3");
    auto& icon = element("Icon", nullptr, {0, 0}, {80, 80}, {60, 60});
    icon.addComponent<UiImage>("icon");
    auto& bare = element("Bare", nullptr, {1, 0}, {80, 80}, {-60, 60});
    bare.addComponent<UiButton>("Nothing");
    struct Case {
        const char* what;
        Vec2 at;
        bool over;
    };
    // Text alone lets the pointer through, while a button catches it even without an image. (20,
    // 700) lies below and left of the dialog and above the icon, which starts at y 860.
    const Case cases[] = {
        {"plain text", centerOf(label), false},
        {"image", centerOf(icon), true},
        {"panel", {270, 300}, true},
        {"button without a picture", centerOf(bare), true},
        {"empty space", {20, 700}, false},
        {"outside the output", {-50, -50}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(ui().isPointerOverUi(c.at), c.over) << c.what;
}

TEST_F(UiInputTest, ClickByPathCallsTheOperationOnceAndLogsIt) {
    engine.events().take();
    EXPECT_TRUE(ui().clickByPath("Canvas/Dialog/Play"));
    EXPECT_EQ(handler->count("Play"), 1);
    EXPECT_EQ(handler->calls.size(), 1u);
    auto events = engine.events().take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["type"], "click");
    EXPECT_EQ(events[0]["object"], "Play");
    EXPECT_TRUE(ui().clickByPath("Play")); // by name alone
    EXPECT_EQ(handler->count("Play"), 2);
}

TEST_F(UiInputTest, UnusableButtonsDoNothing) {
    engine.events().take();
    struct Case {
        const char* what;
        std::function<void()> arrange, undo;
    };
    const Case cases[] = {
        {"not interactable", [&] { button->interactable = false; }, [&] { button->interactable = true; }},
        {"hidden dialog", [&] { dialog->setActive(false); }, [&] { dialog->setActive(true); }},
        {"hidden button", [&] { play->setActive(false); }, [&] { play->setActive(true); }},
    };
    for (const auto& c : cases) {
        c.arrange();
        EXPECT_FALSE(ui().clickByPath("Canvas/Dialog/Play")) << c.what;
        EXPECT_FALSE(ui().clickByPath("Play")) << c.what;
        // A hidden element still has a rectangle, as rectOf fails the test without one, so the
        // press lands where the button would be.
        Vec2 p = centerOf(*play);
        ui().pointerDown(p);
        ui().pointerUp(p);
        c.undo();
    }
    EXPECT_TRUE(handler->calls.empty());
    EXPECT_EQ(clickEvents(), 0);
    EXPECT_FALSE(ui().clickByPath("Canvas/Dialog/Missing"));
    EXPECT_FALSE(ui().clickByPath("Dialog")); // an object without a button
    EXPECT_FALSE(ui().clickByPath(""));
}

TEST_F(UiInputTest, AClickIsDownAndUpOnTheSameButton) {
    Vec2 on = centerOf(*play), off{270, 300}, away{10, 950};
    struct Case {
        const char* what;
        Vec2 down, up;
        int clicks;
    };
    const Case cases[] = {
        {"down and up on it", on, on, 1},
        {"released beside it", on, off, 0},
        {"released far away", on, away, 0},
        {"pressed beside it", off, on, 0},
    };
    // The handler's count is not reset between rows, so each is compared with the running total: 1
    // after the first row and still 1 after the others.
    int total = 0;
    for (const auto& c : cases) {
        ui().pointerDown(c.down);
        ui().pointerUp(c.up);
        total += c.clicks;
        EXPECT_EQ(handler->count("Play"), total) << c.what;
    }
}

TEST_F(UiInputTest, PressScalesTheButtonDownUntilRelease) {
    // A scale other than 1 shows that release restores the scale from before the press, not a
    // fixed 1.
    play->setLocalScale({2, 2, 1});
    Vec2 on = centerOf(*play);
    EXPECT_TRUE(ui().pointerDown(on));
    EXPECT_TRUE(button->pressed());
    EXPECT_LT(play->localScale().x, 2.f);
    EXPECT_GT(play->localScale().x, 1.5f);
    EXPECT_TRUE(ui().pointerUp({5, 5}));
    EXPECT_EQ(play->localScale(), (Vec3{2, 2, 1}));
    EXPECT_FALSE(button->pressed());
}

TEST_F(UiInputTest, AnElementOnTopSwallowsThePress) {
    auto& cover = element("Cover", nullptr, {0.5f, 0.5f}, {540, 960});
    cover.addComponent<UiPanel>("", Color{0, 0, 0, 0.5f});
    Vec2 on = centerOf(*play);
    // True means that the UI took the pointer, not that a button was clicked.
    EXPECT_TRUE(ui().pointerDown(on));
    EXPECT_TRUE(ui().pointerUp(on));
    EXPECT_TRUE(handler->calls.empty());
}

TEST_F(UiInputTest, InputFedThroughTheFrameClicksToo) {
    Vec2 on = centerOf(*play);
    Input::reset();
    // Press and release go into separate frames, each closed with endFrame, so the press has to be
    // remembered from one frame to the next.
    Input::feedPointerDown(on);
    frame();
    Input::endFrame();
    Input::feedPointerUp(on);
    frame();
    Input::endFrame();
    Input::reset();
    EXPECT_EQ(handler->count("Play"), 1);
}

TEST_F(UiInputTest, FeedingDirectlyStopsReadingInputSoNothingIsSeenTwice) {
    Vec2 on = centerOf(*play);
    Input::reset();
    Input::feedPointerDown(on);
    Input::feedPointerUp(on);
    // The same click is given a second time, directly. The frame below would add another Play if
    // the system still read Input after this.
    ui().pointerDown(on);
    ui().pointerUp(on);
    frame();
    Input::endFrame();
    Input::reset();
    EXPECT_EQ(handler->count("Play"), 1);
    EXPECT_FALSE(button->pressed());
}

TEST_F(UiInputTest, HandlersSeeTheClickedButtonAndItsArgument) {
    button->argument = "12";
    const UiButton* seen = nullptr;
    std::string arg;
    // Both values are read during the call, because clickedButton is null again once the click is
    // over.
    handler->onCall = [&] {
        seen = ui().clickedButton();
        arg = std::string(ui().clickArgument());
    };
    ASSERT_TRUE(ui().clickByPath("Play"));
    EXPECT_EQ(seen, button);
    EXPECT_EQ(arg, "12");
    EXPECT_EQ(ui().clickedButton(), nullptr);
}

TEST_F(UiInputTest, TargetsByReferenceByObjectAndTypeAndByFunction) {
    auto& other = engine.create("Other");
    auto& first = other.addComponent<Recorder>();
    struct Special : ComponentOf<Special, Behaviour> {
        int n = 0;
        bool call(std::string_view op) override { return op == "Play" && ++n; }
    };
    auto& special = other.addComponent<Special>();
    int functionCalls = 0;

    // Both behaviours on Other accept Play, but the Recorder was added first and takes it, so
    // Special stays at 0.
    button->targetObject = "Other";
    ASSERT_TRUE(ui().clickByPath("Play"));
    EXPECT_EQ(first.count("Play"), 1);
    EXPECT_EQ(special.n, 0);

    button->targetType = "Special";
    ASSERT_TRUE(ui().clickByPath("Play"));
    EXPECT_EQ(first.count("Play"), 1);
    EXPECT_EQ(special.n, 1);

    // The direct target wins over the object and type still set from above, and onClick runs in
    // addition to it.
    button->target = handler;
    button->onClick = [&] { ++functionCalls; };
    ASSERT_TRUE(ui().clickByPath("Play"));
    EXPECT_EQ(handler->count("Play"), 1);
    EXPECT_EQ(special.n, 1);
    EXPECT_EQ(functionCalls, 1);
}

TEST_F(UiInputTest, DraggingTheSliderChangesItsValue) {
    auto& bar = element("Bar", nullptr, {0.5f, 0.5f}, {200, 20}, {0, 300});
    bar.addComponent<UiImage>("track");
    auto& fill = engine.create("Fill", &bar);
    fill.addComponent<UiRect>().setStretch();
    fill.addComponent<UiImage>("fill");
    auto& slider = bar.addComponent<UiSlider>();
    slider.fill = fill.ref();
    std::vector<float> changes;
    slider.onValueChanged = [&](float v) { changes.push_back(v); };
    PixelRect r = rectOf(bar);
    float y = r.center().y;

    // The bar is 200 pixels wide, so 50 pixels in gives 50 / 200 = 0.25, and 150 pixels in gives
    // 0.75.
    EXPECT_TRUE(ui().pointerDown({r.left + 50, y}));
    EXPECT_NEAR(slider.value(), 0.25f, 1e-4f);
    EXPECT_TRUE(ui().pointerMove({r.left + 150, y + 200})); // off the bar but still dragging
    EXPECT_NEAR(slider.value(), 0.75f, 1e-4f);
    EXPECT_NEAR(fill.getComponent<UiRect>()->anchorMax.x, 0.75f, 1e-4f);
    EXPECT_NEAR(rectOf(fill).width, 150, 1e-2f);
    // Past the end the value stops at 1. Releasing there changes nothing, so the callback has run
    // three times: for 0.25, 0.75 and 1.
    ui().pointerMove({r.right() + 80, y});
    EXPECT_FLOAT_EQ(slider.value(), 1.f);
    ui().pointerUp({r.right() + 80, y});
    EXPECT_FALSE(ui().pointerMove({r.left, y}));
    EXPECT_FLOAT_EQ(slider.value(), 1.f);
    ASSERT_EQ(changes.size(), 3u);

    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    // 52 / 200 of the range 0 to 10 is 2.6, which rounds to 3.
    ui().pointerDown({r.left + 52, y});
    ui().pointerUp({r.left + 52, y});
    EXPECT_FLOAT_EQ(slider.value(), 3.f);
    slider.interactable = false;
    ui().pointerDown({r.left + 190, y});
    EXPECT_FLOAT_EQ(slider.value(), 3.f);
}

TEST_F(UiInputTest, SliderValuesClampAndFillImagesFollow) {
    auto& bar = element("Bar", nullptr, {0.5f, 0.5f}, {200, 20});
    auto& fill = engine.create("Fill", &bar);
    auto& img = fill.addComponent<UiImage>("fill");
    auto& slider = bar.addComponent<UiSlider>();
    slider.fill = fill.ref();
    // In this mode the slider writes the value's share of the range to the image's fillAmount: 1.5
    // of 2 gives 0.75.
    slider.fillMode = UiSlider::FillMode::ImageFill;
    slider.maxValue = 2;
    auto& target = bar.addComponent<Recorder>();
    slider.target = &target;
    slider.operation = "Changed";
    slider.setValue(1.5f);
    EXPECT_NEAR(img.fillAmount, 0.75f, 1e-5f);
    slider.setValue(9);
    EXPECT_FLOAT_EQ(slider.value(), 2.f);
    slider.setValue(2); // no change, no call
    EXPECT_EQ(target.count("Changed"), 2);
    // Skips the call but must still update the picture.
    slider.setValueWithoutNotify(0);
    EXPECT_EQ(target.count("Changed"), 2);
    EXPECT_FLOAT_EQ(img.fillAmount, 0.f);
}

} // namespace
} // namespace hx::testing
