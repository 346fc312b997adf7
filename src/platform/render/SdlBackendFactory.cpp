// The two ways to get an SdlBackend: a window, or an off-screen surface.
#include <algorithm>

#include <fmt/core.h>

#include "platform/GameWindow.h"
#include "platform/render/NullBackend.h"
#include "platform/render/SdlBackend.h"

namespace hx {

std::unique_ptr<RenderBackend> createWindowBackend(const std::string& title, int w, int h, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<RenderBackend> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(fmt::format("no display: {}", SDL_GetError()));
    // Without a display SDL falls back to drivers that draw nowhere; a window there is no window at all.
    // Asking for such a driver on purpose (SDL_VIDEODRIVER) is still allowed, for tests.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no display was found");
    }
    w = std::clamp(w, 64, 8192);
    h = std::clamp(h, 64, 8192);
    const WindowRect place = GameWindow::placementFor(w, h); // fits the display's usable area
    SDL_Window* window = SDL_CreateWindow(title.c_str(), place.x, place.y, place.w, place.h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::string why = fmt::format("cannot open a window: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    SDL_SetWindowMinimumSize(window, WindowPlacement::kMinW, WindowPlacement::kMinH);
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        std::string why = fmt::format("cannot draw in the window: {}", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    GameWindow::attach(window);
    return std::make_unique<SdlBackend>(window, renderer, nullptr, true);
}

std::unique_ptr<RenderBackend> createSoftwareBackend(int w, int h) {
    w = std::clamp(w, 1, 8192);
    h = std::clamp(h, 1, 8192);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        fmt::print(stderr, "render: no software renderer ({}); drawing nothing\n", SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return createNullBackend(w, h);
    }
    return std::make_unique<SdlBackend>(nullptr, renderer, surface, false);
}

} // namespace hx
