// Makes the desktop icon's PNG sizes from its SVG with the game's own rasterizer, at build time:
//   hexpop_rasterize_icon <icon.svg> <out-folder> <size>...
// writes <out-folder>/<size>x<size>/apps/<name>.png for each size (the hicolor theme's layout).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/render/ArtLibrary.h"
#include "platform/render/ArtRaster.h"

// Sizes are handled in the order given and the first failure ends the run, so PNGs already written
// stay behind. Exit code 2 means bad arguments, 1 a failed load or save.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <icon.svg> <out-folder> <size>...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path svg = argv[1];
    const std::filesystem::path out = argv[2];
    const std::string name = svg.stem().string();
    // load() below gets a bare name, so the folder must be set first: art/foo.svg becomes folder
    // art and name foo.
    hx::ArtLibrary::setArtDirectory(svg.parent_path());
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // atoi yields 0 for text that is not a number, so such arguments are refused here too.
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "icon size %s is not between 8 and 1024\n", argv[i]);
            return 2;
        }
        std::string why;
        SDL_Surface* s = hx::ArtRaster::load(name, size, size, &why);
        if (!s) {
            std::fprintf(stderr, "cannot rasterize %s: %s\n", svg.c_str(), why.c_str());
            return 1;
        }
        const auto dir = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const auto file = dir / (name + ".png");
        // A surface of another size is not saved. A folder that could not be created shows up here
        // as a failed save.
        const bool ok = s->w == size && s->h == size && IMG_SavePNG(s, file.c_str()) == 0;
        if (!ok) std::fprintf(stderr, "cannot write %s (%dx%d): %s\n", file.c_str(), s->w, s->h, SDL_GetError());
        SDL_FreeSurface(s);
        if (!ok) return 1;
    }
    return 0;
}
