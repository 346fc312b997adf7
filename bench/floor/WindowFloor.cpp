// The least a window can do for a frame, to measure the game's window against.
//
//   hexpop_window_floor MODE [--width W] [--height H] [--pixels N] [--hz R]
//
// MODE:
//   present  present every frame, nothing drawn
//   copy     copy N pixels (a block near the window's middle) from a texture, then present
//   whole    copy the whole window from a texture, then present
//
// It draws the way the game does in a window on a virtual X server: SDL's software renderer on the
// window's own surface shown through the display's framebuffer, an ARGB texture copied onto it, a present per frame at
// R Hz (default 60), sleeping on the event queue between frames. It runs until it is closed or sent SIGTERM.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

enum class Mode { Present, Copy, Whole };

int usage() {
    std::fprintf(stderr, "usage: hexpop_window_floor present|copy|whole [--width W] [--height H] "
                         "[--pixels N] [--hz R]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    Mode mode;
    if (!std::strcmp(argv[1], "present"))
        mode = Mode::Present;
    else if (!std::strcmp(argv[1], "copy"))
        mode = Mode::Copy;
    else if (!std::strcmp(argv[1], "whole"))
        mode = Mode::Whole;
    else
        return usage();
    int width = 480, height = 640;
    long pixels = 34700;
    double hz = 60;
    for (int i = 2; i + 1 < argc; i += 2) {
        const char* value = argv[i + 1];
        if (!std::strcmp(argv[i], "--width"))
            width = std::atoi(value);
        else if (!std::strcmp(argv[i], "--height"))
            height = std::atoi(value);
        else if (!std::strcmp(argv[i], "--pixels"))
            pixels = std::atol(value);
        else if (!std::strcmp(argv[i], "--hz"))
            hz = std::atof(value);
        else
            return usage();
    }
    if ((argc - 2) % 2 != 0 || width < 16 || height < 16 || pixels < 0 || hz < 1 || hz > 1000) return usage();
    pixels = std::min<long>(pixels, long(width) * height);

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "hexpop_window_floor: %s\n", SDL_GetError());
        return 1;
    }
    // The surface shown through the display's own framebuffer (shared memory on X11), not a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height)
                 : nullptr;
    if (!texture) {
        std::fprintf(stderr, "hexpop_window_floor: %s\n", SDL_GetError());
        return 1;
    }
    // A picture with something in every pixel, so no copy can be skipped as blank.
    std::vector<Uint32> picture(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture[size_t(y) * width + x] =
                0xff000000u | Uint32((x * 7) & 255) << 16 | Uint32((y * 5) & 255) << 8 | Uint32((x + y) & 255);
    // Copied as the game copies its frame: every pixel as it is, unscaled, no blending.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SDL_UpdateTexture(texture, nullptr, picture.data(), width * 4);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);

    // The copied block: as square as the window allows, centred.
    SDL_Rect block{0, 0, width, height};
    if (mode == Mode::Copy) {
        int side = int(std::lround(std::sqrt(double(pixels))));
        block.w = std::clamp(side, 1, width);
        block.h = int(std::clamp<long>((pixels + block.w - 1) / block.w, 1, height));
        block.x = (width - block.w) / 2;
        block.y = (height - block.h) / 2;
    }

    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 period = Uint64(double(freq) / hz);
    Uint64 next = SDL_GetPerformanceCounter() + period;
    for (bool running = true; running;) {
        if (mode != Mode::Present) {
            SDL_RenderCopy(renderer, texture, &block, &block);
        }
        SDL_RenderPresent(renderer);
        for (;;) {
            const Uint64 now = SDL_GetPerformanceCounter();
            if (now >= next) break;
            SDL_Event e;
            const int ms = std::max(1, int((next - now) * 1000 / freq));
            if (SDL_WaitEventTimeout(&e, ms) && e.type == SDL_QUIT) running = false;
            if (!running) break;
        }
        next += period;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now > next + period) next = now + period; // fell behind: no catching up in a burst
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
