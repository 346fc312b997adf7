#pragma once
#include "platform/GameObject.h"

// The number on a level button of the level map: a world text that is a child of the button "Level" + n.
// Turns brown while the button's lock is shown.
class MapLevelNumber : public hx::ComponentOf<MapLevelNumber, hx::Behaviour> {
public:
    static constexpr int kSortingLayer = 1;
    static constexpr int kSortingOrder = 3;

    // The level number in a button's name ("Level12" gives 12); 0 when the name holds none.
    static int NumberFromName(std::string_view name);
    // How far the label is moved sideways for a number, so that its digits look centred on the button.
    static float NudgeFor(int number);

    void start() override;
    void update() override;
};
