#pragma once
#include <string>
#include <string_view>

#include "platform/Accessibility.h"
#include "platform/GameWindow.h"

// Every preference-store key the game uses, in one place. Whoever reads or writes a key names it
// through this table, so a key is spelled once.
namespace PlayerKeys {

inline constexpr std::string_view Lauched = "Lauched"; // 0 until the first launch has run
inline constexpr std::string_view Gems = "Gems";
inline constexpr std::string_view Lifes = "Lifes";
inline constexpr std::string_view RestLifeTimer = "RestLifeTimer"; // float seconds to the next life
inline constexpr std::string_view DateOfExit = "DateOfExit";       // ISO 8601 local date and time
inline constexpr std::string_view Music = "Music";                 // 1 = on, 0 = off
inline constexpr std::string_view Sound = "Sound";                 // 1 = on, 0 = off
inline constexpr std::string_view OpenLevel = "OpenLevel";         // the level chosen on the map
inline constexpr std::string_view FiveBallsBoost = "FiveBallsBoost";
inline constexpr std::string_view ColorBallBoost = "ColorBallBoost";
inline constexpr std::string_view FireBallBoost = "FireBallBoost";
inline constexpr std::string_view firsttime = "firsttime"; // 0 shows the privacy consent panel
inline constexpr std::string_view noSound = "noSound";     // read by the level controller only
inline constexpr std::string_view HouseAds = "HouseAds";   // 1 (or absent) = house ads on, 0 = off
// The window as the player left it (written by the engine's window, which spells them).
inline constexpr std::string_view WindowX = hx::GameWindow::kKeyX;
inline constexpr std::string_view WindowY = hx::GameWindow::kKeyY;
inline constexpr std::string_view WindowWidth = hx::GameWindow::kKeyW;
inline constexpr std::string_view WindowHeight = hx::GameWindow::kKeyH;
inline constexpr std::string_view Fullscreen = hx::GameWindow::kKeyFullscreen;        // 1 = fullscreen
inline constexpr std::string_view HighContrast = hx::Accessibility::kKeyHighContrast; // 1 = on

// Best star count of a level: "Level." + the number with at least three digits + ".StarsCount".
std::string StarsKey(int level);
// Best score of a level: "Score" + the number in plain decimal ("Score7").
std::string ScoreKey(int level);
// The count of a boost is stored under the name of its BoostType value; empty for an unknown type.
std::string_view BoostKey(int boostType);

} // namespace PlayerKeys
