#pragma once
#include <string>

namespace hx {
class Engine;
class GameObject;
} // namespace hx

namespace hexpop {

// "PreTutorial": the level's goal and a button that starts play.
void buildPreLevelPanel(hx::Engine& e, hx::GameObject& canvas);
// "LevelError": shown instead of the field when the level file cannot be read.
void buildLevelErrorPanel(hx::Engine& e, hx::GameObject& canvas);

} // namespace hexpop
