#pragma once
#include "platform/GameObject.h"

// One of the game's own level buttons (scene data: number, label, lock image; children "Star1".."Star3"
// hidden as laid out). A level counts as open when the best score of the level before it is above 0.
class Level : public hx::ComponentOf<Level, hx::Behaviour> {
public:
    int number = 1;
    hx::ObjectRef label;     // a text label (interface text or world text) showing the number once open
    hx::ObjectRef lockimage; // shown while the level is locked

    // Picks this level as the level map would (OnLevelClicked of InitScript).
    void StartLevel();
    bool call(std::string_view operation) override;
    void start() override;
};
