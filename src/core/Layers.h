#pragma once

// Layer numbers of scene objects, and the drawing layer of objects that fly over the field.
namespace Layers {

inline constexpr int Default = 0;   // a ball that has been destroyed (set just before it disappears)
inline constexpr int Border = 8;    // the walls the aim line reflects from or stops at
inline constexpr int Ball = 9;      // balls fixed in the field and "empty" placeholders
inline constexpr int Mesh = 10;     // grid cells
inline constexpr int Spider = 11;   // the spiders, which meet only the flying shot
inline constexpr int Falling = 13;  // falling balls
inline constexpr int Bottom = 14;   // the game-over line and the bottom border below the launcher
inline constexpr int Launcher = 17; // a new ball waiting in the launcher

// Drawing (sorting) layer above the field: the rescued centre ball, flying stars, particles.
inline constexpr int FlyingDrawLayer = 2;

} // namespace Layers
