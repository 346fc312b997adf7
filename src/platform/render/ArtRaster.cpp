/*
 * Finds an art file by name, examines it before an image decoder sees it, and returns an RGBA32
 * surface. An SVG is read through SvgCheck and rasterized from that text with each side capped at
 * kMaxRasterSide; a PNG has its byte count and header dimensions tested, then is decoded from
 * disk. Both paths meet at one test for empty images and one pixel format conversion. A failure
 * gives null and a reason that suits reportOnce, and placeholder makes a picture to show instead.
 */
#include "platform/render/ArtRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include <SDL_image.h>
#include <fmt/core.h>

#include "platform/render/ArtLibrary.h"
#include "platform/render/SvgCheck.h"

namespace hx {

namespace {

// The length test must come first: for a string shorter than the tail, s.size() - tail.size()
// would wrap round to a huge offset.
bool endsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Takes over `s`: the result is either that surface or a converted one with the old one freed, so
// use just the returned pointer afterwards. Null gives null, and a failed conversion frees the
// input too.
SDL_Surface* toRgba(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return converted;
}

// 16 * 1,048,576 = 16,777,216 bytes; a file of exactly this size still passes.
constexpr std::uintmax_t kMaxPngBytes = 16u << 20;

// The width and height in a PNG file's header, when the file is a PNG within the bounds.
std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& file, std::string* why) {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    if (ec || bytes > kMaxPngBytes) {
        *why = fmt::format("{} is not drawn: {}", file.string(),
                           ec ? ec.message() : fmt::format("it is larger than {} bytes", kMaxPngBytes));
        return std::nullopt;
    }
    // Enough for the 8-byte signature, the first chunk's length, its type at 12, the width at 16
    // and the height at 20. A shorter or unopened file yields fewer bytes and fails the gcount
    // test.
    unsigned char head[24] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const unsigned char magic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (in.gcount() != sizeof head || !std::equal(magic, magic + 8, head) ||
        std::string_view(reinterpret_cast<char*>(head + 12), 4) != "IHDR") {
        *why = fmt::format("{} is not drawn: it is not a PNG file", file.string());
        return std::nullopt;
    }
    // PNG numbers are big-endian: bytes 00 00 02 80 give 2 * 256 + 128 = 640. Each byte is widened
    // to unsigned before its shift, so a high first byte can't reach a sign bit.
    auto be32 = [&](int at) {
        return (std::uint32_t(head[at]) << 24) | (std::uint32_t(head[at + 1]) << 16) |
               (std::uint32_t(head[at + 2]) << 8) | std::uint32_t(head[at + 3]);
    };
    const std::uint32_t w = be32(16), h = be32(20);
    // Compared as unsigned, so a value too big for int is refused before the casts below.
    if (w < 1 || h < 1 || w > std::uint32_t(SvgCheck::kMaxRasterSide) || h > std::uint32_t(SvgCheck::kMaxRasterSide)) {
        *why = fmt::format("{} is not drawn: it is {}x{} pixels, more than {} a side", file.string(), w, h,
                           SvgCheck::kMaxRasterSide);
        return std::nullopt;
    }
    return std::pair<int, int>{int(w), int(h)};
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
        // Our own check first: the rasterizer trusts what it reads (see SvgCheck).
        SvgCheck::Facts facts;
        const auto text = SvgCheck::read(*path, &facts, why);
        if (!text) return nullptr;
        // The art is rasterized at the size it is drawn, never larger than the largest the game draws;
        // asked for its own size, it comes at the size it states (or its view box's), fitted likewise.
        if (w <= 0 || h <= 0) {
            // One missing side is enough to drop both requested ones. A stated side of zero or
            // less counts as 512, so 300x0 becomes 300x512.
            const float sw = facts.width > 0 ? facts.width : 512, sh = facts.height > 0 ? facts.height : 512;
            // One factor for both sides keeps the proportions, and it never enlarges: art twice as
            // wide as the cap gets 0.5. The max with 1 below keeps a very thin side from rounding
            // to zero.
            const float fit = std::min(1.f, float(SvgCheck::kMaxRasterSide) / std::max(sw, sh));
            w = std::max(1, int(std::lround(sw * fit)));
            h = std::max(1, int(std::lround(sh * fit)));
        }
        w = std::min(w, SvgCheck::kMaxRasterSide);
        h = std::min(h, SvgCheck::kMaxRasterSide);
        // The stream reads straight from `text` without copying it, so `text` has to outlive the
        // load. The SVG loader leaves the stream open, hence the close here.
        SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
        s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
        if (rw) SDL_RWclose(rw);
    } else {
        // A PNG says its size in its header: a picture larger than the game ever draws is not decoded.
        std::string reason;
        // pngSize writes its reason without testing the pointer, so it gets a local string; `why`
        // may be null.
        const auto head = pngSize(*path, &reason);
        if (!head) {
            if (why) *why = reason;
            return nullptr;
        }
        s = IMG_Load(file.c_str());
    }
    if (!s || s->w <= 0 || s->h <= 0) {
        if (why) *why = fmt::format("cannot read {}: {}", file, s ? "empty image" : IMG_GetError());
        if (s) SDL_FreeSurface(s);
        return nullptr;
    }
    s = toRgba(s);
    if (!s && why) *why = fmt::format("cannot convert {}: {}", file, SDL_GetError());
    return s;
}

// Sides below 1 become 1, which keeps the surface drawable. The frame is a twelfth of the shorter
// side, rounded down but at least one pixel: 128x64 gets 5, 8x8 gets 1.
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
        // Rows are stepped by pitch, in bytes, because a surface row may be padded beyond w * 4.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const bool border = x < frame || y < frame || x >= w - frame || y >= h - frame;
            row[x] = border ? dark : magenta;
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

void ArtRaster::reportOnce(std::string_view name, const std::string& why) {
    // Lives as long as the process and is keyed by name alone, so a second, different reason for
    // the same name is not printed. std::less<> lets find take the string_view without building a
    // string.
    static std::set<std::string, std::less<>> reported;
    if (reported.find(name) != reported.end()) return;
    reported.emplace(name);
    fmt::print(stderr, "art {}: {}\n", name, why);
}

} // namespace hx
