#pragma once
#include "platform/audio/AudioClip.h"

// The music loops, one for each scene, composed in code. Each is seamless: the end runs straight
// into the start.
namespace hx::music {

AudioClip startLoop(); // "music_start": bright and welcoming, G major, marimba and bells
AudioClip mapLoop();   // "music_map": gentle and cheerful, F major
AudioClip gameLoop();  // "music_game": light and bouncy, C major

} // namespace hx::music
