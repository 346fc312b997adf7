#include "progress/PlayerKeys.h"

#include <fmt/format.h>

namespace PlayerKeys {

std::string StarsKey(int level) { return fmt::format("Level.{:03}.StarsCount", level); }

std::string ScoreKey(int level) { return fmt::format("Score{}", level); }

std::string_view BoostKey(int boostType) {
    switch (boostType) {
    case 0: return FiveBallsBoost;
    case 1: return ColorBallBoost;
    case 2: return FireBallBoost;
    default: return {};
    }
}

} // namespace PlayerKeys
