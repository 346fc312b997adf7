/*
 * Loads a named art file as an RGBA32 SDL surface, or returns null with a reason.
 * ArtLibrary::pathOf picks the file, SVG text and other images take separate routes through
 * SDL_image, and both end in the same check and pixel conversion. load prints nothing itself; a
 * caller can hand its reason to reportOnce and draw the placeholder instead.
 */
#include "platform/render/ArtRaster.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include <SDL_image.h>
#include <fmt/core.h>

#include "platform/render/ArtLibrary.h"

namespace hx {

namespace {

// The length test comes first, since the subtraction would wrap around for a string shorter than
// the tail.
bool endsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Takes ownership of s: it is returned unchanged when already RGBA32 and freed otherwise, even if
// the conversion fails and null comes back. Callers must go on with the result only.
SDL_Surface* toRgba(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return converted;
}

} // namespace

SDL_Surface* ArtRaster::load(std::string_view name, int w, int h, std::string* why) {
    auto path = ArtLibrary::pathOf(name);
    if (!path) {
        if (why && name.empty())
            *why = "no art name given";
        else if (why)
            *why = fmt::format("no file {}.svg or {}.png in {}", name, name, ArtLibrary::artDirectory().string());
        return nullptr;
    }
    const std::string file = path->string();
    SDL_Surface* s = nullptr;
    if (endsWith(file, ".svg")) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that could not be opened has its fail bit set without end-of-file, so it is
        // caught here.
        if (!in.good() && !in.eof()) {
            if (why) *why = fmt::format("cannot read {}", file);
            return nullptr;
        }
        // SDL_image's SVG reader leaks on text that is not SVG at all, so that is turned away here.
        if (text.find("<svg") == std::string::npos) {
            if (why) *why = fmt::format("{} is not an SVG file", file);
            return nullptr;
        }
        // Sized rasterizing keeps the art crisp at the size it is drawn.
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        // Negative sizes become 0, meaning the art's own size. rw reads straight from text without
        // a copy, so text must outlive this call; the loader leaves rw open, hence the close that
        // follows.
        s = rw ? IMG_LoadSizedSVG_RW(rw, std::max(w, 0), std::max(h, 0)) : nullptr;
        if (rw) SDL_RWclose(rw);
    } else {
        s = IMG_Load(file.c_str());
    }
    if (!s || s->w <= 0 || s->h <= 0) {
        // The message is built before the surface is freed because it depends on whether there was
        // one: an empty image sets no SDL_image error to quote.
        if (why) *why = fmt::format("cannot read {}: {}", file, s ? "empty image" : IMG_GetError());
        if (s) SDL_FreeSurface(s);
        return nullptr;
    }
    s = toRgba(s);
    if (!s && why) *why = fmt::format("cannot convert {}: {}", file, SDL_GetError());
    return s;
}

// Sizes are forced into 1..4096, so zero or negative requests still give a surface. Null comes
// back only when SDL cannot create one; the caller frees the result.
SDL_Surface* ArtRaster::placeholder(int w, int h) {
    w = std::clamp(w, 1, 4096);
    h = std::clamp(h, 1, 4096);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    const Uint32 magenta = SDL_MapRGBA(s->format, 230, 40, 200, 255);
    const Uint32 dark = SDL_MapRGBA(s->format, 60, 10, 60, 255);
    // Plain magenta in a dark frame: reads as "art missing" at a glance.
    const int frame = std::max(1, std::min(w, h) / 12);
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
        // The pitch counts bytes, so the row offset is added to a byte pointer before the cast to
        // 32-bit pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            // On a 120 x 60 surface the frame is 60 / 12 = 5 wide: columns 0..4 and 115..119 are
            // dark, as are rows 0..4 and 55..59.
            const bool border = x < frame || y < frame || x >= w - frame || y >= h - frame;
            row[x] = border ? dark : magenta;
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

// Remembers names for the life of the process, without the reason: a second, different failure of
// the same name is not printed.
void ArtRaster::reportOnce(std::string_view name, const std::string& why) {
    static std::set<std::string, std::less<>> reported;
    if (reported.find(name) != reported.end()) return;
    reported.emplace(name);
    fmt::print(stderr, "art {}: {}\n", name, why);
}

} // namespace hx
