#pragma once
#include <string_view>

#include "platform/GameObject.h"

// The next-ball swap button of a level (the scene object "Change"): a click while the level is in
// play asks the level controller to swap the ball ready to shoot with the next one (ChangeBoost).
// In any other state, or on an object of another name, a click does nothing.
class Button : public hx::ComponentOf<Button, hx::Behaviour> {
public:
    // What a click does; the interface button on the same object calls it as "OnClick".
    void OnClick();
    bool call(std::string_view operation) override;
};
