#pragma once
#include <functional>
#include <string_view>

namespace hx {
class AudioSource;
}

// Calls from the player's stored state up into parts of the game that sit in higher layers (the launcher
// ball, the interface), which this layer cannot include. Each is a replaceable hook: the part that owns
// the real thing installs it, tests install recorders. Until then the default is an unfinished part
// (platform/Unfinished.h): it does the least the caller needs, and a default that drops the player's
// action (a boost) logs a "seam" event with the hook's name.
namespace GameSeams {

// SetBoost(boostType) of the ball waiting in the launcher's shooting slot ("boxCatapult").
// Default: UNFINISHED, the boost is dropped and logged.
extern std::function<void(int boostType)> applyBoostToCatapultBall;

// Whether the primary pointer is over an interface element. Default: the engine's interface test
// of the primary pointer (false with no engine or no interface).
extern std::function<bool()> pointerOverUi;

// ChangeBoost of the level controller: swaps the ball ready to shoot with the next one.
// Default: nothing happens.
extern std::function<void()> changeBoost;

// Puts every hook back to its default (tests, and a host that tears its game down).
void resetToDefaults();

} // namespace GameSeams
