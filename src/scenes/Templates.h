#pragma once
#include "core/SpecialBall.h"

namespace hx {
class Engine;
class GameObject;
} // namespace hx

namespace hexpop {

// The ball template: sprite, a trigger box and a solid circle, `ball`, `bouncer`, `ColorBallScript`.
hx::GameObject& ballTemplate(hx::Engine& e);
// A special field ball: the ball template with the object's own name, tag and art (SpecialBall).
hx::GameObject& specialBallTemplate(hx::Engine& e, SpecialBall kind);
// The effects a boost puts on the launcher ball: "Particles/Fireball" (flames that trail behind a
// flying ball) and "Particles/Rainbow" (sparkles of every colour circling the ball).
hx::GameObject& fireballEffectTemplate(hx::Engine& e);
hx::GameObject& rainbowEffectTemplate(hx::Engine& e);
// The spider template "bug": sprite, a trigger circle (solid once the spider sits) and `Bug`, with
// the art of its three colours. It lives on Layers::Spider.
hx::GameObject& bugTemplate(hx::Engine& e);
// The cell template: `Grid`, a box collider, tag "Mesh", layer 10.
hx::GameObject& cellTemplate(hx::Engine& e);
// The flying bonuses: the liana bonus (object "bonus_liana", a vine in a bubble that rocks and bobs)
// and the score bonus ("bonus_score", a gold coin that spins), each with a trigger circle, `bonus`
// and the flash shown when a shot takes it. The butterfly ("butterFly", wings that flap on a body
// that bobs) with its trigger circle and `butterfly`.
hx::GameObject& bonusLianaTemplate(hx::Engine& e);
hx::GameObject& bonusScoreTemplate(hx::Engine& e);
hx::GameObject& butterflyTemplate(hx::Engine& e);

} // namespace hexpop
