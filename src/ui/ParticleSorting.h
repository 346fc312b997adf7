#pragma once
#include "platform/GameObject.h"

// Puts the particle system of its object on the drawing layer above the field, at `sortingOrder`,
// when the scene starts.
class ParticleSorting : public hx::ComponentOf<ParticleSorting, hx::Behaviour> {
public:
    static constexpr int kSortingLayer = 2;
    int sortingOrder = 1;

    void start() override;
};
