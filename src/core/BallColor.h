#pragma once
#include <optional>
#include <string>
#include <string_view>

// The colour of a ball. The numbers are those of the level files (cell values 1 to 7); there is
// no value 0. Compare with ints through int(color).
enum class BallColor : int {
    blue = 1,
    green = 2,
    red = 3,
    violet = 4,
    yellow = 5,
    random = 6,     // a request only: ball creation picks a colour; never the colour of a ball in play
    centerball = 7, // the big centre ball of a rounded level; never matches
};

// Conversions between a colour, its number, its tag (the colour's name) and its sprite.
namespace BallColors {

inline constexpr int firstPlayable = 1;
inline constexpr int lastPlayable = 5;

// 1 to 5: the colours a ball in play can have.
constexpr bool isPlayable(int value) {
    return value >= firstPlayable && value <= lastPlayable;
}
constexpr bool isPlayable(BallColor c) {
    return isPlayable(int(c));
}

// 1 to 7: a value of the enumeration.
constexpr bool isValid(int value) {
    return value >= 1 && value <= 7;
}

// The colour with that number, or none for a number outside 1..7.
std::optional<BallColor> fromInt(int value);

// The name as the enumeration spells it ("blue" ... "yellow", "random", "centerball"); this is
// also the tag of a ball of that colour. Empty for a value outside the enumeration.
std::string_view name(BallColor c);

// Parses a tag as a colour name (exact, case-sensitive). Tags that are no colour name ("Ball",
// "empty", "animal", ...) give none.
std::optional<BallColor> fromTag(std::string_view tag);

// Whether a ball carrying this tag counts as a colour in play: only the five playable colour
// names do; "Ball", "empty", "centerball", "random" and every other tag never count.
bool countsAsColorInPlay(std::string_view tag);

// The sprite of a colour: "ball_" followed by the colour name.
std::string spriteName(BallColor c);

} // namespace BallColors
