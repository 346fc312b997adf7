/*
 * Finds art by name in one directory, as an SVG or a PNG, and answers what size it has and what
 * colour it shows at a point. File lookups go through pathOf, while pixels come from
 * ArtRaster::load. The directory, the variant and two caches sit in one shared state, created on
 * first use. A new directory or variant empties both caches and raises the generation number, so a
 * caller that remembers the number can tell its own results are out of date.
 */
#include "platform/render/ArtLibrary.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include <SDL.h>

#include "platform/render/ArtRaster.h"
#include "platform/render/SvgCheck.h"

namespace hx {

namespace {

// Colour samples need no detail: a small raster is made in a fraction of the time of a large one.
constexpr int kSampleSize = 32;

struct Pixels {
    int w = 0, h = 0;
    std::vector<Uint8> rgba; // empty when the art is missing or broken
};

struct State {
    std::filesystem::path dir = std::filesystem::path(HEXPOP_DATA_DIR) / "art";
    int generation = 0;
    std::string variant;
    std::map<std::string, Pixels, std::less<>> samples;
    // An empty optional is a remembered failure, distinct from a name not looked up yet.
    std::map<std::string, std::optional<Vec2f>, std::less<>> native;
};

State& state() {
    static State s;
    return s;
}

// A leading '/' would make the path join drop the art directory, and ".." could climb out of it.
// Subfolders such as "ui/ball" pass; "a..b" is refused as well.
bool plainName(std::string_view name) {
    return !name.empty() && name.find("..") == std::string_view::npos && name.front() != '/';
}

// Takes off one extension at most: "a.png.svg" becomes "a.png", and a bare ".svg" stays whole. The
// result points into the caller's text.
std::string_view stripExtension(std::string_view name) {
    for (std::string_view ext : {".svg", ".png"})
        if (name.size() > ext.size() && name.substr(name.size() - ext.size()) == ext)
            return name.substr(0, name.size() - ext.size());
    return name;
}

// The reference holds until the directory or variant changes, since adding to a std::map moves no
// entries. Failures are cached as empty pixels, so broken art is not loaded again for each sample.
const Pixels& samplePixels(std::string_view name) {
    auto& cache = state().samples;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    Pixels px;
    std::string why;
    if (SDL_Surface* s = ArtRaster::load(name, kSampleSize, kSampleSize, &why)) {
        px.w = s->w;
        px.h = s->h;
        px.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
        SDL_LockSurface(s);
        // Rows are copied one by one because a surface's pitch can be wider than its w * 4 bytes
        // of pixels.
        for (int y = 0; y < s->h; ++y)
            std::copy_n(static_cast<const Uint8*>(s->pixels) + y * s->pitch, s->w * 4, px.rgba.begin() + y * s->w * 4);
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    } else {
        ArtRaster::reportOnce(name, why);
    }
    return cache.emplace(std::string(name), std::move(px)).first->second;
}

} // namespace

std::filesystem::path ArtLibrary::artDirectory() {
    return state().dir;
}

// Unlike setVariant, this clears the caches even when the value is unchanged.
void ArtLibrary::setArtDirectory(const std::filesystem::path& dir) {
    auto& s = state();
    s.dir = dir;
    s.samples.clear();
    s.native.clear();
    ++s.generation;
}

void ArtLibrary::setVariant(std::string variant) {
    auto& s = state();
    if (s.variant == variant) return;
    s.variant = std::move(variant);
    s.samples.clear();
    s.native.clear();
    ++s.generation;
}

const std::string& ArtLibrary::variant() {
    return state().variant;
}

int ArtLibrary::generation() {
    return state().generation;
}

// The extension asked for doesn't count. With variant "dark", "ball.png" tries ball_dark.svg,
// ball_dark.png, ball.svg, then ball.png. File system errors count as not found.
std::optional<std::filesystem::path> ArtLibrary::pathOf(std::string_view name) {
    name = stripExtension(name);
    if (!plainName(name)) return std::nullopt;
    std::error_code ec;
    if (!state().variant.empty())
        for (const char* ext : {".svg", ".png"}) {
            auto p = state().dir / (std::string(name) + "_" + state().variant + ext);
            if (std::filesystem::is_regular_file(p, ec)) return p;
        }
    for (const char* ext : {".svg", ".png"}) {
        auto p = state().dir / (std::string(name) + ext);
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

bool ArtLibrary::exists(std::string_view name) {
    return pathOf(name).has_value();
}

// Subfolders are not searched, and variant files appear under their full stem, such as
// "ball_dark". An unreadable directory gives an empty list.
std::vector<std::string> ArtLibrary::list() {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(state().dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const auto& p = it->path();
        if (it->is_regular_file(ec) && (p.extension() == ".svg" || p.extension() == ".png"))
            names.push_back(p.stem().string());
    }
    std::sort(names.begin(), names.end());
    // A name present as both SVG and PNG is listed once; unique only drops neighbours, hence the
    // sort first.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

namespace {
// The size an SVG file states on its <svg> element (or its view box), read by our own check without
// rasterizing the art (a large panel takes tens of milliseconds to draw just to learn its size).
// Empty for a PNG, and for a file the check refuses.
std::optional<Vec2f> statedSvgSize(std::string_view name) {
    const auto path = ArtLibrary::pathOf(name);
    if (!path || path->extension() != ".svg") return std::nullopt;
    SvgCheck::Facts facts;
    if (!SvgCheck::read(*path, &facts, nullptr) || facts.width <= 0 || facts.height <= 0) return std::nullopt;
    return Vec2f{facts.width, facts.height};
}
} // namespace

std::optional<Vec2f> ArtLibrary::nativeSize(std::string_view name) {
    auto& cache = state().native;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto size = statedSvgSize(name);
    // PNGs and SVGs without a usable stated size have to be loaded to be measured.
    if (!size) size = rasterizedSize(name);
    cache.emplace(std::string(name), size);
    return size;
}

std::optional<Vec2f> ArtLibrary::rasterizedSize(std::string_view name) {
    std::string why;
    SDL_Surface* s = ArtRaster::load(name, 0, 0, &why);
    if (!s) return std::nullopt;
    const Vec2f size{static_cast<float>(s->w), static_cast<float>(s->h)};
    SDL_FreeSurface(s);
    return size;
}

std::optional<Color> ArtLibrary::sample(std::string_view name, float u, float v) {
    const Pixels& px = samplePixels(name);
    // NaN or infinity must be turned away before the casts to int below, which are undefined for
    // them.
    if (px.rgba.empty() || !std::isfinite(u) || !std::isfinite(v)) return std::nullopt;
    // Texture coordinates count v up from the bottom; the raster's rows run top down.
    const int x = std::clamp(static_cast<int>(std::floor(u * px.w)), 0, px.w - 1);
    // With 32 rows, v = 1 gives row 0, and v = 0 gives 32, which the clamp brings back to the last
    // row, 31.
    const int y = std::clamp(static_cast<int>(std::floor((1.f - v) * px.h)), 0, px.h - 1);
    const Uint8* p = px.rgba.data() + (static_cast<size_t>(y) * px.w + x) * 4;
    return Color{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

} // namespace hx
