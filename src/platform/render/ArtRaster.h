#pragma once
#include <string>
#include <string_view>

#include <SDL.h>

namespace hx {

// Turns art files into SDL surfaces (engine-internal: the only place that reads art files).
class ArtRaster {
public:
    // The art rasterized to fit w x h (SVG keeps its aspect ratio, so one side may come out shorter;
    // PNG comes at its own size). w or h <= 0 means the art's own size. Null plus a reason on failure.
    // The surface is RGBA32 and belongs to the caller.
    static SDL_Surface* load(std::string_view name, int w, int h, std::string* why);
    // A magenta and dark checked square that is plainly not real art.
    static SDL_Surface* placeholder(int w, int h);
    // Prints "art <name>: <why>" to stderr the first time a name fails, and then stays quiet.
    static void reportOnce(std::string_view name, const std::string& why);
};

} // namespace hx
