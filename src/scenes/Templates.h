#pragma once

namespace hx {
class Engine;
class GameObject;
} // namespace hx

namespace hexpop {

// The ball template: sprite, a trigger box and a solid circle, `ball`, `bouncer`, `ColorBallScript`.
hx::GameObject& ballTemplate(hx::Engine& e);
// The spider template "bug": sprite, a trigger circle (solid once the spider sits) and `Bug`, with
// the art of its three colours. It lives on Layers::Spider.
hx::GameObject& bugTemplate(hx::Engine& e);
// The cell template: `Grid`, a box collider, tag "Mesh", layer 10.
hx::GameObject& cellTemplate(hx::Engine& e);

} // namespace hexpop
