#pragma once
#include "platform/Math.h"

// Where the fixed parts of the level scene stand, in world units (the play area spans x -4..4 and
// y -6..6, with more above and below on taller windows).
namespace FieldPlaces {

inline constexpr hx::Vec3 Launcher{0, -4.85f, -1}; // the ball ready to shoot ("boxCatapult")
inline constexpr float WallX = 4.0f;               // inner faces of the side walls at -WallX and +WallX
inline constexpr float TopBorderY = 5.45f;         // the top wall's centre at level start

} // namespace FieldPlaces
