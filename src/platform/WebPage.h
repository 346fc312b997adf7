#pragma once
// What the game does differently as a web page: the browser's animation frames drive the loop (and
// stop in a hidden tab), the store's file system is flushed to the browser's storage after a save,
// and the page can ask for the game's state as a dump. Only the web build has a page; elsewhere
// these are never called.
#include <functional>
#include <string>

namespace hx {

class Engine;
class ScriptRunner;

namespace WebPage {

// True where the game runs as a web page, where nothing may wait for a long run to end.
constexpr bool isPage() {
#if defined(__EMSCRIPTEN__)
    return true;
#else
    return false;
#endif
}

// Runs the game's frames on the browser's animation frames; does not come back to its caller (the
// caller's locals stay alive for the whole life of the page).
int runFrames(Engine& engine);

// The runner whose dump the page's hooks return (the same JSON as the script command `dump`) and
// whose view of the world they use to find things on the screen; null when there is none.
void setRunner(ScriptRunner* runner);

// Work done a piece at a time between frames (what a desktop does on a helper thread). The piece
// returns false when nothing is left.
void addIdleWork(std::function<bool()> piece);

// Runs before the next frame, with the input of that frame: how code inside a frame feeds input as
// a player's would arrive. Where there is no page it runs at once.
void beforeNextFrame(std::function<void()> work);

// Writes the page's persistent folder out to the browser's storage.
void flushStorage();

} // namespace WebPage

} // namespace hx
