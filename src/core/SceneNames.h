#pragma once
#include <string_view>

namespace SceneNames {

inline constexpr std::string_view Map = "map";   // the level map
inline constexpr std::string_view Game = "game"; // the level scene
inline constexpr std::string_view Menu = "menu";
inline constexpr std::string_view MainLoading = "MainLoading";
inline constexpr std::string_view Start = "start"; // the scene a plain launch opens

// Build indices of the registered scenes.
inline constexpr int StartIndex = 0;
inline constexpr int MapIndex = 1;
inline constexpr int GameIndex = 2; // the level scene

} // namespace SceneNames
