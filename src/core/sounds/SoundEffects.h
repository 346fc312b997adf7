#pragma once
#include "platform/audio/AudioClip.h"

// The game's sound effects, each made by code from oscillators, filtered noise and envelopes.
namespace sfx {

// Interface sounds
hx::AudioClip click();
hx::AudioClip swishOpen();  // "swish0": a rising whoosh (a panel opens, a ball is launched)
hx::AudioClip swishClose(); // "swish1": a softer falling whoosh (a panel closes)
hx::AudioClip alert();
hx::AudioClip coins();
hx::AudioClip hit();
hx::AudioClip winSound();
hx::AudioClip aplauds();
hx::AudioClip gameOver();
hx::AudioClip outOfMoves();
hx::AudioClip perfect();

// Field sounds
hx::AudioClip combo(int step);    // step 0..9, each higher and brighter than the one before
hx::AudioClip burst(int variant); // variant 0..3: "burst", then "burst0".."burst2"
hx::AudioClip bug();
hx::AudioClip bugDissapier();
hx::AudioClip pops();
hx::AudioClip kreakWheel();
hx::AudioClip spark();
hx::AudioClip blackHole();

} // namespace sfx
