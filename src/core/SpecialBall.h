#pragma once
#include <optional>
#include <string_view>

#include "core/Tags.h"

// The special objects a level can place in a field cell, each with its cell value in a level file. They
// are balls of the field (they hang, fall and are found on the ball layer) but match no colour:
//   light       bursts its whole row when it bursts, and a shot placed next to it bursts it;
//   cloud       takes a random colour in play when a shot is placed or a ball bursts next to it;
//   Rainbow     takes the shot's colour before every colour check, wherever it stands;
//   black_hole  swallows a ball that flies into it;
//   animal      a creature that no burst, colour ball or fire ball harms; it leaves only by falling.
enum class SpecialBall : int {
    light = 8,
    cloud = 9,
    Rainbow = 10,
    black_hole = 11,
    animal = 12,
};

namespace SpecialBalls {

inline constexpr int lowestValue = int(SpecialBall::light);
inline constexpr int highestValue = int(SpecialBall::animal);

inline std::optional<SpecialBall> fromCellValue(int v) {
    if (v < lowestValue || v > highestValue) return std::nullopt;
    return static_cast<SpecialBall>(v);
}

// The tag the object carries in the field. A rainbow ball starts tagged "Rainbow" and then carries the
// colour of the last shot.
constexpr std::string_view tag(SpecialBall s) {
    switch (s) {
    case SpecialBall::light:
        return Tags::Light;
    case SpecialBall::cloud:
        return Tags::Cloud;
    case SpecialBall::Rainbow:
        return Tags::Rainbow;
    case SpecialBall::black_hole:
        return Tags::BlackHole;
    case SpecialBall::animal:
        return Tags::Animal;
    }
    return {};
}

// The name of the object template; copies are named after it (with a number), so every name begins
// with "ball" and a rainbow ball's name carries "Rainbow".
constexpr std::string_view templateName(SpecialBall s) {
    switch (s) {
    case SpecialBall::light:
        return "ball_light";
    case SpecialBall::cloud:
        return "ball_cloud";
    case SpecialBall::Rainbow:
        return "ball_Rainbow";
    case SpecialBall::black_hole:
        return "ball_black_hole";
    case SpecialBall::animal:
        return "ball_animal";
    }
    return {};
}

// The sprite of the object in data/art.
constexpr std::string_view spriteName(SpecialBall s) {
    switch (s) {
    case SpecialBall::light:
        return "light";
    case SpecialBall::cloud:
        return "cloud";
    case SpecialBall::Rainbow:
        return "ball_rainbow";
    case SpecialBall::black_hole:
        return "black_hole";
    case SpecialBall::animal:
        return "animal";
    }
    return {};
}

} // namespace SpecialBalls
