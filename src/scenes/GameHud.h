#pragma once
#include <nlohmann/json_fwd.hpp>

namespace hx {
class Engine;
class GameObject;
} // namespace hx

namespace hexpop {

// The level's display: the top board (score and its bar with the star markers, moves, level, target
// progress), the boost buttons beside the launcher, lives and gems, and the next-ball swap button.
void buildGameHud(hx::Engine& e, hx::GameObject& canvas);

// The dump's "hud": the display's texts as the player sees them (null for a hidden label) and the
// bar's filled part, 0..1. Nothing outside the level scene.
void addHudFields(nlohmann::json& d);

} // namespace hexpop
