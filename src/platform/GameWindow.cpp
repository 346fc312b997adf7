/*
 * Keeps the one game window placed, remembers its rectangle between runs and pauses the game while
 * the player is away. The window is held by id in file-level state, which the event handler, the
 * fullscreen switch and the frame fit share. Moves and resizes flow from events into the
 * preference store, and placement reads them back from there. A window has to be attached before
 * its frame fit is asked for, because a fit without a current window is dropped at once.
 */
#include "platform/GameWindow.h"

#include <algorithm>

#include <SDL.h>

#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Screenshot.h"
#include "platform/audio/Mixer.h"
#include "platform/sound/AudioSystem.h"

namespace hx {

bool windowUnmanaged(SDL_Window* window); // GameWindowX11.cpp

namespace {

// Zero means no window. An id is kept instead of a pointer, so a window destroyed elsewhere is
// looked up as null.
Uint32 windowId = 0;
bool focusLost = false, minimised = false;
// The frame fit still to come: the size asked for, the window remembered from the last run (taken
// before this run's first moves overwrite it) and until when to wait for the window manager's frame.
struct PendingFit {
    int askedW = 0, askedH = 0;
    std::optional<WindowRect> stored;
    // In SDL ticks; zero means no fit is pending.
    Uint64 until = 0;
} pendingFit;
constexpr Uint64 kFrameWaitMs = 3000;
// Fullscreen made by hand: the window moved over the whole display, because no window manager runs to
// do it (SDL's own request would then leave the window as it was while the game lays out for the display).
bool handMadeFullscreen = false;

SDL_Window* current() {
    return windowId ? SDL_GetWindowFromID(windowId) : nullptr;
}

void remember(SDL_Window* w) {
    // Once hand-made fullscreen is on, the window carries no SDL fullscreen flag, so it needs its
    // own test here.
    if (!w || handMadeFullscreen ||
        (SDL_GetWindowFlags(w) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)))
        return; // the windowed rectangle is what comes back next time
    int x = 0, y = 0, ww = 0, wh = 0;
    SDL_GetWindowPosition(w, &x, &y);
    SDL_GetWindowSize(w, &ww, &wh);
    Prefs::setInt(GameWindow::kKeyX, x);
    Prefs::setInt(GameWindow::kKeyY, y);
    Prefs::setInt(GameWindow::kKeyW, ww);
    Prefs::setInt(GameWindow::kKeyH, wh);
}

} // namespace

bool& GameWindow::sizeGiven() {
    // Stays true until setUseAskedSize(false), so the asked size wins by default.
    static bool given = true;
    return given;
}

namespace {

std::optional<WindowRect> storedWindow() {
    if (!Prefs::hasKey(GameWindow::kKeyW) || !Prefs::hasKey(GameWindow::kKeyH)) return std::nullopt;
    return WindowRect{Prefs::getInt(GameWindow::kKeyX), Prefs::getInt(GameWindow::kKeyY),
                      Prefs::getInt(GameWindow::kKeyW), Prefs::getInt(GameWindow::kKeyH)};
}

} // namespace

WindowRect GameWindow::choose(const WindowRect& usable, int askedW, int askedH) {
    return choose(usable, askedW, askedH, storedWindow());
}

WindowRect GameWindow::choose(const WindowRect& usable, int askedW, int askedH,
                              const std::optional<WindowRect>& stored) {
    if (sizeGiven()) {
        // Each side is cut on its own, so the proportions may change: 1080x1920 asked in a usable
        // 1920x1040 at 0,0 gives 1080x1040 at 420,0.
        const int w = std::min(askedW, usable.w), h = std::min(askedH, usable.h);
        return {usable.x + (usable.w - w) / 2, usable.y + (usable.h - h) / 2, std::max(w, 1), std::max(h, 1)};
    }
    if (stored)
        if (auto r = WindowPlacement::restore(*stored, usable)) return *r;
    return WindowPlacement::firstWindow(usable);
}

namespace {

WindowRect usableArea(int display, int askedW, int askedH) {
    SDL_Rect b{0, 0, askedW, askedH};
    // Falls back from the usable area to the whole display, then to the asked size at the origin,
    // so the result has a size even when SDL reports none.
    if (SDL_GetDisplayUsableBounds(display, &b) != 0 || b.w <= 0 || b.h <= 0) SDL_GetDisplayBounds(display, &b);
    if (b.w <= 0 || b.h <= 0) b = {0, 0, askedW, askedH};
    return {b.x, b.y, b.w, b.h};
}

} // namespace

WindowRect GameWindow::insideBorders(const WindowRect& usable, const Borders& b) {
    // Negative borders count as none. A usable 1920x1040 at 0,0 with a top of 30 and 4 on the
    // other sides gives 1912x1006 at 4,30.
    const int top = std::max(b.top, 0), left = std::max(b.left, 0);
    const int w = usable.w - left - std::max(b.right, 0), h = usable.h - top - std::max(b.bottom, 0);
    if (w <= 0 || h <= 0) return usable; // a frame larger than the display: nothing sensible to take off
    return {usable.x + left, usable.y + top, w, h};
}

WindowRect GameWindow::placementFor(int askedW, int askedH) {
    return choose(usableArea(0, askedW, askedH), askedW, askedH);
}

void GameWindow::fitFrame(int askedW, int askedH) {
    pendingFit = {askedW, askedH, storedWindow(), SDL_GetTicks64() + kFrameWaitMs};
    settle();
}

void GameWindow::settle() {
    if (!pendingFit.until) return;
    SDL_Window* window = current();
    // Clearing the record zeroes the deadline, so later calls return at the first test.
    if (!window || SDL_GetTicks64() > pendingFit.until) {
        pendingFit = {};
        return;
    }
    // The fit stays pending, so it can still happen if the window leaves this state before the
    // deadline.
    if (handMadeFullscreen || (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED))) return;
    Borders b;
    if (SDL_GetWindowBordersSize(window, &b.top, &b.left, &b.bottom, &b.right) != 0) return;
    if (b.top <= 0 && b.left <= 0 && b.bottom <= 0 && b.right <= 0) return; // not framed (yet)
    const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
    // Uses the copy saved by fitFrame, since the store may by now hold this run's own position.
    const WindowRect r = choose(insideBorders(usableArea(display, pendingFit.askedW, pendingFit.askedH), b),
                                pendingFit.askedW, pendingFit.askedH, pendingFit.stored);
    // Cleared before the window is touched: one request moves it at most once, and later moves by
    // the player are left alone.
    pendingFit = {};
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    if (WindowRect{x, y, w, h} == r) return;
    SDL_SetWindowSize(window, r.w, r.h);
    SDL_SetWindowPosition(window, r.x, r.y);
}

namespace {

void applyFullscreen(SDL_Window* w, bool on) {
    if (!windowUnmanaged(w)) {
        SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    // Repeating the current state would otherwise resize the window again.
    if (on == handMadeFullscreen) return;
    if (on) {
        SDL_Rect d{0, 0, 0, 0};
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(w), 0), &d) != 0 || d.w <= 0 || d.h <= 0) return;
        // Set before the move, so the events it causes do not store the display's size as the
        // windowed rectangle.
        handMadeFullscreen = true;
        SDL_SetWindowPosition(w, d.x, d.y);
        SDL_SetWindowSize(w, d.w, d.h);
        SDL_RaiseWindow(w);
        return;
    }
    handMadeFullscreen = false;
    const int display = std::max(SDL_GetWindowDisplayIndex(w), 0);
    SDL_Rect d{0, 0, 0, 0};
    SDL_GetDisplayUsableBounds(display, &d);
    const WindowRect usable{d.x, d.y, d.w, d.h};
    const auto stored = storedWindow(); // remembered on the way in
    const WindowRect r = stored
                             ? WindowPlacement::restore(*stored, usable).value_or(WindowPlacement::firstWindow(usable))
                             : WindowPlacement::firstWindow(usable);
    SDL_SetWindowSize(w, r.w, r.h);
    SDL_SetWindowPosition(w, r.x, r.y);
}

} // namespace

void GameWindow::attach(SDL_Window* window) {
    windowId = window ? SDL_GetWindowID(window) : 0;
    focusLost = minimised = false;
    // Must be cleared before fullscreen is applied, as a leftover true would make the request look
    // already met.
    handMadeFullscreen = false;
    if (window && Prefs::getInt(kKeyFullscreen, 0) == 1) applyFullscreen(window, true);
}

bool GameWindow::open() {
    return current() != nullptr;
}

bool GameWindow::fullscreen() {
    // The desktop fullscreen flag contains this bit, so the one test covers both SDL modes.
    if (SDL_Window* w = current()) return handMadeFullscreen || (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
    return Prefs::getInt(kKeyFullscreen, 0) == 1;
}

void GameWindow::setFullscreen(bool on) {
    if (SDL_Window* w = current()) {
        // Has to come before the switch. When already fullscreen it stores nothing, so the earlier
        // rectangle survives.
        if (on) remember(w); // the window to come back to
        applyFullscreen(w, on);
    }
    Prefs::setInt(kKeyFullscreen, on ? 1 : 0);
    Prefs::save();
}

void GameWindow::pause(Engine& engine, bool paused) {
    engine.setPaused(paused);
    engine.system<AudioSystem>().mixer().setPaused(paused);
}

bool GameWindow::handle(const SDL_Event& e, Engine& engine) {
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
#if !defined(__EMSCRIPTEN__)
        toggleFullscreen(); // in a page F11 is the browser's own, before the game sees it
#endif
        return true;
    }
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F12) {
        Screenshot::take(nullptr);
        return true;
    }
    if (e.type != SDL_WINDOWEVENT || e.window.windowID != windowId) return false;
    SDL_Window* w = current();
    // Taken before the flags change, so that only a real change between present and away reaches
    // the pause. Losing focus and then being minimised pauses once; being restored without focus
    // keeps the pause until focus returns.
    const bool wasAway = focusLost || minimised;
    switch (e.window.event) {
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        remember(w);
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        focusLost = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        focusLost = false;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        minimised = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        minimised = false;
        break;
    default:
        return false;
    }
    const bool away = focusLost || minimised;
    if (away != wasAway) pause(engine, away);
    return true;
}

} // namespace hx
