#include "core/GameSounds.h"

// The game's clips are in the clip library for every test, as the game puts them there before its
// first scene: tests that play sounds without loading a scene hear the same clips.
namespace {
const bool installed = (InstallGameSounds(), true);
} // namespace
