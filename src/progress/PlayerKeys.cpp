/*
 * Builds the store keys that depend on a level number or a boost type.
 */
#include "progress/PlayerKeys.h"

#include <fmt/format.h>

#include "core/BoostType.h"

namespace PlayerKeys {

std::string StarsKey(int level) {
    // Level 7 gives "Level.007.StarsCount"; level 1234 keeps all its digits.
    return fmt::format("Level.{:03}.StarsCount", level);
}

std::string ScoreKey(int level) {
    return fmt::format("Score{}", level);
}

std::string_view BoostKey(int boostType) {
    switch (BoostType(boostType)) {
    case BoostType::FiveBallsBoost:
        return FiveBallsBoost;
    case BoostType::ColorBallBoost:
        return ColorBallBoost;
    case BoostType::FireBallBoost:
        return FireBallBoost;
    }
    // Reached when the number matches no boost.
    return {};
}

} // namespace PlayerKeys
