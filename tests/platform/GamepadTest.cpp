// A gamepad on SDL's virtual joystick: its buttons and stick arrive as the play keys.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/Gamepad.h"
#include "platform/Input.h"

using hx::Input;
using hx::Key;

namespace {

// Each test gets a freshly plugged-in pad and cleared keys. Input is reached through static calls,
// so a key left held by one test would show up in the next unless it is reset on both sides.
class VirtualPad : public ::testing::Test {
protected:
    void SetUp() override {
        Input::reset();
        std::string why;
        ASSERT_TRUE(hx::Gamepad::start(&why)) << why;
        // Attached after the gamepad code has started, so the pad arrives as a plug-in event in
        // the pump below. The result is a device index, which is not the instance id that SDL uses
        // for an open joystick.
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                            SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device_, 0) << SDL_GetError();
        pump();
        // SDL looks only among joysticks already open, so a non-null result proves that handling
        // the plug-in event opened the pad. The pointer is borrowed and is not closed here.
        joystick_ = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_));
        ASSERT_NE(joystick_, nullptr) << "the pad was opened when it was plugged in";
    }
    void TearDown() override {
        // Unplugged while the gamepad code still runs, so the pump can hand it the removal event
        // before stop.
        SDL_JoystickDetachVirtual(device_);
        pump();
        hx::Gamepad::stop();
        Input::reset();
    }
    // SDL's events through the gamepad, as the window's event pump does, then the frame's end.
    void pump() {
        // Values set on a virtual joystick become queued events only on an update, and the loop
        // then empties the queue.
        SDL_JoystickUpdate();
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) hx::Gamepad::handle(e);
    }
    void press(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
        pump();
    }
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

} // namespace

TEST_F(VirtualPad, ButtonsArriveAsThePlayKeys) {
    const struct {
        SDL_GameControllerButton button;
        Key key;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, Key::Space},
        {SDL_CONTROLLER_BUTTON_B, Key::Escape},
        {SDL_CONTROLLER_BUTTON_X, Key::Tab},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::Num1},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::Num2},
        {SDL_CONTROLLER_BUTTON_START, Key::Return},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
        {SDL_CONTROLLER_BUTTON_BACK, Key::P},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, Key::H},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, Key::I},
    };
    for (const auto& c : cases) {
        press(c.button, true);
        EXPECT_TRUE(Input::keyDown(c.key)) << Input::keyName(c.key);
        // Ending the frame separates the two questions: keyDown is asked in the frame of the
        // press, key in the one after it.
        Input::endFrame();
        EXPECT_TRUE(Input::key(c.key)) << "held: " << Input::keyName(c.key);
        press(c.button, false);
        EXPECT_FALSE(Input::key(c.key)) << "let go: " << Input::keyName(c.key);
    }
}

TEST_F(VirtualPad, StickHoldsATurnKeyPastItsDeadZone) {
    const struct {
        Sint16 x;
        // The order matters: -5000 follows -30000, so Left has to be let go inside the dead zone,
        // without the stick returning to 0 first.
        bool left, right;
    } steps[] = {
        {-30000, true, false}, {-5000, false, false}, {20000, false, true}, {32767, false, true}, {0, false, false}};
    for (const auto& s : steps) {
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, s.x);
        pump();
        EXPECT_EQ(Input::key(Key::Left), s.left) << s.x;
        EXPECT_EQ(Input::key(Key::Right), s.right) << s.x;
    }
}
