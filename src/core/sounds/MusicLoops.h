#pragma once
#include "platform/audio/AudioClip.h"

// The music loops, one for each scene, composed in code. Each is seamless: the end runs straight
// into the start.
namespace music {

hx::AudioClip startLoop(); // "music_start": bright and welcoming, G major, marimba and bells
hx::AudioClip mapLoop();   // "music_map": gentle and cheerful, F major
hx::AudioClip gameLoop();  // "music_game": light and bouncy, C major

} // namespace music
