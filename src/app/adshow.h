#pragma once
#include "platform/GameObject.h"

// On a dialog: orders an interstitial when the scene starts and shows it when the dialog is shown.
class adshow : public hx::ComponentOf<adshow, hx::Behaviour> {
public:
    void start() override;
    void onEnable() override;
};
