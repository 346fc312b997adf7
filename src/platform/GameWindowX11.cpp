// Whether an X11 window has a window manager to look after it. Kept apart from GameWindow.cpp because
// the X11 headers define names (None, Success, Status) that clash with ordinary code.
#include <SDL.h>

#if defined(HEXPOP_HAVE_X11)
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace hx {

// True only when the window is on X11 and no window manager has announced itself on the root window
// (the _NET_SUPPORTING_WM_CHECK property every EWMH window manager sets). Then nobody answers a
// request to go fullscreen, and the game must size the window itself.
bool windowUnmanaged(SDL_Window* window) {
#if defined(HEXPOP_HAVE_X11)
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true; // the name was never made: no window manager ever ran here
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool announced = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                              &format, &count, &after, &data) == Success &&
                           type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return !announced;
#else
    (void)window;
    return false;
#endif
}

} // namespace hx
