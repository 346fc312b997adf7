#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/ObjectRef.h"

// The language button of the settings dialog: its label names the language in use in that language
// ("Deutsch"); a click moves to the next language that has a catalogue, used at once and stored. The
// test language "pseudo" is offered only with --dev.
class LanguageSwitch : public hx::ComponentOf<LanguageSwitch, hx::Behaviour> {
public:
    hx::ObjectRef label;

    // The languages the button goes through, in order.
    static std::vector<std::string> choices(bool dev);
    void next();
    void update() override;
};
