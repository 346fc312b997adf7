#include "platform/WindowPlacement.h"

#include <algorithm>

namespace hx {

WindowRect WindowPlacement::firstWindow(const WindowRect& usable) {
    // Whole multiples of 9x16 keep the picture exactly 9:16, so no letterbox bar appears in a fresh window.
    const int unit = std::min(usable.w / kAspectW, usable.h / kAspectH);
    const int w = unit * kAspectW, h = unit * kAspectH;
    if (w < kMinW || h < kMinH) return {usable.x, usable.y, kMinW, kMinH};
    return {usable.x + (usable.w - w) / 2, usable.y + (usable.h - h) / 2, w, h};
}

std::optional<WindowRect> WindowPlacement::restore(const WindowRect& remembered, const WindowRect& usable) {
    if (remembered.w < kMinW || remembered.h < kMinH) return std::nullopt;
    if (usable.w < kMinW || usable.h < kMinH) return std::nullopt;
    WindowRect r = remembered;
    r.w = std::min(r.w, usable.w);
    r.h = std::min(r.h, usable.h);
    // A window left on a display that is gone, or mostly off this one, is placed afresh. Worked out
    // in 64 bits: a stored place may be anywhere in the int range.
    using Wide = long long;
    const Wide overlapW = std::min(Wide(r.x) + r.w, Wide(usable.x) + usable.w) - std::max<Wide>(r.x, usable.x);
    const Wide overlapH = std::min(Wide(r.y) + r.h, Wide(usable.y) + usable.h) - std::max<Wide>(r.y, usable.y);
    if (overlapW < r.w / 2 || overlapH < r.h / 2) return std::nullopt;
    r.x = int(std::clamp<Wide>(r.x, usable.x, Wide(usable.x) + usable.w - r.w));
    r.y = int(std::clamp<Wide>(r.y, usable.y, Wide(usable.y) + usable.h - r.h));
    return r;
}

WindowRect WindowPlacement::gameArea(int w, int h) {
    if (w <= 0 || h <= 0) return {0, 0, std::max(w, 0), std::max(h, 0)};
    using Wide = long long;
    if (Wide(w) * kAspectH > Wide(h) * kAspectW) { // wider than 9:16
        const int gw = int(std::max<Wide>(1, Wide(h) * kAspectW / kAspectH));
        return {(w - gw) / 2, 0, gw, h};
    }
    constexpr int kTallestH = 21;
    if (Wide(h) * kAspectW > Wide(w) * kTallestH) { // taller than 9:21
        const int gh = int(std::max<Wide>(1, Wide(w) * kTallestH / kAspectW));
        return {0, (h - gh) / 2, w, gh};
    }
    return {0, 0, w, h};
}

} // namespace hx
