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
};

} // namespace hx
