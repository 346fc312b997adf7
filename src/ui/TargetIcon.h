#pragma once
#include <string>
#include <vector>

#include "platform/GameObject.h"

// The picture of the level's goal next to its progress: each time it is shown it takes the target
// kind (the chosen level's kind on the map, the level's mode elsewhere) and shows that kind's art.
class TargetIcon : public hx::ComponentOf<TargetIcon, hx::Behaviour> {
public:
    std::vector<std::string> targets; // entry 0: clearing the top, entry 1: the rescue

    // The target kind the icon and the goal text show: 0 top, 1 rescue, anything else none.
    static int targetKind();

    // The icon is shown with the scene, before the level file is read, so the first showing waits for
    // the scene's start (after the board builder has read the level's mode).
    void onEnable() override {
        if (started_) show();
    }
    void start() override {
        started_ = true;
        show();
    }
    int executionOrder() const override { return 40; }

private:
    void show();
    bool started_ = false;
};
