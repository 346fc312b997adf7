#include "platform/audio/ClipLibrary.h"

#include <algorithm>

namespace hx {

namespace {

struct Book {
    ClipLibrary::Recipes recipes;
    std::vector<std::string> names;
    std::vector<std::string> first;
};

Book& book() {
    // Never destroyed, like the library: a mixer's loader may still be making a clip at exit.
    static Book* b = new Book;
    return *b;
}

const ClipLibrary::Recipes& makers() {
    return book().recipes;
}

} // namespace

void ClipLibrary::setRecipes(Recipes recipes) {
    Book& b = book();
    b.recipes = std::move(recipes);
    b.names.clear();
    for (const auto& [name, recipe] : b.recipes) b.names.push_back(name);
}

void ClipLibrary::setWarmUpFirst(std::vector<std::string> names) {
    book().first = std::move(names);
}

std::vector<std::string> ClipLibrary::warmUpOrder() {
    const Book& b = book();
    auto isFirst = [&](const std::string& name) {
        return std::find(b.first.begin(), b.first.end(), name) != b.first.end();
    };
    std::vector<std::string> order;
    for (const bool first : {true, false})
        for (const std::string& name : b.names)
            if (isFirst(name) == first) order.push_back(name);
    return order;
}

ClipLibrary& ClipLibrary::instance() {
    // Never destroyed: a mixer may still be reading the samples while the program exits.
    static ClipLibrary* library = new ClipLibrary;
    return *library;
}

const std::vector<std::string>& ClipLibrary::names() {
    return book().names;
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
