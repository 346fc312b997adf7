#pragma once
#include <optional>
#include <string_view>

#include "platform/WindowPlacement.h"

union SDL_Event;
struct SDL_Window;

namespace hx {

class Engine;

// The game's one window as the player sees it: where it opens, fullscreen, what it remembers in the
// preference store, and what the game does when it loses the player's attention (focus lost or
// minimised: the application pause, which also holds the sound, until it comes back).
class GameWindow {
public:
    // Store keys (the game's table of keys names them too).
    static constexpr std::string_view kKeyX = "WindowX";
    static constexpr std::string_view kKeyY = "WindowY";
    static constexpr std::string_view kKeyW = "WindowWidth";
    static constexpr std::string_view kKeyH = "WindowHeight";
    static constexpr std::string_view kKeyFullscreen = "Fullscreen"; // 1 = fullscreen, 0 = a window

    // Whether the window opens at the size asked of the window backend (fitted to the display), as when
    // the size came from the command line; the game's own run turns it off when no size was given, so the
    // remembered window or the largest 9:16 is used.
    static void setUseAskedSize(bool given) { sizeGiven() = given; }

    // The rectangle of the first window in a display's usable area: the asked size when it is to be used
    // (shrunk to fit, centred), else the remembered window when it still fits, else the largest 9:16.
    static WindowRect choose(const WindowRect& usable, int askedW, int askedH);
    // The same with the remembered window given (nullopt: none remembered).
    static WindowRect choose(const WindowRect& usable, int askedW, int askedH, const std::optional<WindowRect>& stored);

    // The frame a window manager draws round the window (title bar, edges), in pixels on each side.
    struct Borders {
        int top = 0, left = 0, bottom = 0, right = 0;
    };
    // The part of a usable area a window's inside may take when its frame must fit in the area too.
    static WindowRect insideBorders(const WindowRect& usable, const Borders& b);

    // The real window (by the window backend): placement, fullscreen as remembered.
    static WindowRect placementFor(int askedW, int askedH); // queries the display (SDL video must be up)
    // The window manager frames a new window a moment after it is shown. Once that frame is known
    // (`settle`, called with every batch of events, for the first seconds), the window is shrunk and
    // moved so the frame fits the usable area as well: the placement above only knows the inside.
    // Without a window manager there is no frame and nothing changes.
    static void fitFrame(int askedW, int askedH);
    static void settle();
    static void attach(SDL_Window* window);
    static bool open();

    static bool fullscreen();
    static void setFullscreen(bool on); // also remembers it; without a window only remembers
    static void toggleFullscreen() { setFullscreen(!fullscreen()); }

    // Window events: remembers moves and sizes, pauses on focus loss and minimise, F11. Returns true
    // when the event was the window's own business.
    static bool handle(const SDL_Event& e, Engine& engine);
    // The application pause with the sound held too.
    static void pause(Engine& engine, bool paused);

private:
    static bool& sizeGiven();
};

} // namespace hx
