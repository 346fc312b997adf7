#pragma once
#include <string_view>

#include "platform/render/DrawTypes.h"

namespace hx {

// The size of a text's box in the game's fonts at this pixel size, the same with a window or without
// (interface code lays out by it; the fonts are opened on first use and kept).
Vec2f measureText(std::string_view text, float pixelSize, bool bold);

} // namespace hx
