#pragma once
#include <SDL.h>

#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/FontCache.h"
#include "platform/render/Geometry.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"

namespace hx {

// Draws on an SDL_Renderer: the window's, or a software renderer on an off-screen surface. Both go
// through the same code, so a screenshot taken headless looks like the window.
//
// A frame's calls are recorded, not drawn at once; commands wholly outside the output are dropped.
// At the end of the frame the record is compared with the frame on screen: an identical frame is
// neither drawn nor presented. Otherwise only the boxes where the two differ are drawn anew (see
// findDamage), over the "still" layer: a cached raster of the commands the frame shares with the
// shown one from its start (the background and whatever lies below the first thing that moved).
// When most of the output changed because what is drawn moved up or down by whole pixels (a scroll),
// the shown frame is copied moved and only what comes into view, and what did not move with the
// rest, is drawn anew (see findScroll). Otherwise, when most of the output changed, the frame is
// drawn whole over the still layer. Every raster is drawn by the same renderer at the output's size
// and copied unscaled without blending, and a command is cut to a box only where that gives exactly
// the pixels it draws whole (unscaled copies, fills, texts), so a frame looks exactly as if drawn in
// full. With SDL's software renderer, scaled sprites and turned or mirrored ones are drawn from kept
// rasters made the way SDL makes them each time (see stretched and turned).
// The frame is kept in a target texture, which savePng reads; in a window drawn by SDL's software
// renderer whose surface has the frames' format, on the window surface itself (nothing is copied to
// show it, and a scroll moves the surface's rows).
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
    std::uint64_t textureEpoch() const override { return textures_.epoch(); }
    void beginFrame(Color clear) override;
    void drawSprite(const SpriteDraw& s) override;
    void drawRect(Vec2f topLeft, Vec2f size, Color c) override;
    void drawLine(const std::vector<Vec2f>& points, float width, Color c) override;
    void drawText(const TextDraw& t) override;
    Vec2f measureText(std::string_view text, float pixelSize, bool bold) override;
    void endFrame() override;
    bool savePng(const std::string& path, std::string* error) override;

    std::uint64_t framesDrawn() const override { return drawn_; }
    std::uint64_t framesSkipped() const override { return skipped_; }
    void invalidate() override;

    void setIncremental(bool on) override;
    FrameReport lastFrame() const override { return {shown_.size(), lastStill_, lastDamage_}; }
    // How often the still layer was drawn anew.
    std::uint64_t stillRebuilds() const { return rebuilds_; }
    const char* rendererName() const;

private:
    bool ensureTargets();
    struct Box {
        float left = 0, top = 0, right = 0, bottom = 0;
    };
    void replay(const DrawList& list, std::size_t from, std::size_t to, const SDL_Rect* only = nullptr);
    void keep(DrawList::Command& c, float left, float top, float right, float bottom);
    Box textBox(const DrawList& list, const DrawList::Command& c);
    const TextCache::Entry* textEntry(const DrawList& list, const DrawList::Command& c);
    bool findDamage();
    void mergeDamage();
    bool drawDamage(SDL_Texture* into);
    bool placement(const DrawList::Command& c, int& x, int& y) const;
    bool findScroll();
    bool drawScroll();
    struct SpritePlan {
        SDL_Texture* tex = nullptr;
        SpriteDraw d;
        SDL_FRect dst{};
        SDL_Rect src{};
        SDL_FPoint pivot{};
        int flip = 0;
        bool radial = false, plain = true;
    };
    bool planSprite(const DrawList::Command& c, SpritePlan& p) const;
    bool clipSafe(const DrawList::Command& c) const;
    void drawSpriteNow(const DrawList::Command& c, const SDL_Rect* box = nullptr);
    void clipTo(const SDL_Rect* box);
    void drawRadial(SDL_Texture* tex, const SpriteDraw& s);
    void drawLineNow(const DrawList& list, const DrawList::Command& c);
    void drawTextNow(const DrawList& list, const DrawList::Command& c);
    void clearTarget(Color c);
    SDL_Texture* stretched(TextureId id, SDL_Texture* tex, const SDL_Rect& src, int w, int h);
    struct Turned;
    const Turned* turned(TextureId id, SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, float angle,
                         SDL_FPoint pivot, int flip);
    void dropStretched(bool all);
    void present(const std::vector<SDL_Rect>* boxes = nullptr);
    static int onEvent(void* self, SDL_Event* e);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    bool ownsVideo_;
    FontCache fonts_;
    TextureCache textures_;
    TextCache texts_;
    SDL_Texture* frame_ = nullptr;   // the shown frame
    SDL_Texture* still_ = nullptr;   // the shown frame's first stillCount_ commands
    SDL_Texture* scratch_ = nullptr; // where damaged boxes are drawn
    SDL_Texture* back_ = nullptr;    // the next frame, when it is the shown one moved
    int scrollDy_ = 0;               // how far the frame being drawn moved the shown one down
    struct Placed {
        int x = 0, y = 0;
        bool ok = false;
    };
    std::vector<Placed> placedNew_, placedShown_;
    std::vector<std::pair<int, int>> votes_;
    std::vector<char> direct_; // per damaged box: drawn straight into the frame
    std::vector<SDL_Rect> damage_;
    const SDL_Rect* clip_ = nullptr; // the clip set on the renderer
    long lastDamage_ = 0;
    int outW_ = 0, outH_ = 0; // the output's size for this frame
    int targetW_ = 0, targetH_ = 0;
    Uint32 frameFormat_ = SDL_PIXELFORMAT_ARGB8888; // of the frame, still, scratch and back targets
    bool onSurface_ = false;                        // the shown frame is the window surface, not frame_
    SDL_Texture* shownTarget() const { return onSurface_ ? nullptr : frame_; }
    bool inFrame_ = false;
    bool haveFrame_ = false; // frame_ holds a completed frame
    bool incremental_ = true;
    static constexpr int kGrowFrames = 30;
    int growFrames_ = 0;
    std::size_t growMin_ = 0;
    bool stillValid_ = false;
    std::size_t stillCount_ = 0;
    std::size_t lastStill_ = 0;
    bool exposed_ = false;      // the window needs its pixels again
    bool screenKept_ = false;   // the output keeps its pixels between presents
    bool screenInSync_ = false; // and holds the shown frame
    int textureClears_ = 0;
    Color clear_, shownClear_;
    DrawList recording_, shown_;
    std::uint64_t drawn_ = 0, skipped_ = 0, rebuilds_ = 0;
    struct StretchKey {
        int id, x, y, w, h, dw, dh;
        bool operator==(const StretchKey&) const = default;
    };
    struct StretchHash {
        std::size_t operator()(const StretchKey& k) const {
            std::uint64_t h = 1469598103934665603ull; // 64-bit FNV-1a, folded where size_t is narrower
            for (int v : {k.id, k.x, k.y, k.w, k.h, k.dw, k.dh})
                h = (h ^ static_cast<std::uint64_t>(static_cast<std::size_t>(v))) * 1099511628211ull;
            return static_cast<std::size_t>(h ^ (sizeof(std::size_t) < 8 ? h >> 32 : 0));
        }
    };
    struct Stretched {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
        int asks = 0;
    };
    // A turned or mirrored sprite as SDL's software renderer draws it (scaled, then turned about its
    // pivot), kept so that drawing it again is one unscaled copy; `at` is where its top left lies
    // from the drawn rectangle's whole-pixel corner.
    struct TurnKey {
        int id, x, y, w, h, dw, dh, flip;
        std::uint32_t angle, px, py; // float bits: the turn depends on their exact values
        bool operator==(const TurnKey&) const = default;
    };
    struct TurnHash {
        std::size_t operator()(const TurnKey& k) const {
            std::uint64_t h = 1469598103934665603ull;
            for (std::uint64_t v :
                 {std::uint64_t(unsigned(k.id)), std::uint64_t(unsigned(k.x)), std::uint64_t(unsigned(k.y)),
                  std::uint64_t(unsigned(k.w)), std::uint64_t(unsigned(k.h)), std::uint64_t(unsigned(k.dw)),
                  std::uint64_t(unsigned(k.dh)), std::uint64_t(unsigned(k.flip)), std::uint64_t(k.angle),
                  std::uint64_t(k.px), std::uint64_t(k.py)})
                h = (h ^ v) * 1099511628211ull;
            return static_cast<std::size_t>(h ^ (sizeof(std::size_t) < 8 ? h >> 32 : 0));
        }
    };
    struct Turned {
        SDL_Texture* texture = nullptr;
        SDL_Rect at{};
        std::uint64_t lastUsed = 0;
        int asks = 0;
    };
    std::unordered_map<TurnKey, Turned, TurnHash> turned_;
    static constexpr std::uint64_t kStretchKeep = 120; // frames a stretched raster outlives its last use
    bool software_ = false;                            // SDL's software renderer
    bool preStretch_ = false;
    std::uint64_t frameNo_ = 0;
    std::unordered_map<StretchKey, Stretched, StretchHash> stretched_;
    // Kept storage for the triangles of lines and radial fills.
    std::vector<Vec2f> tris_;
    std::vector<Geometry::Vertex> radial_;
    std::vector<SDL_Vertex> verts_;
};

} // namespace hx
