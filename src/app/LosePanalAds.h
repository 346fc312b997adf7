#pragma once
#include "platform/GameObject.h"

// On the lost-level dialog: shows an interstitial, if one is ready, each time the dialog is shown.
class LosePanalAds : public hx::ComponentOf<LosePanalAds, hx::Behaviour> {
public:
    void onEnable() override;
};
