#pragma once
#include <SDL.h>

#include "platform/render/FontCache.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"

namespace hx {

// Draws on an SDL_Renderer: the window's, or a software renderer on an off-screen surface. Both go
// through the same code, so a screenshot taken headless looks like the window.
// Each frame is drawn into one of two target textures; the last completed one is kept for savePng.
class SdlBackend : public RenderBackend {
public:
    // Takes ownership of everything passed; window or surface may be null. `ownsVideo`: quit SDL's
    // video subsystem when done.
    SdlBackend(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface, bool ownsVideo);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    int width() const override;
    int height() const override;
    float pixelDensity() const override;
    bool hasWindow() const override { return window_ != nullptr; }

    TextureId texture(std::string_view artName, int pixelW, int pixelH) override;
    void beginFrame(Color clear) override;
    void drawSprite(const SpriteDraw& s) override;
    void drawRect(Vec2f topLeft, Vec2f size, Color c) override;
    void drawLine(const std::vector<Vec2f>& points, float width, Color c) override;
    void drawText(const TextDraw& t) override;
    Vec2f measureText(std::string_view text, float pixelSize, bool bold) override;
    void endFrame() override;
    bool savePng(const std::string& path, std::string* error) override;

private:
    bool ensureTargets();
    void drawRadial(SDL_Texture* tex, const SpriteDraw& s);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    bool ownsVideo_;
    FontCache fonts_;
    TextureCache textures_;
    TextCache texts_;
    SDL_Texture* targets_[2] = {nullptr, nullptr};
    int targetW_ = 0, targetH_ = 0;
    int drawing_ = 0;
    int completed_ = -1;
    bool inFrame_ = false;
};

} // namespace hx
