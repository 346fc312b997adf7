#pragma once

#include <string>

union SDL_Event;

namespace hx {

// Gamepads through SDL's game-controller layer, turned into the play keys so that the game and its
// dialogs know one set of controls: the left stick and the d-pad's left and right turn the aim (the
// d-pad also moves the dialog focus), A shoots (Space), X swaps (Tab), the left and right shoulders and
// Y use boosts 1, 2 and 3, B is back (Escape), Start presses the focused button (Enter); in a level Back
// opens the settings (P), the left stick's click the hint (H) and the right stick's the help page (I).
class Gamepad {
public:
    // Starts SDL's game-controller layer and opens the pads already plugged in. False when it cannot.
    static bool start(std::string* why);
    static void stop();
    // Pads coming and going, buttons and the stick. Returns true when the event was a pad's.
    static bool handle(const SDL_Event& e);
    // The stick's dead zone: a push smaller than this (of the full range) is no push.
    static constexpr int kDeadZone = 12000;
};

} // namespace hx
