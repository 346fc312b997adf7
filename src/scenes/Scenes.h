#pragma once
#include <string_view>

namespace hx {
class Engine;
class ScriptRunner;
} // namespace hx

namespace hexpop {

inline constexpr std::string_view kStartSceneName = "start";
inline constexpr std::string_view kMapSceneName = "map";
inline constexpr std::string_view kGameSceneName = "game";

// The scenes by build index: 0 start, 1 "map", 2 "game".
void registerScenes(hx::Engine& engine);
void buildStartScene(hx::Engine& engine);
void buildGameScene(hx::Engine& engine);

// The game's script commands and dump fields.
void addGameCommands(hx::ScriptRunner& runner);

} // namespace hexpop
