#include "progress/GameSeams.h"

#include "platform/Engine.h"
#include "platform/Unfinished.h"

namespace GameSeams {

namespace {

// A boost spent where no level controller has installed the real call has no ball to go to: logged.
void applyBoostDefault(int boostType) {
    if (auto* engine = hx::Engine::currentOrNull())
        engine->events().add("seam", {{"hook", "applyBoostToCatapultBall"}, {"boostType", boostType}});
}

// Subscribing happens on every enable and disable; with no map component no level is ever selected, so
// nothing is lost and nothing is logged.
void subscribeDefault(const void*, std::function<void(int)>) {
    UNFINISHED("subscribeLevelSelected");
}

void unsubscribeDefault(const void*) {
    UNFINISHED("unsubscribeLevelSelected");
}

// With no interface hit test a touch on a button also counts as a touch on the game.
bool pointerOverUiDefault() {
    UNFINISHED("pointerOverUi");
    return false;
}

} // namespace

std::function<void(int)> applyBoostToCatapultBall = applyBoostDefault;
std::function<void(const void*, std::function<void(int)>)> subscribeLevelSelected = subscribeDefault;
std::function<void(const void*)> unsubscribeLevelSelected = unsubscribeDefault;
std::function<bool()> pointerOverUi = pointerOverUiDefault;

void resetToDefaults() {
    applyBoostToCatapultBall = applyBoostDefault;
    subscribeLevelSelected = subscribeDefault;
    unsubscribeLevelSelected = unsubscribeDefault;
    pointerOverUi = pointerOverUiDefault;
}

} // namespace GameSeams
