#pragma once
#include "platform/GameObject.h"

// Spins its object slowly clockwise: one degree a frame.
class Ratete : public hx::ComponentOf<Ratete, hx::Behaviour> {
public:
    void update() override;
};
