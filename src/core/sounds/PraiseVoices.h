#pragma once
#include "platform/audio/AudioClip.h"

// The spoken praise after a big burst, made by a small formant synthesizer: a glottal pulse train at
// a cheerful, rising-then-falling pitch, shaped by three vocal-tract resonances that move from sound
// to sound, with filtered noise for the hissing and bursting consonants.
namespace sfx {

hx::AudioClip praiseGreat();   // "praise_great":   "Great!"
hx::AudioClip praiseAmazing(); // "praise_amazing": "Amazing!"
hx::AudioClip praisePerfect(); // "praise_perfect": "Perfect!"

} // namespace sfx
