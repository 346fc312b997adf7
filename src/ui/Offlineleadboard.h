#pragma once
#include "platform/GameObject.h"

namespace hx {
class UiText;
}

// The best score of the chosen level, shown in the play dialog: the label "Slot/Score" under its object.
class Offlineleadboard : public hx::ComponentOf<Offlineleadboard, hx::Behaviour> {
public:
    hx::UiText* label = nullptr; // looked up when the behaviour is enabled

    void onEnable() override;
    void onDisable() override;
};
