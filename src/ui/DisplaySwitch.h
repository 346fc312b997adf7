#pragma once
#include "platform/Behaviour.h"
#include "platform/GameObject.h"

// A switch of the settings dialog: fullscreen, high contrast or the house ads. Each time it is shown its first
// child (the "off" marker) shows the stored setting; a click turns the setting over.
class DisplaySwitch : public hx::ComponentOf<DisplaySwitch, hx::Behaviour> {
public:
    enum class Kind { Fullscreen, HighContrast, HouseAds };
    Kind kind = Kind::Fullscreen;

    static bool isOn(Kind kind);
    void toggle();
    void onEnable() override;

private:
    void show();
};
