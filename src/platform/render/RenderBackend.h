#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/DrawTypes.h"

namespace hx {

// Where frames are drawn: a window, an off-screen surface, or nowhere. All coordinates are output
// pixels, y down, origin at the top left.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual int width() const = 0; // output size in pixels
    virtual int height() const = 0;
    // Output pixels per window coordinate (above 1 on high-density displays). Pointer positions that
    // come in window coordinates are multiplied by this to land in the drawing's pixel space.
    virtual float pixelDensity() const { return 1; }
    virtual bool hasWindow() const { return false; }

    // The art data/art/<name>.svg (or .png) rasterized near the given size. Cached per name and size
    // bucket, so asking every frame is cheap. Missing art gives a placeholder, never a failure.
    virtual TextureId texture(std::string_view artName, int pixelW, int pixelH) = 0;
    // While this stands, texture() gives the same id for the same name and the same size buckets
    // (TextureCache::bucket), so a drawn thing may keep the id it was given (ArtHandle). It changes
    // when the ids may name other art. 0: no such promise, ask every time.
    virtual std::uint64_t textureEpoch() const { return 0; }

    virtual void beginFrame(Color clear) = 0;
    virtual void drawSprite(const SpriteDraw& s) = 0;
    virtual void drawRect(Vec2f topLeft, Vec2f size, Color c) = 0; // filled, alpha blended
    virtual void drawLine(const std::vector<Vec2f>& points, float width, Color c) = 0;
    virtual void drawText(const TextDraw& t) = 0;
    virtual Vec2f measureText(std::string_view text, float pixelSize, bool bold) = 0;
    virtual void endFrame() = 0; // present (window) / keep the pixels (software)

    // Frames that were drawn and presented. A frame that draws exactly what is already shown is
    // skipped, so the count stands still while nothing visible changes.
    virtual std::uint64_t framesDrawn() const { return 0; }
    // Frames handed over that matched the shown one and were skipped.
    virtual std::uint64_t framesSkipped() const { return 0; }
    // Forget what is shown: the next frame is drawn in full and presented.
    virtual void invalidate() {}
    // Off: every changed frame is drawn whole, each sprite straight through the renderer (to compare
    // the two ways). An unchanged frame is still skipped.
    virtual void setIncremental(bool) {}
    // The last drawn frame: its commands, how many came from the cached still layer, and the pixels
    // drawn anew where only changed boxes were drawn (0 when it was drawn whole).
    struct FrameReport {
        std::size_t commands = 0, fromStill = 0;
        long redrawnPixels = 0;
    };
    virtual FrameReport lastFrame() const { return {}; }

    // Writes the last completed frame as PNG. False and a reason on failure.
    virtual bool savePng(const std::string& path, std::string* error) = 0;
};

// A resizable portrait window with a hardware (or, failing that, software) renderer. Null and a reason
// when there is no display.
std::unique_ptr<RenderBackend> createWindowBackend(const std::string& title, int w, int h, std::string* error);
// Draws with SDL's software renderer onto an off-screen surface: no display needed.
std::unique_ptr<RenderBackend> createSoftwareBackend(int w, int h);
// Draws nothing (headless runs); text is still measured with the real fonts.
std::unique_ptr<RenderBackend> createNullBackend(int w, int h);

} // namespace hx
