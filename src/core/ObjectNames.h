#pragma once
#include <string_view>

// Names (and name fragments) of scene objects that code looks up or tests.
namespace ObjectNames {

inline constexpr std::string_view Creator = "Creator"; // holds creatorBall and the butterfly spawner
inline constexpr std::string_view Balls = "-Ball";     // parent of every ball in the field
inline constexpr std::string_view Meshes = "-Meshes";  // parent of every cell; moving it moves the field
inline constexpr std::string_view TopBorder = "TopBorder";
inline constexpr std::string_view Spiders = "Spiders";
inline constexpr std::string_view BoxCatapult = "boxCatapult"; // the ball ready to shoot
inline constexpr std::string_view BoxFirst = "boxFirst";
inline constexpr std::string_view BoxSecond = "boxSecond";
inline constexpr std::string_view Canvas = "Canvas";
inline constexpr std::string_view CanvasScore = "CanvasScore";
inline constexpr std::string_view CanvasPots = "CanvasPots";
inline constexpr std::string_view Black = "Black"; // child of CanvasPots
inline constexpr std::string_view Music = "Music";
inline constexpr std::string_view Border = "Border";
inline constexpr std::string_view GameOverBorder = "GameOverBorder";
inline constexpr std::string_view BorderForRoundedLevels = "borderForRoundedLevels";

// The level's panels, children of "Canvas".
inline constexpr std::string_view PreTutorial = "PreTutorial";
inline constexpr std::string_view LevelCleared = "LevelCleared";
inline constexpr std::string_view MenuComplete = "MenuComplete";
inline constexpr std::string_view OutOfMoves = "OutOfMoves";
inline constexpr std::string_view MenuPreGameOver = "MenuPreGameOver";
inline constexpr std::string_view MenuGameOver = "MenuGameOver";
inline constexpr std::string_view MenuPlay = "MenuPlay";
inline constexpr std::string_view LiveShop = "LiveShop";
inline constexpr std::string_view BoostShop = "BoostShop";

// Fragments.
inline constexpr std::string_view BallPrefix = "ball"; // every ball's name begins with it
inline constexpr std::string_view BugPrefix = "bug";   // a ball with the spider contact rule
inline constexpr std::string_view Rainbow = "Rainbow"; // a field object that takes the shot's colour
inline constexpr std::string_view BonusLiana = "bonus_liana";
inline constexpr std::string_view BonusScore = "bonus_score";

// Whether a name carries a fragment (at the start, or anywhere).
constexpr bool startsWith(std::string_view name, std::string_view fragment) {
    return name.substr(0, fragment.size()) == fragment;
}
constexpr bool contains(std::string_view name, std::string_view fragment) {
    return name.find(fragment) != std::string_view::npos;
}

} // namespace ObjectNames
