#pragma once
#include <functional>
#include <string_view>

namespace hx {
class AudioSource;
}

// Calls from the player's stored state up into parts of the game that sit in higher layers (the launcher
// ball, the interface), which this layer cannot include. Each is a replaceable hook: the part that owns
// the real thing installs it, tests install recorders. A default does the least the caller needs, and a
// default that drops the player's action (a boost) logs a "seam" event with the hook's name.
namespace GameSeams {

// SetBoost(boostType) of the ball waiting in the launcher's shooting slot ("boxCatapult"). The level
// controller installs it when its scene starts. Default (no level scene): logs a "seam" event, as there
// is no launcher ball to take the boost.
extern std::function<void(int boostType)> applyBoostToCatapultBall;

// Whether the primary pointer is over an interface element. Default: the engine's interface test
// of the primary pointer (false with no engine or no interface).
extern std::function<bool()> pointerOverUi;

// Puts every hook back to its default (tests, and a host that tears its game down).
void resetToDefaults();

} // namespace GameSeams
