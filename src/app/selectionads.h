#pragma once
#include "platform/GameObject.h"

// In the level-selection scene: shows an interstitial, if one is ready, when the scene starts.
class selectionads : public hx::ComponentOf<selectionads, hx::Behaviour> {
public:
    void start() override;
    // Before the dialogs, which order a fresh interstitial in their own start and so replace the ready one.
    int executionOrder() const override { return -10; }
};
