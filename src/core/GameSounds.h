#pragma once

// The game's clips by the names it plays them under: the sound effects, the spoken praise and the
// music loops, all made by code (core/sounds). Handed to the engine's clip library once; calling it
// again does nothing.
void InstallGameSounds();
