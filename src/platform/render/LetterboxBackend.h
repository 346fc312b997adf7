#pragma once
#include <memory>

#include "platform/WindowPlacement.h"
#include "platform/render/RenderBackend.h"

namespace hx {

// A window backend seen through the game's area of the window (WindowPlacement::gameArea): the game
// draws and lays out in that area as if it were the whole output, and the bars around it are drawn
// over the frame at its end, so art that reaches past the area never shows in them. The area follows
// the window's size every frame; art is asked for at the pixel size it is drawn, so a resized window
// gets it rasterized afresh.
class LetterboxBackend : public RenderBackend {
public:
    explicit LetterboxBackend(std::unique_ptr<RenderBackend> inner);
    ~LetterboxBackend() override;
    LetterboxBackend(const LetterboxBackend&) = delete;
    LetterboxBackend& operator=(const LetterboxBackend&) = delete;

    // During a frame, the area it was begun with.
    int width() const override { return inFrame_ ? frameArea_.w : area().w; }
    int height() const override { return inFrame_ ? frameArea_.h : area().h; }
    float pixelDensity() const override { return inner_->pixelDensity(); }
    bool hasWindow() const override { return inner_->hasWindow(); }
    TextureId texture(std::string_view artName, int pixelW, int pixelH) override {
        return inner_->texture(artName, pixelW, pixelH);
    }
    std::uint64_t textureEpoch() const override { return inner_->textureEpoch(); }
    void beginFrame(Color clear) override;
    void drawSprite(const SpriteDraw& s) override;
    void drawRect(Vec2f topLeft, Vec2f size, Color c) override;
    void drawLine(const std::vector<Vec2f>& points, float width, Color c) override;
    void drawText(const TextDraw& t) override;
    Vec2f measureText(std::string_view text, float pixelSize, bool bold) override {
        return inner_->measureText(text, pixelSize, bold);
    }
    void endFrame() override;
    bool savePng(const std::string& path, std::string* error) override { return inner_->savePng(path, error); }

    WindowRect area() const { return WindowPlacement::gameArea(inner_->width(), inner_->height()); }
    // The game's area in the current window's output pixels (the event pump maps the pointer with it).
    static WindowRect currentArea();

private:
    Vec2f shift(Vec2f p) const { return {p.x + float(frameArea_.x), p.y + float(frameArea_.y)}; }
    std::unique_ptr<RenderBackend> inner_;
    WindowRect frameArea_;
    bool inFrame_ = false;
};

} // namespace hx
