// The two ways to get an SdlBackend: a window, or an off-screen surface.
#include <algorithm>

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <fmt/core.h>

#include "platform/GameWindow.h"
#include "platform/render/NullBackend.h"
#include "platform/render/SdlBackend.h"

namespace hx {

namespace {

enum class GlKind { Unknown, Hardware, Software };

// What GL on the window's display would be, found without loading GL: Mesa draws on the CPU when
// told to (LIBGL_ALWAYS_SOFTWARE) or when the X server offers no direct rendering (no DRI2, DRI3
// or NVIDIA's GLX, as on a virtual X server). Loading a software GL only to drop it would leave its
// rasterizer threads and memory behind. The X library is the one SDL has already loaded.
GlKind glOnDisplay(SDL_Window* window) {
    if (const char* soft = SDL_getenv("LIBGL_ALWAYS_SOFTWARE"); soft && *soft && SDL_strcmp(soft, "0") != 0)
        return GlKind::Software;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return GlKind::Unknown;
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return GlKind::Unknown;
    using Query = int (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<Query>(dlsym(x11, "XQueryExtension"));
    GlKind kind = GlKind::Unknown;
    if (query) {
        int op = 0, event = 0, error = 0;
        kind = GlKind::Software;
        for (const char* ext : {"DRI3", "DRI2", "NV-GLX"})
            if (query(info.info.x11.display, ext, &op, &event, &error)) kind = GlKind::Hardware;
    }
    dlclose(x11);
    return kind;
#else
    (void)window;
    return GlKind::Unknown;
#endif
}

// Whether an accelerated renderer is in truth a GL rasterizer on the CPU (Mesa's llvmpipe or
// softpipe), for displays where that could not be told beforehand.
bool rasterizesInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if ((info.flags & SDL_RENDERER_SOFTWARE) || SDL_strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01; // GL_RENDERER
    const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"})
        if (SDL_strstr(name, soft)) return true;
    return false;
}

} // namespace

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
    // The renderer for the machine: GL where it is drawn by a GPU, else SDL's own software renderer,
    // which draws these frames at a fraction of the cost of a software GL. SDL_RENDER_DRIVER still
    // picks one by name.
    const char* named = SDL_getenv("SDL_RENDER_DRIVER");
    const bool chooseFreely = !named || !*named;
    SDL_Renderer* renderer = nullptr;
    if (!chooseFreely || glOnDisplay(window) != GlKind::Software)
        renderer = SDL_CreateRenderer(
            window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (renderer && chooseFreely && rasterizesInSoftware(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (!renderer) {
        // The software renderer draws on the window's surface; by default SDL would show that
        // surface through a GL texture, which brings the software GL back. The display's own
        // framebuffer (shared memory on X11) is the cheap way.
        if (chooseFreely) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer) {
        std::string why = fmt::format("cannot draw in the window: {}", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    GameWindow::attach(window);
    GameWindow::fitFrame(w, h); // a window manager's frame must fit the display too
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
