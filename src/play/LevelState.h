#pragma once

// The one list of the statics a level scene uses. Statics outlive their scene, so every value the
// level keeps in one is put back here; a static added to the level belongs in this list.
//
// The scene components that other code reaches through an `Instance` static are not listed: each
// clears its own when its object goes (and only if it is still the current one), so no handle
// outlives its scene.
namespace LevelState {

// The values that belong to the level being played: the level's data, the score and its multiplier,
// the colours in play, the touch lock, where the last shot came to rest, the launcher slots' hold and
// the aim line's stops, the random stream of the flying bonuses (seeded anew). The level controller calls it when its
// scene is created, before any part of the scene starts, so a level never begins from what the one before it left.
void ResetForNewLevel();

// Back to the state of a fresh process: the values above and the process-wide state a level reads
// (lives, gems and the life timer, the input, the level texts put in place of files, the hooks of
// the player's state). For the tools and tests that run several games in one process; call it only
// while no engine runs.
void ResetProcess();

} // namespace LevelState
