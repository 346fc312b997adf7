/*
 * Translates SDL controller events into Input's key feeds, so a pad acts like a keyboard. start
 * brings up the SDL subsystem and opens the pads present; handle then keeps the table of open pads
 * current and feeds buttons and the left stick; stop closes everything. The table and the stick's
 * side are shared by all pads.
 */
#include "platform/Gamepad.h"

#include <map>

#include <SDL.h>

#include "platform/Input.h"

namespace hx {

namespace {

// Keyed by instance id, which stays with a pad while it is connected; device indices shift as pads
// come and go.
std::map<SDL_JoystickID, SDL_GameController*>& pads() {
    static std::map<SDL_JoystickID, SDL_GameController*> open;
    return open;
}

int stickSide = 0; // -1 left, 0 centred, +1 right: the stick's turn key held now

void open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex))
        pads()[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
}

// Leaves out untouched and returns false for a button without a key.
bool mapButton(Uint8 button, Key& out) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        out = Key::Space;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        out = Key::Escape;
        return true;
    case SDL_CONTROLLER_BUTTON_X:
        out = Key::Tab;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        out = Key::Num1;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        out = Key::Num2;
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        out = Key::Num3;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        out = Key::Return;
        return true;
    // In a level the arrows aim, so the level's other buttons have buttons of their own: Back opens
    // the settings, a click of the left stick the hint, of the right stick the help page.
    case SDL_CONTROLLER_BUTTON_BACK:
        out = Key::P;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        out = Key::H;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        out = Key::I;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        out = Key::Up;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        out = Key::Down;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        out = Key::Left;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        out = Key::Right;
        return true;
    default:
        return false;
    }
}

// Feeds keys only when the side changes, because a moving stick sends a stream of events and each
// feedKeyDown would count as a new press. Going from -1 to 1 releases Left before pressing Right,
// so the two are not held together by the stick.
void stickTo(int side) {
    if (side == stickSide) return;
    if (stickSide < 0) Input::feedKeyUp(Key::Left);
    if (stickSide > 0) Input::feedKeyUp(Key::Right);
    stickSide = side;
    if (side < 0) Input::feedKeyDown(Key::Left);
    if (side > 0) Input::feedKeyDown(Key::Right);
}

} // namespace

bool Gamepad::start(std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        if (why) *why = SDL_GetError();
        return false;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
    return true;
}

void Gamepad::stop() {
    // Handles are closed while the subsystem is still up, and the table is emptied so no closed
    // pointer remains.
    for (auto& [id, pad] : pads()) SDL_GameControllerClose(pad);
    pads().clear();
    stickSide = 0;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepad::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // Here which is a device index, while in the removal event it is an instance id. The check
        // avoids opening a pad twice, since SDL also announces pads that start has already opened.
        if (!pads().count(SDL_JoystickGetDeviceInstanceID(e.cdevice.which))) open(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads().find(e.cdevice.which); it != pads().end()) {
            SDL_GameControllerClose(it->second);
            pads().erase(it);
            // An unplugged pad sends no centring motion, so without this an arrow key held by its
            // stick would stay down.
            stickTo(0);
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        Key k;
        if (mapButton(e.cbutton.button, k)) {
            if (e.type == SDL_CONTROLLERBUTTONDOWN)
                Input::feedKeyDown(k);
            else
                Input::feedKeyUp(k);
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
        // The axis runs from -32768 to 32767: -15000 gives -1, 12000 still gives 0, and 12001
        // gives 1. Other axes are consumed without effect.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            stickTo(e.caxis.value < -kDeadZone ? -1 : e.caxis.value > kDeadZone ? 1 : 0);
        return true;
    default:
        return false;
    }
}

} // namespace hx
