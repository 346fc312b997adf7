/*
 * Stands in for a real backend in widget tests by appending draw calls to public lists that a test
 * reads after a frame. beginFrame empties the draw lists, so they describe one frame at a time.
 * Texture requests are kept across frames because a texture id is a position in that list.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/render/RenderBackend.h"

namespace hx::testing {

// A backend that draws nothing and remembers every call, for checking what widgets send to it.
class FakeBackend : public RenderBackend {
public:
    struct Rect {
        Vec2f topLeft, size;
        Color color;
    };
    struct Line {
        std::vector<Vec2f> points;
        float width;
        Color color;
    };
    struct TextureAsk {
        std::string name;
        int w, h;
    };

    FakeBackend(int w = 540, int h = 960) : w_(w), h_(h) {}
    void resize(int w, int h) {
        w_ = w;
        h_ = h;
    }

    int width() const override { return w_; }
    int height() const override { return h_; }
    TextureId texture(std::string_view artName, int pixelW, int pixelH) override {
        // Each request gets a new id, even for a name asked for before, so compare art through
        // artOf and not by id. Ids start at 1: the first entry makes the size 1.
        textures.push_back({std::string(artName), pixelW, pixelH});
        return int(textures.size());
    }
    // The art name behind a texture id handed out by this backend.
    std::string artOf(TextureId id) const {
        // The lower bound is tested first, so a negative id is never cast to an unsigned index.
        return id >= 1 && std::size_t(id) <= textures.size() ? textures[std::size_t(id) - 1].name : std::string{};
    }
    void beginFrame(Color) override {
        clearDraws();
        ++frames;
    }
    void drawSprite(const SpriteDraw& s) override { sprites.push_back(s); }
    void drawRect(Vec2f topLeft, Vec2f size, Color c) override { rects.push_back({topLeft, size, c}); }
    void drawLine(const std::vector<Vec2f>& points, float width, Color c) override {
        lines.push_back({points, width, c});
    }
    void drawText(const TextDraw& t) override { texts.push_back(t); }
    Vec2f measureText(std::string_view text, float pixelSize, bool) override {
        // Made-up but predictable metrics: "Score" at size 30 is 5 * 30 * 0.5 = 75 wide and 30
        // high. Line breaks count as characters and add no height.
        return {float(text.size()) * pixelSize * 0.5f, pixelSize};
    }
    void endFrame() override {}
    bool savePng(const std::string&, std::string* error) override {
        if (error) *error = "the fake backend keeps no pixels";
        return false;
    }

    void clearDraws() {
        sprites.clear();
        rects.clear();
        lines.clear();
        texts.clear();
    }

    std::vector<SpriteDraw> sprites;
    std::vector<Rect> rects;
    std::vector<Line> lines;
    std::vector<TextDraw> texts;
    std::vector<TextureAsk> textures;
    int frames = 0;

private:
    int w_, h_;
};

} // namespace hx::testing
