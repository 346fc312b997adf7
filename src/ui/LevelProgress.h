#pragma once

namespace hx {
class LevelMap;
}

// What the player's progress makes of each level on the map: the stars won (the best stored, 0..3)
// and the lock. Level 1 is always open; level N stays locked while level N-1 has no star.
namespace LevelProgress {

int StarsOf(int level);
bool IsLocked(int level);
// Hands both to the engine's level map.
void ApplyTo(hx::LevelMap& map);

} // namespace LevelProgress
