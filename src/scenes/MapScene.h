#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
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

// The levels the map shows: the target kind of every level from 1 to the highest numbered file in
// the level folder (entry 0 is not used), and a sentence for the player naming what is missing or
// cannot be read (empty when every file is there). A level whose file is missing or unreadable
// keeps its place on the map as "Clear the top"; opening it shows the reason.
struct MapLevels {
    std::vector<Target> targets;
    std::string notice;   // the whole sentence, with the reason (printed, and in the dump)
    std::string headline; // the short form shown on the map ("Level 5 cannot be read")
    std::string folder;   // the level folder, shown under it
};
MapLevels mapLevels();
std::vector<Target> shippedLevelTargets(); // mapLevels().targets

// The map's, the life timer's and the ads' part of a dump, and the map's script commands
// (`maplevel N` taps a level's button, `wheel S` turns the mouse wheel).
void addMapCommands(hx::ScriptRunner& runner);
void addMapDumpFields(nlohmann::json& dump);

} // namespace hexpop
