/*
 * Holds the pointer and key state that the game polls. Feeders write levels (held, position) and
 * one-frame edges (down, up, wheel); endFrame clears the edges and leaves the levels, so it has to
 * run after the game has read the frame.
 */
#include "platform/Input.h"

#include <cctype>
#include <string>

namespace hx {

namespace {
// Indexed by Key, so the order must match the enum; the assertion below catches a wrong count but
// not two swapped names.
constexpr std::string_view kNames[] = {
    "ESCAPE", "SPACE", "RETURN", "UP", "DOWN", "LEFT", "RIGHT", "A", "B", "C", "D", "E",   "F",    "G",    "H", "I",
    "J",      "K",     "L",      "M",  "N",    "O",    "P",     "Q", "R", "S", "T", "U",   "V",    "W",    "X", "Y",
    "Z",      "0",     "1",      "2",  "3",    "4",    "5",     "6", "7", "8", "9", "TAB", "PLUS", "MINUS"};
static_assert(std::size(kNames) == std::size_t(Key::Count));
} // namespace

Input::State& Input::state() {
    static State s;
    return s;
}

void Input::feedPointerDown(Vec2 screen) {
    State& s = state();
    s.position = screen;
    s.down = true;
    s.held = true;
}

void Input::feedPointerMove(Vec2 screen) {
    state().position = screen;
}

// Leaves down set: a press and release within one frame shows both edges, with held already false.
void Input::feedPointerUp(Vec2 screen) {
    State& s = state();
    s.position = screen;
    s.up = true;
    s.held = false;
}

// Adds up, so wheel events of 1 and 0.5 in one frame read as 1.5.
void Input::feedWheel(float steps) {
    state().wheel += steps;
}

void Input::feedKeyDown(Key k) {
    State& s = state();
    if (!isPlayKey(k) && !s.devKeys) return; // development keys only with --dev
    s.keysDown[std::size_t(k)] = true;
    s.keysHeld[std::size_t(k)] = true;
}

// Not filtered by isPlayKey, so a development key held while they are being disallowed can still
// be released. The down edge stays, which keeps a quick tap visible for its frame.
void Input::feedKeyUp(Key k) {
    state().keysHeld[std::size_t(k)] = false;
}

bool Input::backPressed() {
    const State& s = state();
    if (!keyDown(Key::Escape) || s.backUsed) return false;
    // The filter is asked only for a press that is still unused; without a filter the press is
    // free.
    return !(s.backFilter && s.backFilter());
}

void Input::endFrame() {
    State& s = state();
    s.down = s.up = false;
    s.backUsed = false;
    s.wheel = 0;
    s.keysDown.fill(false);
}

// Drops held keys and pointer state but carries the two settings over, which is why they are
// copied out before the overwrite.
void Input::reset() {
    const bool dev = state().devKeys;
    const BackFilter filter = state().backFilter;
    state() = State{};
    state().devKeys = dev;
    state().backFilter = filter;
}

bool Input::isPlayKey(Key k) {
    switch (k) {
    case Key::Escape:
    case Key::Space:
    case Key::Return:
    case Key::Up:
    case Key::Down:
    case Key::Left:
    case Key::Right:
    case Key::Tab:
    case Key::Num1:
    case Key::Num2:
    case Key::Num3:
    case Key::H: // the hint
    case Key::I: // the help page
    case Key::P: // the settings (a pause)
        return true;
    default:
        return false;
    }
}

bool Input::parseKey(std::string_view name, Key& out) {
    std::string upper;
    // The cast matters: toupper is undefined for negative char values.
    for (char c : name) upper += char(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "ESC" || upper == "BACK") upper = "ESCAPE";
    if (upper == "ENTER") upper = "RETURN";
    if (upper == "+") upper = "PLUS";
    if (upper == "-") upper = "MINUS";
    // The index found is the key's value: "esc" becomes "ESCAPE", matches entry 0 and gives
    // Key::Escape. An unknown name leaves out unchanged.
    for (std::size_t i = 0; i < std::size(kNames); ++i)
        if (kNames[i] == upper) {
            out = Key(i);
            return true;
        }
    return false;
}

std::string_view Input::keyName(Key k) {
    return kNames[std::size_t(k)];
}

} // namespace hx
