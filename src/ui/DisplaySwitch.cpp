/*
 * Reads and flips one of two display settings, chosen by kind, and mirrors it in a marker child.
 * No copy of the setting is kept here: toggle and show both ask isOn.
 */
#include "ui/DisplaySwitch.h"

#include "platform/Accessibility.h"
#include "platform/GameWindow.h"

bool DisplaySwitch::isOn(Kind kind) {
    return kind == Kind::Fullscreen ? hx::GameWindow::fullscreen() : hx::Accessibility::highContrast();
}

void DisplaySwitch::toggle() {
    if (kind == Kind::Fullscreen)
        hx::GameWindow::setFullscreen(!isOn(kind));
    else
        hx::Accessibility::setHighContrast(!isOn(kind));
    show();
}

void DisplaySwitch::onEnable() {
    show();
}

void DisplaySwitch::show() {
    auto& children = gameObject().children();
    if (!children.empty()) children.front()->setActive(!isOn(kind));
}
