#pragma once

namespace hx {

class Engine;

// Window events to the engine: the pointer (mouse button 1 and the first finger are pointer 0) to the
// input state (the interface reads it from there), keys, window close and minimise (app pause).
class SdlEventPump {
public:
    // Returns false when the window was closed.
    static bool pump(Engine& engine);
    static double seconds(); // a monotonic clock for frame timing
    static void sleepSeconds(double s);
    // Sleeps until `deadline` (seconds()) or until an event arrives, whichever is first, and pumps
    // every event waiting. Returns false when the window was closed; `input` tells whether any came.
    static bool waitEvents(Engine& engine, double deadline, bool* input);
    // Frames per second of the display the window is on (60 when it does not say).
    static double displayRate();
    // Forgets the pointer events held for the next frame (a test's fresh start).
    static void dropHeldEvents();
};

} // namespace hx
