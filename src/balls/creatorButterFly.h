#pragma once
#include "platform/GameObject.h"

// The butterfly spawner on "Creator": makes one butterfly from its template, told which side to
// start from. The level controller calls it on a timer in levels with bonuses.
class creatorButterFly : public hx::ComponentOf<creatorButterFly, hx::Behaviour> {
public:
    hx::ObjectRef butterFly_hd; // the butterfly template (scene data)
    hx::ObjectRef thePrefab;    // the template in use: butterFly_hd from the start on

    void start() override;
    // One butterfly at the template's place; revertButterFly 1 starts it on the right, any other
    // value on the left. Returns it, or null without a template.
    hx::GameObject* createButterFly(int revertButterFly);
};
