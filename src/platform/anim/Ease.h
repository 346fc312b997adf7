#pragma once
#include <string_view>

namespace hx {

// Easing curves for tweens: each maps progress 0..1 to eased progress, exactly 0 at 0 and 1 at 1.
// OutBack and Spring overshoot past 1 on the way.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutBack,
    OutBounce,
    Spring,
};

float applyEase(Ease ease, float t);
// "linear", "easeInQuad", "easeOutBack", "spring", ... (case-insensitive); false for an unknown name.
bool parseEase(std::string_view name, Ease& out);

} // namespace hx
