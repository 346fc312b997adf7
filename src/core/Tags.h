#pragma once
#include <string_view>

// Tags by which the game classifies scene objects. A coloured ball is tagged with its colour's
// name (BallColors::name); these are the other tags.
namespace Tags {

inline constexpr std::string_view CenterBall = "centerball"; // the centre ball of a rounded level
inline constexpr std::string_view Ball = "Ball";     // a ball that has left play (falling, boost ball, pushed out)
inline constexpr std::string_view Empty = "empty";   // a placeholder cell holding no colour
inline constexpr std::string_view Animal = "animal"; // a creature standing in the field
inline constexpr std::string_view BlackHole = "black_hole";
inline constexpr std::string_view Light = "light";
inline constexpr std::string_view Cloud = "cloud";
inline constexpr std::string_view Rainbow = "Rainbow"; // a rainbow ball before its first shot
inline constexpr std::string_view Mesh = "Mesh";       // a grid cell of the field

} // namespace Tags
