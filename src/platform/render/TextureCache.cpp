/*
 * Makes and keeps the art textures of a renderer. get picks a size bucket, searches the sizes held
 * under the name and calls create on a miss. An id is an index into textures_, so ids start again
 * from 0 after clear; the clear count and the epoch let holders of old ids notice.
 */
#include "platform/render/TextureCache.h"

#include <algorithm>
#include <atomic>
#include <bit>

#include <fmt/core.h>

#include "platform/render/ArtLibrary.h"
#include "platform/render/ArtRaster.h"

namespace hx {

int TextureCache::bucket(int pixels) {
    // 100 has 128 as its next power of two, so the step is 16 and the result 112; 10 takes the
    // minimum step of 8 and gives 16. Zero and negative sizes give 8.
    const int px = std::clamp(pixels, 1, 4096);
    const int step = std::max(8, static_cast<int>(std::bit_ceil(static_cast<unsigned>(px))) / 8);
    return (px + step - 1) / step * step;
}

std::uint64_t TextureCache::nextEpoch() {
    // Shared by all caches, so no two get the same epoch. Counting before returning makes the
    // first value 1 and leaves 0 free.
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

std::uint64_t TextureCache::epoch() const {
    return generation_ == ArtLibrary::generation() ? epoch_ : 0;
}

TextureId TextureCache::get(std::string_view name, int pixelW, int pixelH) {
    if (name.empty()) return -1;
    if (generation_ != ArtLibrary::generation()) {
        clear();
        generation_ = ArtLibrary::generation();
    }
    auto it = byName_.find(name);
    if (it == byName_.end()) it = byName_.emplace(std::string(name), std::vector<Sized>{}).first;
    // PNG art comes at its own size, so one texture serves every size; SVG is rasterized per bucket.
    const bool sized = it->second.empty() || it->second.front().w != 0;
    // bucket never returns less than 8, so a stored width of 0 can only mark a PNG.
    const int w = sized ? bucket(pixelW) : 0, h = sized ? bucket(pixelH) : 0;
    for (const Sized& s : it->second)
        if (s.w == w && s.h == h) return s.id;
    return create(name, w, h, sized);
}

TextureId TextureCache::create(std::string_view name, int w, int h, bool sized) {
    std::string why;
    SDL_Surface* surface = ArtRaster::load(name, w, h, &why);
    if (!surface) {
        ArtRaster::reportOnce(name, why);
        // The placeholder is stored like real art, so a failed load is not tried again at that
        // size until a clear.
        surface = ArtRaster::placeholder(w, h);
    }
    const auto path = ArtLibrary::pathOf(name);
    const bool png = surface && path && path->extension() == ".png";
    SDL_Texture* tex = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (!tex) {
        ArtRaster::reportOnce(name, fmt::format("cannot make a texture: {}", SDL_GetError()));
        return -1;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    const TextureId id = static_cast<TextureId>(textures_.size());
    textures_.push_back(tex);
    // get has already added the name, so find cannot miss here; a call without that entry would
    // dereference end().
    auto& list = byName_.find(name)->second;
    if (png && sized && list.empty())
        list.push_back({0, 0, id}); // a PNG is the same at every size
    else
        list.push_back({w, h, id});
    return id;
}

SDL_Texture* TextureCache::texture(TextureId id) const {
    return id >= 0 && id < static_cast<TextureId>(textures_.size()) ? textures_[id] : nullptr;
}

void TextureCache::clear() {
    for (SDL_Texture* t : textures_)
        if (t) SDL_DestroyTexture(t);
    textures_.clear();
    byName_.clear();
    ++clears_;
    epoch_ = nextEpoch();
}

} // namespace hx
