#pragma once

namespace hx {
class Engine;
class GameObject;
} // namespace hx

namespace hexpop {

// The pre-level panel "PreTutorial": the level's mode picture, goal and moves, and its "Play" button
// ("Window/PlayButton", which the script command `play` presses).
void buildPreTutorial(hx::Engine& e, hx::GameObject& canvas);

// The help pages "Tutorial", one per level that brings in something new. In a level its button
// starts play; on the map it closes the book.
void buildTutorial(hx::Engine& e, hx::GameObject& canvas, bool inLevel);

// The round "?" button that opens the help (`Info`): the pre-level panel in a level, the help pages
// on the map. `anchor` and `offset` place it on the canvas (reference pixels).
void buildInfoButton(hx::Engine& e, hx::GameObject& canvas, float anchorX, float anchorY, float offsetX, float offsetY);

// The hint button beside the launcher, with its "Free" or gem price and its "Not enough gems" line,
// and the ring that marks where the hinted ball lands.
void buildHintButton(hx::Engine& e, hx::GameObject& canvas);

} // namespace hexpop
