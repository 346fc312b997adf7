#pragma once
#include "platform/GameObject.h"

// In the level-selection scene: shows an interstitial, if one is ready, when the scene starts.
class selectionads : public hx::ComponentOf<selectionads, hx::Behaviour> {
public:
    void start() override;
};
