#pragma once
#include <string_view>

#include "core/SceneNames.h"

namespace hx {
class Engine;
class ScriptRunner;
} // namespace hx

namespace hexpop {

// The scenes by build index (SceneNames): 0 "start", 1 "map", 2 "game".
void registerScenes(hx::Engine& engine);
void buildGameScene(hx::Engine& engine);

// The game's script commands and dump fields.
void addGameCommands(hx::ScriptRunner& runner);

} // namespace hexpop
