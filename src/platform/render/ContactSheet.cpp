/*
 * Draws a grid of named art over a checkered background and saves it as a PNG. The cell grid fixes
 * the image size, then each name gets a sprite fitted into a square and a label beneath it.
 * Missing art does not make the call fail; an empty list does, as does a failed save.
 */
#include "platform/render/ContactSheet.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ArtLibrary.h"
#include "platform/render/RenderBackend.h"

namespace hx {

namespace {
constexpr int kCellW = 160, kCellH = 156, kArt = 120, kColumns = 6, kChecker = 12;
} // namespace

bool renderContactSheet(const std::vector<std::string>& names, const std::string& png, std::string* error) {
    if (names.empty()) {
        if (error) *error = "no art names given";
        return false;
    }
    const int cols = std::min<int>(kColumns, static_cast<int>(names.size()));
    // Rounds up so a partly filled last row still counts: 8 names in 6 columns give (8 + 5) / 6 =
    // 2 rows. The early return on an empty list keeps cols above zero.
    const int rows = (static_cast<int>(names.size()) + cols - 1) / cols;
    auto backend = createSoftwareBackend(cols * kCellW, rows * kCellH);
    backend->beginFrame({0.42f, 0.42f, 0.46f, 1});
    // A checker shows which parts of the art are transparent.
    for (int y = 0; y < backend->height(); y += kChecker)
        for (int x = (y / kChecker) % 2 * kChecker; x < backend->width(); x += 2 * kChecker)
            backend->drawRect({float(x), float(y)}, {float(kChecker), float(kChecker)}, {0.5f, 0.5f, 0.54f, 1});

    for (size_t i = 0; i < names.size(); ++i) {
        // Index 7 in six columns falls in column 1, row 1, so cx = 160 + 80 = 240 and top = 156 +
        // 6 = 162.
        const float cx = static_cast<float>((i % cols) * kCellW + kCellW / 2);
        const float top = static_cast<float>((i / cols) * kCellH + 6);
        Vec2f size{kArt, kArt};
        if (auto native = ArtLibrary::nativeSize(names[i]); native && native->x > 0 && native->y > 0) {
            // The smaller ratio fits the whole art without distortion, and small art is enlarged
            // too: 240 x 60 scales by 0.5 to 120 x 30. When no size is known, the full square is
            // kept.
            const float scale = std::min(kArt / native->x, kArt / native->y);
            size = {native->x * scale, native->y * scale};
        }
        SpriteDraw s;
        s.size = size;
        s.center = {cx, top + kArt / 2.f};
        // Rounded up so the requested raster is never smaller than the area it is drawn on.
        s.texture =
            backend->texture(names[i], static_cast<int>(std::ceil(size.x)), static_cast<int>(std::ceil(size.y)));
        backend->drawSprite(s);

        TextDraw label;
        label.text = ArtLibrary::exists(names[i]) ? names[i] : names[i] + " (missing)";
        label.pixelSize = 13;
        label.bold = false;
        label.anchor = {cx, top + kArt + 16};
        label.outline = {0, 0, 0, 0.85f};
        label.outlineWidth = 1;
        backend->drawText(label);
    }
    backend->endFrame();
    return backend->savePng(png, error);
}

} // namespace hx
