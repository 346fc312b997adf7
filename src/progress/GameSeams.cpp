#include "progress/GameSeams.h"

#include "platform/Engine.h"
#include "platform/ui/UiSystem.h"

namespace GameSeams {

namespace {

// A boost spent where no level controller has installed the real call has no ball to go to: logged.
void applyBoostDefault(int boostType) {
    if (auto* engine = hx::Engine::currentOrNull())
        engine->events().add("seam", {{"hook", "applyBoostToCatapultBall"}, {"boostType", boostType}});
}

// The engine's interface hit test, so a touch on a button never also counts as a touch on the game.
bool pointerOverUiDefault() {
    return hx::UiSystem::isPrimaryPointerOverUi();
}

} // namespace

std::function<void(int)> applyBoostToCatapultBall = applyBoostDefault;
std::function<bool()> pointerOverUi = pointerOverUiDefault;

void resetToDefaults() {
    applyBoostToCatapultBall = applyBoostDefault;
    pointerOverUi = pointerOverUiDefault;
}

} // namespace GameSeams
