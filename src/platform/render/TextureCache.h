#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/render/DrawTypes.h"

namespace hx {

// Art textures of one renderer, keyed by name and size bucket. Looking up a texture that is already
// there costs one hash lookup and no allocation.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer), epoch_(nextEpoch()) {}
    ~TextureCache() { clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    TextureId get(std::string_view name, int pixelW, int pixelH);
    SDL_Texture* texture(TextureId id) const;
    void clear();
    size_t size() const { return textures_.size(); }
    // Counts the clears: texture ids handed out before a clear may name other art after it.
    int clears() const { return clears_; }
    // Unique to this cache between two clears (never 0), so an id kept with it is known to be this
    // cache's, still naming the same art; 0 once the art has changed and the next get will clear.
    std::uint64_t epoch() const;

    // Sizes are rounded up to steps of 8 px, or an eighth of the next power of two for large sizes,
    // so a sprite that grows smoothly makes only a handful of rasters.
    static int bucket(int pixels);

private:
    struct Sized {
        int w, h;
        TextureId id;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    TextureId create(std::string_view name, int w, int h, bool sized);
    static std::uint64_t nextEpoch();

    SDL_Renderer* renderer_;
    int generation_ = -1;
    int clears_ = 0;
    std::uint64_t epoch_;
    std::unordered_map<std::string, std::vector<Sized>, NameHash, std::equal_to<>> byName_;
    std::vector<SDL_Texture*> textures_;
};

} // namespace hx
