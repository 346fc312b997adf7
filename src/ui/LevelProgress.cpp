/*
 * Derives stars and locks from the stored star counts at each call, and gives the map both
 * functions rather than computed values.
 */
#include "ui/LevelProgress.h"

#include <algorithm>

#include "platform/Prefs.h"
#include "platform/map/LevelMap.h"
#include "progress/PlayerKeys.h"

namespace LevelProgress {

int StarsOf(int level) {
    if (level < 1) return 0;
    // A level with nothing stored counts as 0 stars.
    return std::clamp(hx::Prefs::getInt(PlayerKeys::StarsKey(level), 0), 0, 3);
}

bool IsLocked(int level) {
    return level >= 2 && StarsOf(level - 1) == 0;
}

void ApplyTo(hx::LevelMap& map) {
    map.levelStars = StarsOf;
    map.levelLocked = IsLocked;
}

} // namespace LevelProgress
