#pragma once
#include <string_view>

namespace hx {

// The player's accessibility settings, kept in the preference store. High contrast draws every ball's
// colour shape large, opaque and outlined in dark, and dims the level's background, so that no colour
// has to be told apart by its hue (the art's "hc" variants, see ArtLibrary::setVariant).
class Accessibility {
public:
    static constexpr std::string_view kKeyHighContrast = "HighContrast"; // 1 = on
    static bool highContrast();
    static void setHighContrast(bool on); // stores it and switches the art at once
    static void applyStored();            // at start: the art as the store says
};

} // namespace hx
