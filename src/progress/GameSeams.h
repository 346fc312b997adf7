#pragma once
#include <functional>
#include <string_view>

namespace hx {
class AudioSource;
}

// Calls from the player's stored state up into parts of the game that sit in higher layers (the launcher
// ball, the level-map component, the interface), which this layer cannot include. Each is a replaceable
// hook: the part that owns the real thing installs it, tests install recorders. Until then the default
// is an unfinished part (platform/Unfinished.h): it does the least the caller needs, and a default that
// drops the player's action (a boost) logs a "seam" event with the hook's name.
namespace GameSeams {

// SetBoost(boostType) of the ball waiting in the launcher's shooting slot ("boxCatapult"). The level
// controller installs it when its scene starts. Default (no level scene): logs a "seam" event, as there
// is no launcher ball to take the boost.
extern std::function<void(int boostType)> applyBoostToCatapultBall;

// The level-map component's level-selected event: a subscriber registers one handler under its own
// address and removes it by the same address. Defaults: UNFINISHED, nothing is subscribed.
extern std::function<void(const void* subscriber, std::function<void(int level)> handler)> subscribeLevelSelected;
extern std::function<void(const void* subscriber)> unsubscribeLevelSelected;

// Whether the primary pointer is over an interface element. Default: UNFINISHED, false.
extern std::function<bool()> pointerOverUi;

// Puts every hook back to its default (tests, and a host that tears its game down).
void resetToDefaults();

} // namespace GameSeams
