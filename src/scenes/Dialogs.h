#pragma once

namespace hx {
class Engine;
class GameObject;
} // namespace hx

namespace hexpop {

// The dialogs of a level, under the level's canvas: the "LevelCleared" and "OutOfMoves" banners, the
// win dialog "MenuComplete", the offer of more moves "MenuPreGameOver", "MenuGameOver", the boost shop
// "BoostShop" and the settings "Settings" with the gear button that opens it. The canvas itself gets
// an AnimationManager, so the boost buttons of the display reach their handlers from anywhere on it.
void buildLevelDialogs(hx::Engine& e, hx::GameObject& canvas);

// The dialogs of the level map: the play dialog "MenuPlay", the life shop "LiveShop" and "Settings"
// with its gear button.
void buildMapDialogs(hx::Engine& e, hx::GameObject& canvas);

} // namespace hexpop
