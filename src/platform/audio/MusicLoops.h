#pragma once
#include "platform/audio/AudioClip.h"

// The two music loops, composed in code. Both are seamless: the end runs straight into the start.
namespace hx::music {

AudioClip mapLoop();  // "music_map": gentle and cheerful, F major
AudioClip gameLoop(); // "music_game": light and bouncy, C major

} // namespace hx::music
