#pragma once
#include "platform/Behaviour.h"
#include "platform/GameObject.h"

// A display switch of the settings dialog: fullscreen or high contrast. Each time it is shown its first
// child (the "off" marker) shows the stored setting; a click turns the setting over.
class DisplaySwitch : public hx::ComponentOf<DisplaySwitch, hx::Behaviour> {
public:
    enum class Kind { Fullscreen, HighContrast };
    Kind kind = Kind::Fullscreen;

    static bool isOn(Kind kind);
    void toggle();
    void onEnable() override;

private:
    void show();
};
