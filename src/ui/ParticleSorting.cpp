/*
 * Copies a fixed layer and a settable order to the object's particle system, if it has one.
 */
#include "ui/ParticleSorting.h"

#include "platform/anim/ParticleSystem.h"

void ParticleSorting::start() {
    if (auto* particles = gameObject().getComponent<hx::ParticleSystem>()) {
        particles->sortingLayer = kSortingLayer;
        particles->sortingOrder = sortingOrder;
    }
}
