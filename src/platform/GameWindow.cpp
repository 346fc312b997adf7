#include "platform/GameWindow.h"

#include <algorithm>

#include <SDL.h>

#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Screenshot.h"
#include "platform/audio/Mixer.h"
#include "platform/sound/AudioSystem.h"

namespace hx {

namespace {

Uint32 windowId = 0;
bool focusLost = false, minimised = false;

SDL_Window* current() {
    return windowId ? SDL_GetWindowFromID(windowId) : nullptr;
}

void remember(SDL_Window* w) {
    if (!w || (SDL_GetWindowFlags(w) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)))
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
    static bool given = true;
    return given;
}

WindowRect GameWindow::choose(const WindowRect& usable, int askedW, int askedH) {
    if (sizeGiven()) {
        const int w = std::min(askedW, usable.w), h = std::min(askedH, usable.h);
        return {usable.x + (usable.w - w) / 2, usable.y + (usable.h - h) / 2, std::max(w, 1), std::max(h, 1)};
    }
    if (Prefs::hasKey(kKeyW) && Prefs::hasKey(kKeyH)) {
        const WindowRect stored{Prefs::getInt(kKeyX), Prefs::getInt(kKeyY), Prefs::getInt(kKeyW), Prefs::getInt(kKeyH)};
        if (auto r = WindowPlacement::restore(stored, usable)) return *r;
    }
    return WindowPlacement::firstWindow(usable);
}

WindowRect GameWindow::placementFor(int askedW, int askedH) {
    SDL_Rect b{0, 0, askedW, askedH};
    if (SDL_GetDisplayUsableBounds(0, &b) != 0 || b.w <= 0 || b.h <= 0) SDL_GetDisplayBounds(0, &b);
    if (b.w <= 0 || b.h <= 0) b = {0, 0, askedW, askedH};
    return choose({b.x, b.y, b.w, b.h}, askedW, askedH);
}

void GameWindow::attach(SDL_Window* window) {
    windowId = window ? SDL_GetWindowID(window) : 0;
    focusLost = minimised = false;
    if (window && Prefs::getInt(kKeyFullscreen, 0) == 1) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool GameWindow::open() {
    return current() != nullptr;
}

bool GameWindow::fullscreen() {
    if (SDL_Window* w = current()) return (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
    return Prefs::getInt(kKeyFullscreen, 0) == 1;
}

void GameWindow::setFullscreen(bool on) {
    if (SDL_Window* w = current()) {
        if (on) remember(w); // the window to come back to
        SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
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
