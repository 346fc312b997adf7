/*
 * Stands in for a drawing backend by numbering art names and passing text measurement to its own
 * font cache.
 */
#include "platform/render/NullBackend.h"

#include <algorithm>

namespace hx {

TextureId NullBackend::texture(std::string_view artName, int, int) {
    if (artName.empty()) return -1;
    // A new name gets the current map size as its id, so ids run 0, 1, 2 in order of first
    // request; a known name keeps its id whatever size is asked for.
    return ids_.try_emplace(std::string(artName), static_cast<TextureId>(ids_.size())).first->second;
}

Vec2f NullBackend::measureText(std::string_view text, float pixelSize, bool bold) {
    return fonts_.measure(text, pixelSize, bold);
}

bool NullBackend::savePng(const std::string&, std::string* error) {
    if (error) *error = "no frame: the null renderer draws nothing (use the software renderer for screenshots)";
    return false;
}

std::unique_ptr<RenderBackend> createNullBackend(int w, int h) {
    return std::make_unique<NullBackend>(std::max(w, 1), std::max(h, 1));
}

} // namespace hx
