#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hx {

// Every clip of the game, made by code the first time it is asked for and kept for the rest of
// the run. Clips never move once built, so a mixer may play straight from their samples.
//
// What the clips are is the game's: it hands its recipes over once, before any sound plays.
class ClipLibrary {
public:
    using Recipe = std::function<AudioClip()>;
    using Recipes = std::map<std::string, Recipe, std::less<>>;
    // Replaces the recipes (clips already built from an earlier recipe stay as they are).
    static void setRecipes(Recipes recipes);
    // The clips a sound device should make first when it warms up (the long ones the player hears
    // at once, such as music); they lead warmUpOrder(), the rest follow.
    static void setWarmUpFirst(std::vector<std::string> names);
    // Every clip it can make, those to make first leading; each part in name order.
    static std::vector<std::string> warmUpOrder();

    static ClipLibrary& instance(); // the one the game plays from
    ClipLibrary() = default;        // an empty one of its own (tests, tools)

    const AudioClip* find(std::string_view name);   // nullptr for an unknown name; any thread
    static const std::vector<std::string>& names(); // every clip it can make
    static bool knows(std::string_view name);
    // A fresh copy of the named clip, bypassing the cache (nullopt for an unknown name).
    static std::optional<AudioClip> make(std::string_view name);

private:
    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> built_;
};

} // namespace hx
