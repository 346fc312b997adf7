#pragma once
#include "platform/audio/AudioClip.h"

// The game's sound effects, each made by code from oscillators, filtered noise and envelopes.
namespace hx::sfx {

// Interface sounds
AudioClip click();
AudioClip swishOpen();  // "swish0": a rising whoosh (a panel opens, a ball is launched)
AudioClip swishClose(); // "swish1": a softer falling whoosh (a panel closes)
AudioClip alert();
AudioClip coins();
AudioClip hit();
AudioClip winSound();
AudioClip aplauds();
AudioClip gameOver();
AudioClip outOfMoves();
AudioClip perfect();

// Field sounds
AudioClip combo(int step);    // step 0..9, each higher and brighter than the one before
AudioClip burst(int variant); // variant 0..3: "burst", then "burst0".."burst2"
AudioClip bug();
AudioClip bugDissapier();
AudioClip pops();
AudioClip kreakWheel();
AudioClip spark();
AudioClip blackHole();

} // namespace hx::sfx
