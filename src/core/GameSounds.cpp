/*
 * Ties clip names to the functions that make the clips, as one table handed to the engine's clip
 * library along with the names to warm up first.
 */
#include "core/GameSounds.h"

#include <string>

#include "core/sounds/MusicLoops.h"
#include "core/sounds/PraiseVoices.h"
#include "core/sounds/SoundEffects.h"
#include "platform/audio/ClipLibrary.h"

void InstallGameSounds() {
    // The initialiser of a local static runs on the first call only, and a concurrent first caller
    // waits for it; if it throws, the next call tries again.
    static const bool installed = [] {
        hx::ClipLibrary::Recipes m{
            {"click", sfx::click},
            {"swish0", sfx::swishOpen},
            {"swish1", sfx::swishClose},
            {"bug", sfx::bug},
            {"bugDissapier", sfx::bugDissapier},
            {"pops", sfx::pops},
            {"hit", sfx::hit},
            {"kreakWheel", sfx::kreakWheel},
            {"spark", sfx::spark},
            {"winSound", sfx::winSound},
            {"aplauds", sfx::aplauds},
            {"gameOver", sfx::gameOver},
            {"alert", sfx::alert},
            {"OutOfMoves", sfx::outOfMoves},
            {"black_hole", sfx::blackHole},
            {"coins", sfx::coins},
            {"perfect", sfx::perfect},
            {"praise_great", sfx::praiseGreat},
            {"praise_amazing", sfx::praiseAmazing},
            {"praise_perfect", sfx::praisePerfect},
            {"burst", [] { return sfx::burst(0); }},
            {"music_start", music::startLoop},
            {"music_map", music::mapLoop},
            {"music_game", music::gameLoop},
        };
        // Capturing i by value lets each recipe keep its own number once the loop is over:
        // "combo0" calls sfx::combo(0), "combo9" sfx::combo(9).
        for (int i = 0; i < 10; ++i) m.emplace("combo" + std::to_string(i), [i] { return sfx::combo(i); });
        // Numbers shift by one because plain "burst" already uses 0: "burst0" makes sfx::burst(1),
        // "burst2" sfx::burst(3).
        for (int i = 0; i < 3; ++i) m.emplace("burst" + std::to_string(i), [i] { return sfx::burst(i + 1); });
        hx::ClipLibrary::setRecipes(std::move(m));
        // The loops are the longest to make and the first heard: a window makes them before the effects.
        hx::ClipLibrary::setWarmUpFirst({"music_start", "music_map", "music_game"});
        return true;
    }();
    (void)installed;
}
