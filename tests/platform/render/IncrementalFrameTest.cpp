// A frame drawn only where it changed must look exactly like the same frame drawn whole.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderBackend.h"

namespace hx::rendertest {
namespace {

constexpr int kW = 160, kH = 120;
const Color kSky{0.1f, 0.2f, 0.35f, 1};

// Adds a half-transparent picture to the fixture's art and provides backends and pixel dumps for
// comparing incremental with whole drawing.
class IncrementalFrames : public ArtFixture {
protected:
    void SetUp() override {
        // Must come first: the file is written into the art directory the base fixture provides.
        ArtFixture::SetUp();
        // Soft edges and see-through parts, so blending order shows in the pixels.
        write("glass", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">
  <circle cx="20" cy="20" r="18" fill="#ffcc00" fill-opacity="0.6" stroke="#ffffff" stroke-width="3"/></svg>)");
        ArtLibrary::setArtDirectory(dir_);
    }

    // Both kinds are the same software backend and differ in this one switch, so differing pixels
    // point to incremental drawing.
    static std::unique_ptr<RenderBackend> make(bool incremental) {
        std::unique_ptr<RenderBackend> b = createSoftwareBackend(kW, kH);
        b->setIncremental(incremental);
        return b;
    }

    // Pixels of the backend's current frame, as saved by savePng.
    std::vector<Rgba> pixels(RenderBackend& b, const std::string& file) {
        std::string err;
        EXPECT_TRUE(b.savePng(out(file), &err)) << err;
        PngImage img(out(file));
        std::vector<Rgba> px;
        // An unreadable file gives an empty list, which the caller's size check reports.
        if (!img.ok()) return px;
        // Row by row, so index i is the pixel at x = i % kW, y = i / kW; the mismatch report
        // depends on this.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) px.push_back(img.pixel(x, y));
        return px;
    }
};

SpriteDraw sprite(RenderBackend& b, const char* art, Vec2f c, Vec2f size, float angle = 0, Color tint = {}) {
    SpriteDraw s;
    // Rounds fractional sizes up to whole pixels: 33.7 asks for 34, while 40 stays 40.
    s.texture = b.texture(art, int(size.x + 0.99f), int(size.y + 0.99f));
    s.center = c;
    s.size = size;
    s.angle = angle;
    s.tint = tint;
    return s;
}

TextDraw label(std::string text, Vec2f at, float size) {
    TextDraw t;
    t.text = std::move(text);
    t.anchor = at;
    t.pixelSize = size;
    t.color = {1, 1, 1, 1};
    t.outline = {0, 0, 0, 1};
    t.outlineWidth = 2;
    return t;
}

// Draws frame k of a scene on a backend.
using Scene = std::function<void(RenderBackend&, int)>;

// Five commands that stay the same from frame to frame. The fractional positions and sizes put
// sprite edges between pixels, where blending twice or not at all would change the result.
void ground(RenderBackend& b) {
    b.drawSprite(sprite(b, "updown", {80, 60}, {150.5f, 110.3f}));
    for (int i = 0; i < 4; ++i) b.drawSprite(sprite(b, "glass", {25.f + 37.3f * i, 40}, {33.7f, 33.7f}));
}

constexpr int kScrollFrames = 18;
constexpr int kScrollSteps[kScrollFrames] = {0, 4, 8, 12, 12, 16, 20, 16, 12, 8, 9, 13, 17, 21, 25, 29, 33, 3};

void scrolled(RenderBackend& b, int k) {
    const float off = float(kScrollSteps[k]) + (k % 3 ? 1e-5f : -2e-5f) * float(k);
    b.drawRect({0, 0}, {kW, kH}, {0.36f, 0.7f, 0.28f, 1});
    b.drawSprite(sprite(b, "updown", {80, -40.3f + off}, {170.5f, 130.3f}));
    b.drawSprite(sprite(b, "updown", {80, 90.2f + off}, {170.5f, 130.3f}));
    for (int i = 0; i < 14; ++i)
        b.drawSprite(sprite(b, "glass", {20.f + 9.1f * i, -60.f + 16.875f * i + off}, {17.55f, 13.5f}));
    for (int i = 0; i < 6; ++i)
        b.drawText(label(std::to_string(i + 1), {30.f + 22.f * i, -20.f + 31.3f * i + off}, 12));
    SpriteDraw fading = sprite(b, "red", {120, 70.5f + off}, {20, 20}, 0, {1, 1, 1, 0.5f});
    fading.fill = 0.6f;
    fading.fillMode = 1;
    b.drawSprite(fading);
    b.drawSprite(sprite(b, "bar", {80, 12}, {120, 20}));
    b.drawText(label("Level 9", {80, 12}, 12));
    b.drawRect({0, 0}, {12, kH}, {0.02f, 0.01f, 0.06f, 1});
    b.drawRect({148, 0}, {12, kH}, {0.02f, 0.01f, 0.06f, 1});
    b.drawRect({20.5f, 100}, {30, 15.7f}, {0, 0, 0, 0.3f});
}

// A scene is run for k from 0 to frames - 1, once per backend for each k, so what it draws must
// depend on k alone.
struct Case {
    const char* name;
    int frames;
    Scene scene;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all{
        {"a sprite moves between others in the drawing order", 14,
         [](RenderBackend& b, int k) {
             ground(b);
             b.drawSprite(sprite(b, "glass", {10.f + 9.3f * k, 45.f + 2.1f * k}, {33.7f, 33.7f}));
             for (int i = 0; i < 3; ++i) b.drawSprite(sprite(b, "glass", {40.f + 37.3f * i, 55}, {30.2f, 30.2f}));
             b.drawText(label("Level 1", {80, 12}, 14));
         }},
        {"sprites come and go in the middle of the order", 9,
         [](RenderBackend& b, int k) {
             ground(b);
             for (int i = 0; i < 5; ++i)
                 if (i != k % 4) b.drawSprite(sprite(b, "glass", {20.f + 28.1f * i, 70.f + 3 * (i % 2)}, {36, 36}));
             b.drawSprite(sprite(b, "red", {80, 100}, {40.4f, 12.2f}, 0, {1, 1, 1, 0.5f}));
         }},
        {"two overlapping sprites change places in the order", 6,
         [](RenderBackend& b, int k) {
             ground(b);
             SpriteDraw a = sprite(b, "glass", {70, 60}, {40, 40}),
                        c = sprite(b, "red", {85, 65}, {30, 30}, 0, {1, 1, 1, 0.6f});
             b.drawSprite(k % 2 ? a : c);
             b.drawSprite(k % 2 ? c : a);
         }},
        {"text changes, moves and fades", 10,
         [](RenderBackend& b, int k) {
             ground(b);
             TextDraw t = label("score " + std::to_string(k * 37), {80.f + 1.7f * k, 60}, 16);
             t.color.a = 1 - 0.08f * k;
             b.drawText(t);
             b.drawText(label(k < 5 ? "ready" : "go!", {30, 100}, 12));
         }},
        {"a line bends, a rectangle fades, a sprite turns and fills", 12,
         [](RenderBackend& b, int k) {
             ground(b);
             b.drawLine({{10, 110}, {60, 80.f - 3 * k}, {150, 20.f + k}}, 4, {1, 1, 1, 0.7f});
             b.drawRect({100, 70}, {40, 30}, {0, 0, 0, 0.05f * k});
             SpriteDraw s = sprite(b, "bar", {50, 85}, {60, 15}, 13.f * k);
             b.drawSprite(s);
             SpriteDraw f = sprite(b, "updown", {130, 30}, {30, 30});
             f.fill = 1 - 0.07f * k;
             f.fillMode = k % 3;
             b.drawSprite(f);
         }},
        {"a sprite grows and the clear colour changes", 10,
         [](RenderBackend& b, int k) {
             if (k >= 6) b.drawRect({0, 0}, {kW, kH}, {0.3f, 0.1f, 0.1f, 1});
             b.drawSprite(sprite(b, "glass", {80, 60}, {20.f + 6.3f * k, 20.f + 6.3f * k}));
             b.drawSprite(sprite(b, "glass", {-30, 60}, {40, 40})); // wholly outside
         }},
        // Turned and mirrored sprites come from kept rasters once drawn twice alike: at rest, moving,
        // tinted, half off the output, turned by a hair (as physics leaves a ball at rest) and by
        // quarters.
        {"turned and mirrored sprites at rest and moving", 12,
         [](RenderBackend& b, int k) {
             ground(b);
             const float angles[] = {5.865644e-05f, 13.f, -37.5f, 90.f, 180.f, 271.f};
             for (int i = 0; i < 6; ++i) {
                 SpriteDraw s = sprite(b, i % 2 ? "glass" : "updown", {15.f + 26.3f * i, 30.f + 9.7f * (i % 3)},
                                       {29.7f, 25.3f + i}, angles[i], {1, 0.8f, 0.6f, 0.5f + 0.1f * i});
                 s.flipX = i == 2;
                 s.flipY = i == 5;
                 b.drawSprite(s);
             }
             SpriteDraw m = sprite(b, "glass", {-6.f + 4.1f * (k / 3), 90.3f}, {33.7f, 33.7f}, 5.865644e-05f);
             b.drawSprite(m);
             SpriteDraw f = sprite(b, "updown", {120, 100}, {30, 30});
             f.flipX = true;
             f.fill = 1 - 0.05f * (k / 4);
             b.drawSprite(f);
             b.drawSprite(sprite(b, "glass", {150.f + (k % 2), 112}, {31.2f, 31.2f}, 47.f));
         }},
        // Lines and part-filled rings are drawn whole wherever a changed box reaches them, so they
        // must not be drawn straight into the frame past the box.
        {"a small sprite passes under a long line and a part-filled ring that stay", 10,
         [](RenderBackend& b, int k) {
             ground(b);
             b.drawSprite(sprite(b, "glass", {10.f + 13.f * k, 55}, {12, 12}));
             b.drawLine({{5, 50}, {155, 58}}, 5, {1, 1, 1, 0.6f});
             SpriteDraw ring = sprite(b, "updown", {80, 60}, {70, 70}, 0, {1, 1, 1, 0.7f});
             ring.fill = 0.7f;
             ring.fillMode = 2;
             b.drawSprite(ring);
         }},
        // A scroll: the picture moves up and down by whole pixels (with the float noise a camera
        // leaves), things cross the edges and come into view, a bar and labels stay put over it.
        {"the scene scrolls by whole pixels under things that stay", kScrollFrames, scrolled},
        // Long enough still for the still layer to grow over the settled sprites, then something
        // early in the order moves.
        {"a long still stretch, then the first sprites move", 44,
         [](RenderBackend& b, int k) {
             const float shift = k < 36 ? 0 : 2.5f * (k - 35);
             b.drawSprite(sprite(b, "updown", {80 + shift, 60}, {150.5f, 110.3f}));
             for (int i = 0; i < 4; ++i)
                 b.drawSprite(sprite(b, "glass", {25.f + 37.3f * i, 40 + (i == 1 ? shift : 0)}, {33.7f, 33.7f}));
             b.drawSprite(sprite(b, "glass", {20.f + 3 * (k % 30), 90}, {30, 30}));
         }},
    };
    return all;
}

// How many pixels of `got` differ from `want` (alpha compared too or not), and the first of them.
struct Difference {
    int wrong = 0, firstX = -1, firstY = -1;
};
Difference difference(const std::vector<Rgba>& got, const std::vector<Rgba>& want, int width, bool alpha) {
    Difference d;
    for (std::size_t i = 0; i < got.size() && i < want.size(); ++i) {
        const Rgba g = got[i], w = want[i];
        if ((g.r != w.r || g.g != w.g || g.b != w.b || (alpha && g.a != w.a)) && !d.wrong++)
            d.firstX = int(i) % width, d.firstY = int(i) / width;
    }
    return d;
}

TEST_F(IncrementalFrames, EveryFrameMatchesTheSameFrameDrawnWhole) {
    for (const Case& c : cases()) {
        auto kept = make(true), whole = make(false);
        ASSERT_TRUE(kept && whole);
        for (int k = 0; k < c.frames; ++k) {
            for (RenderBackend* b : {kept.get(), whole.get()}) {
                b->beginFrame(kSky);
                c.scene(*b, k);
                b->endFrame();
            }
            const auto got = pixels(*kept, "kept.png"), want = pixels(*whole, "whole.png");
            ASSERT_EQ(got.size(), std::size_t(kW * kH));
            ASSERT_EQ(want.size(), got.size());
            const Difference d = difference(got, want, kW, true);
            EXPECT_EQ(d.wrong, 0) << c.name << ", frame " << k << ": first at (" << d.firstX << ", " << d.firstY << ")";
        }
    }
}

// In a window SDL's software renderer keeps the frames in the window surface's format, without an
// alpha (the dummy driver's surface has the one an X server's 24-bit visual gives): every colour must
// be the one the frame drawn whole off screen has, scrolls and kept rasters included.
TEST_F(IncrementalFrames, AWindowShowsTheColoursOfTheFrameDrawnWholeOffScreen) {
    const char* before = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = before ? before : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (const Case& c : cases()) {
        std::string err;
        auto window = createWindowBackend("Hexpop test", kW, kH, &err);
        ASSERT_TRUE(window) << err;
        // A window is at least as large as the smallest the game allows; the scene keeps its size in it.
        const int w = window->width(), h = window->height();
        ASSERT_GE(w, kW);
        ASSERT_GE(h, kH);
        auto whole = createSoftwareBackend(w, h);
        ASSERT_TRUE(whole);
        whole->setIncremental(false);
        for (int k = 0; k < c.frames; ++k) {
            for (RenderBackend* b : {window.get(), whole.get()}) {
                b->beginFrame(kSky);
                c.scene(*b, k);
                b->endFrame();
            }
            const auto got = pixels(*window, "window.png"), want = pixels(*whole, "whole.png");
            ASSERT_EQ(got.size(), std::size_t(w * h));
            ASSERT_EQ(want.size(), got.size());
            const Difference d = difference(got, want, w, false);
            EXPECT_EQ(d.wrong, 0) << c.name << ", frame " << k << ": first at (" << d.firstX << ", " << d.firstY << ")";
        }
    }
    if (before)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

TEST_F(IncrementalFrames, TheLongStillStretchDrawsOnlyWhatMovesOverTheStillLayer) {
    auto b = make(true);
    ASSERT_TRUE(b);
    const Case& c = cases().back();
    // Ends at frame 33, before the lower sprites begin to move at frame 36.
    for (int k = 0; k < 34; ++k) {
        b->beginFrame(kSky);
        c.scene(*b, k);
        b->endFrame();
    }
    // Only the last sprite moves: everything below it has become still, and the moving sprite's
    // box is all that is drawn.
    const RenderBackend::FrameReport r = b->lastFrame();
    // The scene's six commands are the background, four glass sprites and the moving one; the
    // first five should come from the still layer.
    EXPECT_EQ(r.commands, 6u);
    EXPECT_EQ(r.fromStill, 5u);
    EXPECT_GT(r.redrawnPixels, 0);
    // A 30 pixel sprite that moved by 3 covers about 33 by 30 pixels, old and new place together.
    // The limit of 2025 leaves room for soft edges and is far below the 19200 of a whole frame.
    EXPECT_LT(r.redrawnPixels, 45 * 45);
}

TEST_F(IncrementalFrames, AScrolledFrameDrawsOnlyWhatDidNotMoveWithTheRest) {
    auto b = make(true);
    ASSERT_TRUE(b);
    int scrolledFrames = 0;
    for (int k = 0; k < kScrollFrames; ++k) {
        b->beginFrame(kSky);
        scrolled(*b, k);
        b->endFrame();
        const int dy = k ? kScrollSteps[k] - kScrollSteps[k - 1] : 0;
        const RenderBackend::FrameReport r = b->lastFrame();
        // Moved by a few pixels: the strip that comes into view, the bar, the labels, the bars at
        // the sides' edges and the see-through rectangle are drawn, not the whole frame.
        if (dy != 0 && std::abs(dy) < 10 && r.redrawnPixels > 0 && r.redrawnPixels < kW * kH / 2) ++scrolledFrames;
    }
    EXPECT_GE(scrolledFrames, 12);
}

TEST_F(IncrementalFrames, AFrameThatShowsNothingNewIsNeitherDrawnNorPresented) {
    auto b = make(true);
    ASSERT_TRUE(b);
    // x places the visible sprite; hiddenX places one that at 300 or 400 lies wholly past the 160
    // pixel width.
    auto frame = [&](float x, float hiddenX) {
        b->beginFrame(kSky);
        ground(*b);
        b->drawSprite(sprite(*b, "glass", {x, 60}, {30, 30}));
        b->drawSprite(sprite(*b, "glass", {hiddenX, 60}, {30, 30}));             // beyond the right edge
        b->drawSprite(sprite(*b, "glass", {50, 60}, {30, 30}, 0, {1, 1, 1, 0})); // fully transparent
        b->endFrame();
    };
    frame(50, 300);
    EXPECT_EQ(b->framesDrawn(), 1u);
    frame(50, 300);
    // The commands differ from the last frame's, yet the frame counts as skipped: what decides is
    // whether the change can be seen.
    frame(50, 400); // only something outside the output moved
    EXPECT_EQ(b->framesDrawn(), 1u);
    EXPECT_EQ(b->framesSkipped(), 2u);
    frame(51, 400);
    EXPECT_EQ(b->framesDrawn(), 2u);
    // The next frame repeats the same commands, so without this call it would be skipped.
    b->invalidate();
    frame(51, 400);
    EXPECT_EQ(b->framesDrawn(), 3u) << "after invalidate the frame is drawn again";
}

TEST(DrawListCompare, CommandsMatchOnlyWithTheSameTextAndPoints) {
    DrawList a, b;
    TextDraw t;
    t.text = "12";
    a.addText(t);
    t.text = "13";
    b.addText(t);
    // Same number of points, width and colour; just the last y differs, so the points themselves
    // must be compared.
    const std::vector<Vec2f> p1{{0, 0}, {5, 5}}, p2{{0, 0}, {5, 6}};
    a.addLine(p1, 2, {1, 1, 1, 1});
    b.addLine(p2, 2, {1, 1, 1, 1});
    EXPECT_FALSE(a.same(0, b, 0));
    EXPECT_FALSE(a.same(1, b, 1));
    // The very first commands differ, so the common prefix is empty.
    EXPECT_EQ(a.commonPrefix(b), 0u);
    DrawList c;
    t.text = "12";
    c.addText(t);
    c.addLine(p1, 2, {1, 1, 1, 1});
    // Two lists filled separately are equal when their commands, texts and points are.
    EXPECT_TRUE(a == c);
    c.addRect({0, 0}, {1, 1}, {1, 1, 1, 1});
    EXPECT_FALSE(a == c);
    // c now has three commands and a has two, so the prefix ends with the shorter list.
    EXPECT_EQ(c.commonPrefix(a), 2u);
}

} // namespace
} // namespace hx::rendertest
