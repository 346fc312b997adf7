#include "platform/SdlEventPump.h"

#include <deque>

#include <SDL.h>

#include "platform/Engine.h"
#include "platform/GameWindow.h"
#include "platform/Gamepad.h"
#include "platform/Input.h"
#include "platform/render/LetterboxBackend.h"

namespace hx {

namespace {

// Output pixels to the game's area of the window (the bars around it are not the game's).
Vec2 toGameArea(Vec2 p) {
    // The result is not clamped: with the area starting at x = 60, a point at 30 comes out as -30,
    // so a press on a bar stays outside the picture.
    const WindowRect a = LetterboxBackend::currentArea();
    return {p.x - float(a.x), p.y - float(a.y)};
}

// Window coordinates to output pixels (they differ on high-density displays), in the game's area.
Vec2 toPixels(Uint32 windowId, float x, float y) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    // Without a window or a renderer the scale is unknown, so the coordinates pass unscaled.
    if (!w) return toGameArea({x, y});
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_Renderer* r = SDL_GetRenderer(w);
    if (!r || SDL_GetRendererOutputSize(r, &pw, &ph) != 0 || ww == 0 || wh == 0) return toGameArea({x, y});
    // A 540 wide window with 1080 output pixels maps x = 100 to 200; an area starting at 60 then
    // makes it 140.
    return toGameArea({x * float(pw) / float(ww), y * float(ph) / float(wh)});
}

Vec2 fingerToPixels(const SDL_TouchFingerEvent& f) {
    SDL_Window* w = SDL_GetMouseFocus();
    if (!w) w = SDL_GetKeyboardFocus();
    // SDL gives finger positions as fractions of the window, so a size is needed to scale them.
    // This one stands in when no window has focus.
    int pw = 540, ph = 960;
    if (w)
        if (SDL_Renderer* r = SDL_GetRenderer(w)) SDL_GetRendererOutputSize(r, &pw, &ph);
    return toGameArea({f.x * float(pw), f.y * float(ph)});
}

// Returns false for a key the engine has no name for and leaves out unset, so callers read it only
// after true.
bool mapKey(SDL_Keycode k, Key& out) {
    if (k >= SDLK_a && k <= SDLK_z) {
        // Relies on Key listing A to Z in order without gaps, as SDL does: SDLK_c gives Key::A +
        // 2. The digits below need the same.
        out = Key(int(Key::A) + (k - SDLK_a));
        return true;
    }
    if (k >= SDLK_0 && k <= SDLK_9) {
        out = Key(int(Key::Num0) + (k - SDLK_0));
        return true;
    }
    switch (k) {
    case SDLK_ESCAPE:
    // The back button of Android acts as Escape.
    case SDLK_AC_BACK:
        out = Key::Escape;
        return true;
    case SDLK_SPACE:
        out = Key::Space;
        return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        out = Key::Return;
        return true;
    case SDLK_TAB:
        out = Key::Tab;
        return true;
    case SDLK_PLUS:
    case SDLK_EQUALS: // + without shift on most layouts
    case SDLK_KP_PLUS:
        out = Key::Plus;
        return true;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        out = Key::Minus;
        return true;
    case SDLK_UP:
        out = Key::Up;
        return true;
    case SDLK_DOWN:
        out = Key::Down;
        return true;
    case SDLK_LEFT:
        out = Key::Left;
        return true;
    case SDLK_RIGHT:
        out = Key::Right;
        return true;
    default:
        return false;
    }
}

void down(Vec2 p) {
    Input::feedPointerDown(p);
}
void move(Vec2 p) {
    Input::feedPointerMove(p);
}
void up(Vec2 p) {
    Input::feedPointerUp(p);
}

// One event to the engine; false on a quit.
bool handle(Engine& engine, const SDL_Event& e) {
    // An event taken here never reaches the switch below.
    if (GameWindow::handle(e, engine) || Gamepad::handle(e)) return true;
    switch (e.type) {
    case SDL_QUIT:
        return false;
    case SDL_MOUSEBUTTONDOWN:
        // SDL also makes mouse events out of touches. Those are dropped here and in the other
        // mouse cases, as the finger events already report the same touch.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
            down(toPixels(e.button.windowID, float(e.button.x), float(e.button.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
            up(toPixels(e.button.windowID, float(e.button.x), float(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            move(toPixels(e.motion.windowID, float(e.motion.x), float(e.motion.y)));
        break;
    case SDL_MOUSEWHEEL:
        // With reversed scrolling SDL reports the opposite sign, so it is turned back: a flipped y
        // of -1 is fed as 1.
        if (e.wheel.which != SDL_TOUCH_MOUSEID)
            Input::feedWheel(float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
        break;
    case SDL_FINGERDOWN:
        // While the pointer is held, a further finger with a nonzero id does not start a second
        // press.
        if (e.tfinger.fingerId == 0 || !Input::pointerHeld()) down(fingerToPixels(e.tfinger));
        break;
    case SDL_FINGERMOTION:
        move(fingerToPixels(e.tfinger));
        break;
    case SDL_FINGERUP:
        up(fingerToPixels(e.tfinger));
        break;
    case SDL_KEYDOWN:
        // Auto-repeat is dropped, so a key held down feeds one press until its release.
        if (!e.key.repeat) {
            Key k;
            if (mapKey(e.key.keysym.sym, k)) Input::feedKeyDown(k);
        }
        break;
    case SDL_KEYUP: {
        Key k;
        if (mapKey(e.key.keysym.sym, k)) Input::feedKeyUp(k);
        break;
    }
    case SDL_APP_WILLENTERBACKGROUND:
        GameWindow::pause(engine, true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        GameWindow::pause(engine, false);
        break;
    default:
        break;
    }
    return true;
}

bool isPointerEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID;
    case SDL_MOUSEMOTION:
        return e.motion.which != SDL_TOUCH_MOUSEID;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        return true;
    default:
        return false;
    }
}

// The game reads the pointer once a frame: one position, whether it went down, whether it came up.
// Once a release has been fed, the next pointer event waits for the next frame (and every event
// after it, to keep their order); else two quick taps in one slow frame would merge into one tap at
// the second place.
std::deque<SDL_Event>& held() {
    static std::deque<SDL_Event> events;
    return events;
}

bool mustWait(const SDL_Event& e) {
    return !held().empty() || (Input::pointerUp() && isPointerEvent(e));
}

// The events held from an earlier frame, as far as this frame takes them; false on a quit.
bool feedHeld(Engine& engine) {
    std::deque<SDL_Event>& q = held();
    while (!q.empty() && !(Input::pointerUp() && isPointerEvent(q.front()))) {
        const SDL_Event e = q.front();
        q.pop_front();
        if (!handle(engine, e)) return false;
    }
    return true;
}

// One event polled: fed now, or held behind a release of this frame.
bool take(Engine& engine, const SDL_Event& e) {
    if (mustWait(e)) {
        held().push_back(e);
        return true;
    }
    return handle(engine, e);
}

} // namespace

bool SdlEventPump::pump(Engine& engine) {
    if (!feedHeld(engine)) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (!take(engine, e)) return false;
    GameWindow::settle();
    return true;
}

bool SdlEventPump::waitEvents(Engine& engine, double deadline, bool* input) {
    if (input) *input = false;
    // Events held from the frame before are input that came already.
    const std::size_t heldBefore = held().size();
    if (!feedHeld(engine)) return false;
    if (held().size() != heldBefore) {
        if (input) *input = true;
        return pump(engine);
    }
    const double left = deadline - seconds();
    // Sleeping on the event queue: any input wakes the loop at once.
    const int ms = left > 0 ? int(left * 1000 + 0.5) : 0;
    SDL_Event e;
    if (!(ms > 0 ? SDL_WaitEventTimeout(&e, ms) : SDL_PollEvent(&e))) return true;
    if (input) *input = true;
    if (!take(engine, e)) return false;
    return pump(engine);
}

void SdlEventPump::dropHeldEvents() {
    held().clear();
}

double SdlEventPump::displayRate() {
    SDL_Window* w = SDL_GetMouseFocus();
    if (!w) w = SDL_GetKeyboardFocus();
    const int display = w ? SDL_GetWindowDisplayIndex(w) : 0;
    SDL_DisplayMode mode;
    // SDL reports a rate of 0 when it is unknown; the range check sends that and implausible
    // values to the fallback.
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate >= 20 &&
        mode.refresh_rate <= 500)
        return mode.refresh_rate;
    return 60;
}

double SdlEventPump::seconds() {
    // The counter starts at an arbitrary point, so only differences between two readings mean
    // something.
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

void SdlEventPump::sleepSeconds(double s) {
    // The fraction of a millisecond is cut off: 0.0169 s asks for 16 ms.
    if (s > 0) SDL_Delay(Uint32(s * 1000));
}

} // namespace hx
