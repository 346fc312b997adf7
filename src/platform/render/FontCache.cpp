/*
 * Opens fonts through SDL_ttf on first request, keeps them by face, pixel size and outline, and
 * measures text with them. A change of language generation empties the store on the next font
 * call, so a returned font belongs to the cache and should not be held across calls. measure
 * rounds the size, splits the lines and estimates when no font can be had.
 */
#include "platform/render/FontCache.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "platform/Translate.h"
#include "platform/render/FontLookup.h"

namespace hx {

FontCache::FontCache() {
    ready_ = TTF_Init() == 0; // counted by SDL_ttf, so each cache can init and quit on its own
    if (!ready_) fmt::print(stderr, "fonts: cannot start SDL_ttf: {}\n", TTF_GetError());
}

// Fonts are closed before TTF_Quit because closing one needs the library running. Null entries are
// failed opens.
FontCache::~FontCache() {
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ready_) TTF_Quit();
}

// The static strings keep the returned pointer alive, but the next call for the same face
// reassigns its string.
const char* FontCache::fontPath(bool bold) {
    // A language DejaVu does not cover brings its own face.
    static std::string own[2];
    own[bold] = i18n::fontFor(bold);
    if (!own[bold].empty()) return own[bold].c_str();
    return FontLookup::path(bold).c_str();
}

// NaN and infinity have no usable rounding and become 24; 12.5 gives 13, and 0.2 rounds to 0 and
// is raised to 1.
int FontCache::roundSize(float pixelSize) {
    if (!std::isfinite(pixelSize)) return 24;
    return std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 512);
}

TTF_Font* FontCache::font(bool bold, int pixelSize, int outline) {
    if (!ready_) return nullptr;
    if (language_ != i18n::generation()) { // the faces may have changed with the language
        for (auto& [k, f] : fonts_)
            if (f) TTF_CloseFont(f);
        fonts_.clear();
        language_ = i18n::generation();
    }
    const auto key = std::make_tuple(bold, pixelSize, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontPath(bold), pixelSize);
    if (!f) {
        static bool told[2] = {false, false};
        if (!told[bold]) fmt::print(stderr, "fonts: cannot open {}: {}\n", fontPath(bold), TTF_GetError());
        told[bold] = true;
    } else {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (outline > 0) TTF_SetFontOutline(f, outline);
    }
    // A failed open is stored as null too, so it isn't retried until the language changes.
    fonts_.emplace(key, f);
    return f;
}

// The views point into `text`. There is always at least one line: "" gives one empty line, "a\n"
// gives "a" and an empty one.
std::vector<std::string_view> FontCache::splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

Vec2f FontCache::measure(std::string_view text, float pixelSize, bool bold) {
    const int size = roundSize(pixelSize);
    const auto lines = splitLines(text);
    TTF_Font* f = font(bold, size);
    if (!f) {
        size_t widest = 0;
        for (auto l : lines) widest = std::max(widest, l.size());
        // At size 24, "abc\nde" is estimated as 0.6 * 24 * 3 = 43.2 by 1.2 * 24 * 2 = 57.6; width
        // counts bytes.
        return {0.6f * size * static_cast<float>(widest), 1.2f * size * static_cast<float>(lines.size())};
    }
    int widest = 0;
    for (auto l : lines) {
        int w = 0, h = 0;
        if (!l.empty() && TTF_SizeUTF8(f, std::string(l).c_str(), &w, &h) == 0) widest = std::max(widest, w);
    }
    const int height = TTF_FontHeight(f) + TTF_FontLineSkip(f) * static_cast<int>(lines.size() - 1);
    return {static_cast<float>(widest), static_cast<float>(height)};
}

} // namespace hx
