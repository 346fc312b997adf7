#pragma once

namespace hx {
class Engine;
class GameObject;
} // namespace hx

namespace hexpop {

// The ball template: sprite, a trigger box and a solid circle, `ball`, `bouncer`, `ColorBallScript`.
hx::GameObject& ballTemplate(hx::Engine& e);
// The cell template: `Grid`, a box collider, tag "Mesh", layer 10.
hx::GameObject& cellTemplate(hx::Engine& e);

} // namespace hexpop
