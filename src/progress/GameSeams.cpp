#include "progress/GameSeams.h"

#include <string>

#include "platform/Engine.h"

namespace GameSeams {

namespace {

void noteUnowned(std::string_view hook, nlohmann::json fields = nlohmann::json::object()) {
    if (auto* engine = hx::Engine::currentOrNull()) {
        fields["hook"] = std::string(hook);
        engine->events().add("seam", std::move(fields));
    }
}

void applyBoostDefault(int boostType) {
    noteUnowned("applyBoostToCatapultBall", {{"boostType", boostType}});
}

// Subscribing happens on every enable and disable; with no map component there is nothing to note.
void subscribeDefault(const void*, std::function<void(int)>) {}

void unsubscribeDefault(const void*) {}

bool pointerOverUiDefault() {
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
