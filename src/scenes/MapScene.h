#pragma once
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "core/Target.h"

namespace hx {
class Engine;
class GameObject;
class ScriptRunner;
} // namespace hx

namespace hexpop {

// Build index 1, "map": the level map with a button per shipped level, the lives and their countdown,
// the gems, and the map's dialogs.
void buildMapScene(hx::Engine& engine);

// Adds the life countdown to "MenuPlay" and "LiveShop" and the best score to "MenuPlay", where they exist.
void decorateMapDialogs(hx::Engine& engine, hx::GameObject& canvas);

// The target kind of every shipped level, read from the level files "Levels/1", "Levels/2", ... up to
// the first number that has no file; entry 0 is not used.
std::vector<Target> shippedLevelTargets();

// The map's, the life timer's and the ads' part of a dump, and the map's script commands
// (`maplevel N` taps a level's button, `wheel S` turns the mouse wheel).
void addMapCommands(hx::ScriptRunner& runner);
void addMapDumpFields(nlohmann::json& dump);

} // namespace hexpop
