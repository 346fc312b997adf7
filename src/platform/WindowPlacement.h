#pragma once
#include <optional>

namespace hx {

struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const WindowRect&) const = default;
};

// Where the game's window goes. The game is a 9:16 portrait picture: the first window is the largest
// 9:16 size that fits the display's usable area (the desktop less its panels), centred in that area.
// A remembered window is put back where it was when it still fits a display; else it is placed afresh.
class WindowPlacement {
public:
    static constexpr int kAspectW = 9, kAspectH = 16;
    static constexpr int kMinW = 180, kMinH = 320; // the smallest window the layout still reads in

    // The largest 9:16 rectangle with whole-pixel sides that fits `usable`, centred in it. Below the
    // minimum size the minimum is returned at the area's top left corner (the display is tiny).
    static WindowRect firstWindow(const WindowRect& usable);

    // A remembered window when it is at least the minimum size and at least half of it lies in `usable`:
    // shrunk to fit the area and moved wholly inside it. Else nullopt (place it afresh).
    static std::optional<WindowRect> restore(const WindowRect& remembered, const WindowRect& usable);

    // The part of a w x h window the game draws in: the whole window from 9:16 down to the tallest
    // phone shape the layout is made for (9:21); a wider window gets bars at the sides, a taller one
    // bars above and below, the picture centred.
    static WindowRect gameArea(int w, int h);
};

} // namespace hx
