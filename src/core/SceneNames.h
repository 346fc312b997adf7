#pragma once
#include <string_view>

namespace SceneNames {

inline constexpr std::string_view Map = "map";   // the level map
inline constexpr std::string_view Game = "game"; // the level scene
inline constexpr std::string_view Menu = "menu";
inline constexpr std::string_view MainLoading = "MainLoading";

} // namespace SceneNames
