#pragma once
#include <array>
#include <string_view>

#include "platform/Math.h"

namespace hx {

enum class Key {
    Escape,
    Space,
    Return,
    Up,
    Down,
    Left,
    Right,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Tab,
    Plus,  // + (also = and the keypad's +)
    Minus, // - (also the keypad's -)
    Count
};

// The primary pointer (mouse and touch are the same pointer 0) and the keys, as the game reads them
// during a frame. Edges (down/up this frame) are set by the feeders before the frame and cleared after it.
// The play keys (isPlayKey: back, aim, shoot, swap, the boost digits 1-3, Enter, H, I and P for the hint, help and
// settings) always reach the game; the others are development keys and reach it only when allowed (--dev).
class Input {
public:
    static bool pointerDown() { return state().down; }
    static bool pointerUp() { return state().up; }
    static bool pointerHeld() { return state().held; }
    static Vec2 pointerPosition() { return state().position; } // screen pixels, y down
    // Mouse-wheel steps this frame: positive when the wheel turns away from the user (scroll up).
    static float wheel() { return state().wheel; }
    static bool keyDown(Key k) { return state().keysDown[std::size_t(k)]; }
    static bool key(Key k) { return state().keysHeld[std::size_t(k)]; }
    // The back key (Escape, a gamepad's B) pressed this frame and still free: false once something
    // has taken this press (a dialog closed by it), and while something on screen will (the filter
    // says so), so that one press does one thing.
    static bool backPressed();
    // Marks this frame's back press as used.
    static void consumeBack() { state().backUsed = true; }
    static bool backUsed() { return state().backUsed; }
    // Asked on a back press whether something on screen takes it (the back-key system sets it).
    using BackFilter = bool (*)();
    static void setBackFilter(BackFilter filter) { state().backFilter = filter; }

    // Feeding, by the window's event pump or the script runner.
    static void feedPointerDown(Vec2 screen);
    static void feedPointerMove(Vec2 screen);
    static void feedPointerUp(Vec2 screen);
    static void feedWheel(float steps);
    static void feedKeyDown(Key k);
    static void feedKeyUp(Key k);
    static void endFrame(); // clears the edges
    static void reset();
    static void setDevKeysAllowed(bool allowed) { state().devKeys = allowed; }
    static bool devKeysAllowed() { return state().devKeys; }

    static bool isPlayKey(Key k);
    static bool parseKey(std::string_view name, Key& out); // "ESCAPE", "escape", "A", "5", "SPACE"
    static std::string_view keyName(Key k);

private:
    struct State {
        bool down = false, up = false, held = false;
        float wheel = 0;
        Vec2 position;
        std::array<bool, std::size_t(Key::Count)> keysDown{}, keysHeld{};
        bool devKeys = false;
        bool backUsed = false;
        BackFilter backFilter = nullptr;
    };
    static State& state();
};

} // namespace hx
