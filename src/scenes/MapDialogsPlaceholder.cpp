// Stands in for the map's dialogs until they are built; lays out nothing.
#include "scenes/MapScene.h"

namespace hexpop {

void buildMapDialogs(hx::Engine&, hx::GameObject&) {}

} // namespace hexpop
