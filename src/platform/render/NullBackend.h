#pragma once
#include <string>
#include <unordered_map>

#include "platform/render/FontCache.h"
#include "platform/render/RenderBackend.h"

namespace hx {

// Draws nothing, for headless runs. Hands out stable texture ids and measures text with the real
// fonts, so layout is the same as in the window.
class NullBackend : public RenderBackend {
public:
    NullBackend(int w, int h) : w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    TextureId texture(std::string_view artName, int pixelW, int pixelH) override;
    void beginFrame(Color) override {}
    void drawSprite(const SpriteDraw&) override {}
    void drawRect(Vec2f, Vec2f, Color) override {}
    void drawLine(const std::vector<Vec2f>&, float, Color) override {}
    void drawText(const TextDraw&) override {}
    Vec2f measureText(std::string_view text, float pixelSize, bool bold) override;
    void endFrame() override {}
    bool savePng(const std::string& path, std::string* error) override;

private:
    int w_, h_;
    std::unordered_map<std::string, TextureId> ids_;
    FontCache fonts_;
};

} // namespace hx
