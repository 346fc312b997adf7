#pragma once
#include "platform/GameObject.h"

// Moves a ball between places (into the shooting slot, one row down). This part holds where the ball
// was last sent and its row offset; the moves themselves come with the launcher code.
class bouncer : public hx::ComponentOf<bouncer, hx::Behaviour> {
public:
    hx::Vec3 targetPrepare;
    float offset = 0;
    void start() override { targetPrepare = gameObject().position(); }
};
