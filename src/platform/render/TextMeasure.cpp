/*
 * Measures text through one font cache, built on the first call and then reused.
 */
#include "platform/render/TextMeasure.h"

#include "platform/render/FontCache.h"

namespace hx {

Vec2f measureText(std::string_view text, float pixelSize, bool bold) {
    static FontCache fonts;
    return fonts.measure(text, pixelSize, bold);
}

} // namespace hx
