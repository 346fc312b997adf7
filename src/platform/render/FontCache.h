#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <SDL_ttf.h>

#include "platform/render/DrawTypes.h"

namespace hx {

// The game's two faces (DejaVu Sans and DejaVu Sans Bold, found by FontLookup), opened once per pixel
// size and outline.
// Works without a renderer, so headless runs measure text exactly as the window does.
class FontCache {
public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    static int roundSize(float pixelSize); // the size actually used, 1..512
    // Null when the font file is missing (reported once on stderr).
    TTF_Font* font(bool bold, int pixelSize, int outline = 0);
    // The size of the text's box: widest line by line height times line count. Falls back to an
    // estimate when the fonts are missing.
    Vec2f measure(std::string_view text, float pixelSize, bool bold);

    static std::vector<std::string_view> splitLines(std::string_view text);
    static const char* fontPath(bool bold);

private:
    bool ready_ = false;
    std::uint32_t language_ = 0; // the language generation the open faces belong to
    std::map<std::tuple<bool, int, int>, TTF_Font*> fonts_;
};

} // namespace hx
