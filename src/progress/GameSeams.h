#pragma once
#include <functional>
#include <string_view>

namespace hx {
class AudioSource;
}

// Calls from the player's stored state into parts of the game that are built elsewhere (the launcher
// ball, the effects holder, the interface). Each is a replaceable hook: the
// part that owns the real thing installs it, tests install recorders. The defaults do the least the
// caller needs; a default that drops an action (a boost, a sound) logs a "seam" event with the hook's
// name while an engine runs, so a headless run shows which hook was reached without an owner.
namespace GameSeams {

// SetBoost(boostType) of the ball waiting in the launcher's shooting slot ("boxCatapult").
// Default: nothing happens.
extern std::function<void(int boostType)> applyBoostToCatapultBall;

// Whether the primary pointer is over an interface element. Default: the interface's own answer.
extern std::function<bool()> pointerOverUi;

// Puts every hook back to its default (tests, and a host that tears its game down).
void resetToDefaults();

} // namespace GameSeams
