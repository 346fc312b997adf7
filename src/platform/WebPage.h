#pragma once
// What the game does differently as a web page: the browser's animation frames drive the loop (and
// stop in a hidden tab), the store's file system is flushed to the browser's storage after a save,
// and the page can ask for the game's state as a dump. Only the web build has a page; elsewhere
// these are never called.
#include <functional>
#include <string>

namespace hx {

class Engine;

namespace WebPage {

// Runs the game's frames on the browser's animation frames; does not come back to its caller (the
// caller's locals stay alive for the whole life of the page).
int runFrames(Engine& engine);

// The dump the page's hook returns, as one line of JSON.
void setDumpSource(std::function<std::string()> source);

// Work done a piece at a time between frames (what a desktop does on a helper thread). The piece
// returns false when nothing is left.
void addIdleWork(std::function<bool()> piece);

// Writes the page's persistent folder out to the browser's storage.
void flushStorage();

} // namespace WebPage

} // namespace hx
