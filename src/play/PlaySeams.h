#pragma once
#include "platform/Math.h"

namespace hx {
class GameObject;
}

// Calls from the level controller and the state holder into parts of the level that are not built
// yet. Each does the least its caller needs so that a level can be played shot after shot and ended;
// the owning part replaces the call with the real operation.
namespace PlaySeams {

// Falling out of the field (StartFall of a ball): until balls fall under gravity into the pots, the
// ball leaves play at once: tagged "Ball", moved to the falling layer, taken off the field and removed
// half a second later, so whoever waits for the "Ball" tag to disappear is not held up.
void StartFall(hx::GameObject& ballObject);

// A launcher ball pushed out after a win (PushBallAFterWin): leaves play the same way.
void PushBallAFterWin(hx::GameObject& ballObject);

// A spider brought in or upgraded by a combo (CreateBug of the board builder): no spiders yet.
void CreateBug(hx::Vec3 position, int combo);

// The field moved after a sweep: the board builder's lift.
void MoveLevelDown();

// The arcade row drop (dropDown): every field ball one row down and a new top row. Arcade mode is
// never switched on by the scene yet; the drop only marks the field as moving.
void ArcadeRowDrop();

// The detached-ball search of one sweep candidate (checkNearestBall) and the fall of a detached
// group: nothing is detached yet, so the sweep finds no group.
bool sweepFindsDetachedGroups();

// The progress bar of the in-game display (UpdateDisplay): no bar yet.
void UpdateProgressBar(float fraction);

// The rescue check of a rounded level (CheckFreeChicken): not built yet.
void RescueCheck();

} // namespace PlaySeams
