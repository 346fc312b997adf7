// Window events as the game reads them, a frame at a time: a release ends what the pointer did in
// that frame, so a second tap that comes before the next frame is that frame's, not merged into one.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/SdlEventPump.h"

using hx::Input;

namespace {

// Feeds made-up mouse and key events through SDL's own queue. That queue, the events held back by
// the pump and the state of Input are all shared by the whole process, so each is cleared before
// and after a test; otherwise a held tap could turn up in the next one.
class SdlEventPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        hx::SdlEventPump::dropHeldEvents();
        Input::reset();
    }
    void TearDown() override {
        hx::SdlEventPump::dropHeldEvents();
        // The queue is emptied while the event subsystem is still up, before the matching quit
        // below.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        Input::reset();
    }
    // Queues a left button event without a window; the state field has to agree with the type, as
    // it does in real SDL events.
    static void button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    static void tap(int x, int y) {
        button(SDL_MOUSEBUTTONDOWN, x, y);
        button(SDL_MOUSEBUTTONUP, x, y);
    }
    static void key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.state = SDL_PRESSED;
        SDL_PushEvent(&e);
    }
    // Closes the input frame, so that the down and up marks seen so far do not count for the next
    // pump.
    void frame() { Input::endFrame(); }
    hx::Engine engine;
};

TEST_F(SdlEventPumpTest, TwoTapsBeforeOneFrameAreReadInTwoFrames) {
    tap(10, 20);
    tap(50, 60);
    // The queue holds down, up, down, up; this pump stops after the first up and keeps the tap at
    // (50, 60) for the next frame.
    ASSERT_TRUE(hx::SdlEventPump::pump(engine));
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_TRUE(Input::pointerUp());
    EXPECT_EQ(Input::pointerPosition().x, 10);
    EXPECT_EQ(Input::pointerPosition().y, 20);
    frame();
    ASSERT_TRUE(hx::SdlEventPump::pump(engine));
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_TRUE(Input::pointerUp());
    EXPECT_EQ(Input::pointerPosition().x, 50);
    EXPECT_EQ(Input::pointerPosition().y, 60);
    frame();
    // A third pump has nothing left, which shows that the held tap was handed out once.
    ASSERT_TRUE(hx::SdlEventPump::pump(engine));
    EXPECT_FALSE(Input::pointerDown());
    EXPECT_FALSE(Input::pointerUp());
}

// Order is kept across frames: the first pump gives the tap at (10, 20), the second gives the tap
// at (50, 60) together with Escape. A key let through early would act before a tap that was made
// first.
TEST_F(SdlEventPumpTest, AKeyBehindAHeldTapKeepsItsPlace) {
    tap(10, 20);
    tap(50, 60);
    key(SDLK_ESCAPE);
    ASSERT_TRUE(hx::SdlEventPump::pump(engine));
    EXPECT_FALSE(Input::keyDown(hx::Key::Escape)) << "the key came after the second tap";
    frame();
    ASSERT_TRUE(hx::SdlEventPump::pump(engine));
    EXPECT_TRUE(Input::keyDown(hx::Key::Escape));
    EXPECT_EQ(Input::pointerPosition().x, 50);
}

// A single release has no later tap to hold back, so the key and the whole tap are read by one
// pump.
TEST_F(SdlEventPumpTest, AQuickTapInOneFrameAndKeysAroundItAreNotHeld) {
    key(SDLK_ESCAPE);
    tap(30, 40);
    ASSERT_TRUE(hx::SdlEventPump::pump(engine));
    EXPECT_TRUE(Input::keyDown(hx::Key::Escape));
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_TRUE(Input::pointerUp());
    EXPECT_EQ(Input::pointerPosition().x, 30);
}

TEST_F(SdlEventPumpTest, HeldEventsWakeTheWaitOfTheNextFrame) {
    tap(10, 20);
    tap(50, 60);
    bool input = false;
    ASSERT_TRUE(hx::SdlEventPump::waitEvents(engine, hx::SdlEventPump::seconds(), &input));
    EXPECT_TRUE(input);
    frame();
    // The second argument is a time on the clock of seconds(), here five seconds ahead, so a wait
    // that overlooked the held tap could sleep that long.
    ASSERT_TRUE(hx::SdlEventPump::waitEvents(engine, hx::SdlEventPump::seconds() + 5, &input));
    EXPECT_TRUE(input) << "the held tap is input that came already: no sleep";
    EXPECT_EQ(Input::pointerPosition().x, 50);
}

} // namespace
