#pragma once

namespace hx {
class Engine;
class GameObject;
} // namespace hx

namespace hexpop {

// "LevelError": shown instead of the field when the level file cannot be read.
void buildLevelErrorPanel(hx::Engine& e, hx::GameObject& canvas);

} // namespace hexpop
