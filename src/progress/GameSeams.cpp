#include "progress/GameSeams.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Unfinished.h"
#include "platform/ui/UiSystem.h"

namespace GameSeams {

namespace {

// A boost bought for the launcher ball is lost without the ball's SetBoost: logged.
void applyBoostDefault(int boostType) {
    UNFINISHED("applyBoostToCatapultBall", {{"boostType", boostType}});
}

// The engine's interface hit test, so a touch on a button never also counts as a touch on the game.
bool pointerOverUiDefault() {
    return hx::UiSystem::isPrimaryPointerOverUi();
}

// The player's tap on the next ball is lost without the controller's swap: logged.
void changeBoostDefault() {
    UNFINISHED("changeBoost", {});
}

} // namespace

std::function<void(int)> applyBoostToCatapultBall = applyBoostDefault;
std::function<bool()> pointerOverUi = pointerOverUiDefault;
std::function<void()> changeBoost = changeBoostDefault;

void resetToDefaults() {
    applyBoostToCatapultBall = applyBoostDefault;
    pointerOverUi = pointerOverUiDefault;
    changeBoost = changeBoostDefault;
}

} // namespace GameSeams
