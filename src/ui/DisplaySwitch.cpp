/*
 * Reads and flips one of three settings, picked by kind, and mirrors it in the first child. No
 * copy of the setting is kept here, so the marker is worked out from its owner each time.
 */
#include "ui/DisplaySwitch.h"

#include "app/AdsScript.h"
#include "platform/Accessibility.h"
#include "platform/GameWindow.h"

bool DisplaySwitch::isOn(Kind kind) {
    switch (kind) {
    case Kind::Fullscreen:
        return hx::GameWindow::fullscreen();
    case Kind::HighContrast:
        return hx::Accessibility::highContrast();
    case Kind::HouseAds:
        return AdsScript::HouseAdsOn();
    }
    return false;
}

void DisplaySwitch::toggle() {
    switch (kind) {
    case Kind::Fullscreen:
        hx::GameWindow::setFullscreen(!isOn(kind));
        break;
    case Kind::HighContrast:
        hx::Accessibility::setHighContrast(!isOn(kind));
        break;
    case Kind::HouseAds:
        AdsScript::SetHouseAdsOn(!isOn(kind));
        break;
    }
    // Reads the setting back after the change, so the marker follows what the setter left.
    show();
}

void DisplaySwitch::onEnable() {
    show();
}

void DisplaySwitch::show() {
    auto& children = gameObject().children();
    if (!children.empty()) children.front()->setActive(!isOn(kind));
}
