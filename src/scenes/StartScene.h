#pragma once

namespace hx {
class Engine;
}

namespace hexpop {

// Build index 0: the title screen with the consent panel, the splash, the loading bar and the links;
// the effects holder and the advertising object are made here.
void buildStartScreen(hx::Engine& engine);

} // namespace hexpop
