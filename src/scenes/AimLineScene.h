#pragma once

namespace hx {
class Engine;
} // namespace hx

namespace hexpop {

// The aim line of the level scene: its object at the launcher slot "boxCatapult" (the origin of the
// path), and the dot template it makes its dots from when it starts.
void buildAimLine(hx::Engine& e);

} // namespace hexpop
