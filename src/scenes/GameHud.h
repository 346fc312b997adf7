#pragma once

namespace hx {
class Engine;
class GameObject;
} // namespace hx

namespace hexpop {

// The strip at the top of the level: level number, moves left and score.
void buildGameHud(hx::Engine& e, hx::GameObject& canvas);

} // namespace hexpop
