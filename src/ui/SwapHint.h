#pragma once
#include "platform/GameObject.h"

// The ring and arrows that mark the next ball as a swap button: drawn only while the launcher's
// second slot holds a ball, so an empty slot shows nothing to tap.
class SwapHint : public hx::ComponentOf<SwapHint, hx::Behaviour> {
public:
    hx::ObjectRef slot; // the launcher slot watched (a Grid)

    void start() override { refresh(); }
    void update() override { refresh(); }
    int executionOrder() const override { return 40; }

private:
    void refresh();
};
