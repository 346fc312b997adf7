#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/GameState.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"

class mainscript;
namespace hx {
class GameObject;
}

// How the ball behaviours reach the rest of the level: the controller on the main camera, the game
// state, the sound holder, the physics queries by layer. Everything here copes with a missing piece
// (a ball in a bare test scene), so a ball never needs the whole level to exist.
namespace BallLinks {

// The level controller: its Instance, else the one on the main camera; null when there is none.
mainscript* controller();
// The game state, BlockedGame when there is no state holder.
GameState state();
bool inPlay(); // Playing or WaitForTarget2
// Plays a clip once through the sound holder, when there is one.
void playOnce(std::string_view clip);
// The first clip of a list (the launch swish), or nothing for an empty list.
void playFirst(const std::vector<std::string>& clips);

// The object of every shape on `layerMask` overlapping the circle: one entry per shape, in the
// physics engine's order (a ball with a box and a circle comes twice).
std::vector<hx::GameObject*> shapesNear(hx::Vec2 centre, float radius, unsigned layerMask);

// Distance on the field plane: depth (z) plays no part in the game's rules.
float planeDistance(hx::Vec3 a, hx::Vec3 b);

// One step of the colour fill from `from`: every ball on the ball layer within 1 that carries its tag
// and is not listed yet is appended, and the fill goes on from it through its other behaviour (a
// step run by `ball` continues through the found ball's `bouncer`, and the other way round).
void fillStep(hx::GameObject& from, std::vector<hx::ObjectRef>& b, int counter, bool continueThroughBouncer);

} // namespace BallLinks
