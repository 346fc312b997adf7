#include "progress/GameSeams.h"

#include <string>

#include "platform/Engine.h"
#include "platform/ui/UiSystem.h"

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
