/*
 * Maps clip names to the functions that synthesize them and caches the results. names, knows and
 * make work from one constant table and take no lock, while find adds a cache per library, guarded
 * by mutex_, and calls make on a miss. Pointers from find stay valid as long as their library
 * does, because each clip sits in its own heap block and nothing here removes one.
 */
#include "platform/audio/ClipLibrary.h"

#include <functional>

#include "platform/audio/MusicLoops.h"
#include "platform/audio/PraiseVoices.h"
#include "platform/audio/SoundEffects.h"

namespace hx {

namespace {

using Maker = std::function<AudioClip()>;

// Built on the first call. Initialization of a local static is thread-safe and the map is const
// afterwards, so several threads can search it together. std::less<> lets find take a string_view
// without building a string.
const std::map<std::string, Maker, std::less<>>& makers() {
    static const auto table = [] {
        std::map<std::string, Maker, std::less<>> m{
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
        // i is captured by value because the makers run long after the loop has ended.
        for (int i = 0; i < 10; ++i) m.emplace("combo" + std::to_string(i), [i] { return sfx::combo(i); });
        // Shifted by one because variant 0 is the plain "burst": "burst0" calls burst(1) and
        // "burst2" calls burst(3). burst() applies the reverse shift when it names its clip.
        for (int i = 0; i < 3; ++i) m.emplace("burst" + std::to_string(i), [i] { return sfx::burst(i + 1); });
        return m;
    }();
    return table;
}

} // namespace

ClipLibrary& ClipLibrary::instance() {
    // Never destroyed: a mixer may still be reading the samples while the program exits.
    static ClipLibrary* library = new ClipLibrary;
    return *library;
}

const std::vector<std::string>& ClipLibrary::names() {
    static const auto list = [] {
        std::vector<std::string> v;
        for (const auto& [name, maker] : makers()) v.push_back(name);
        return v;
    }();
    return list;
}

bool ClipLibrary::knows(std::string_view name) {
    return makers().find(name) != makers().end();
}

std::optional<AudioClip> ClipLibrary::make(std::string_view name) {
    const auto it = makers().find(name);
    if (it == makers().end()) return std::nullopt;
    AudioClip clip = it->second();
    // The table key replaces whatever name the maker set, so a clip's name always leads back to
    // its own entry.
    clip.name = it->first;
    return clip;
}

const AudioClip* ClipLibrary::find(std::string_view name) {
    {
        std::lock_guard lock(mutex_);
        if (const auto it = built_.find(name); it != built_.end()) return it->second.get();
    }
    // Built outside the lock: a long loop being made in the background must not hold up a short
    // effect the game wants now. Two threads may make the same clip; the first one kept is the one.
    auto clip = make(name);
    if (!clip) return nullptr;
    std::lock_guard lock(mutex_);
    // The slot is empty only for the first thread to get here. A later one drops its own clip and
    // returns the pointer already stored, so both callers share one clip.
    auto& slot = built_[std::string(name)];
    if (!slot) slot = std::make_unique<AudioClip>(std::move(*clip));
    return slot.get();
}

} // namespace hx
