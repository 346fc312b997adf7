#pragma once
#include "platform/GameObject.h"

// Hides its object a while after each time it is shown (a passing note such as "Not enough gems").
class AutoDestroy : public hx::ComponentOf<AutoDestroy, hx::Behaviour> {
public:
    float seconds = 3;

    void onEnable() override;

private:
    hx::Routine hideLater();
};
