#include "platform/render/SdlBackend.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <SDL_image.h>
#include <fmt/core.h>

#include "platform/OutputFile.h"
#include "platform/render/Geometry.h"

namespace hx {

namespace {

// Encodes a surface as PNG in memory, then writes the file with every write checked: written
// straight to the file, a full disk or an I/O error could go unnoticed and a cut-off image be
// reported as saved.
bool writePng(SDL_Surface* shot, const std::string& path, std::string& why) {
    std::vector<unsigned char> bytes;
    SDL_RWops* mem = SDL_AllocRW();
    if (!mem) {
        why = SDL_GetError();
        return false;
    }
    mem->hidden.unknown.data1 = &bytes;
    mem->size = [](SDL_RWops* rw) -> Sint64 {
        return Sint64(static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1)->size());
    };
    mem->seek = [](SDL_RWops* rw, Sint64, int whence) -> Sint64 {
        // The encoder only asks where it is; it never moves back.
        if (whence != RW_SEEK_CUR && whence != RW_SEEK_END) return -1;
        return Sint64(static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1)->size());
    };
    mem->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    mem->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        auto* out = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
        const auto* p = static_cast<const unsigned char*>(data);
        out->insert(out->end(), p, p + size * count);
        return count;
    };
    mem->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    if (IMG_SavePNG_RW(shot, mem, 1) != 0) {
        why = IMG_GetError();
        return false;
    }
    // A plain file only (a FIFO would hang the game), and never half a picture under the name.
    return OutputFile::writeWhole(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                  &why);
}

Uint8 byte(float c) {
    return static_cast<Uint8>(std::clamp(std::lround(c * 255.f), 0L, 255L));
}
SDL_Color sdlColor(Color c) {
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void tintTexture(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(t, byte(c.a));
}

bool finite(Vec2f v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

std::uint32_t floatBits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Walks the new frame's n commands against the shown frame's m in order, as both damage searches
// do: a greedy walk that looks a little ahead to get past inserted or removed commands.
// `match(i, j)` is non-zero when new command i and shown command j draw the same (`matched` gets
// that value); new commands left unmatched go to `fresh`, shown ones to `gone`. Stops with false as
// soon as `tooMany()` says so much changed that a full frame is cheaper.
template <class Match, class Matched, class Fresh, class Gone, class TooMany>
bool walkCommands(std::size_t n, std::size_t m, Match match, Matched matched, Fresh fresh, Gone gone, TooMany tooMany) {
    constexpr std::size_t kLook = 16;
    std::size_t i = 0, j = 0;
    while (i < n && j < m) {
        if (const int k = match(i, j)) {
            matched(k, i);
            ++i;
            ++j;
        } else {
            std::size_t removed = 0, inserted = 0; // shown commands removed / new ones inserted before a match
            for (std::size_t g = 1; g <= kLook && j + g < m && !removed; ++g)
                if (match(i, j + g)) removed = g;
            for (std::size_t g = 1; g <= kLook && i + g < n && !inserted; ++g)
                if (match(i + g, j)) inserted = g;
            if (removed && (!inserted || removed <= inserted)) {
                for (; removed; --removed) gone(j++);
            } else if (inserted) {
                for (; inserted; --inserted) fresh(i++);
            } else {
                fresh(i++);
                gone(j++);
            }
        }
        if (tooMany()) return false;
    }
    for (; i < n; ++i) fresh(i);
    for (; j < m; ++j) gone(j);
    return true;
}

} // namespace

SdlBackend::SdlBackend(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface, bool ownsVideo)
    : window_(window), renderer_(renderer), surface_(surface), ownsVideo_(ownsVideo), textures_(renderer),
      texts_(renderer, fonts_) {
    if (window_) SDL_AddEventWatch(&SdlBackend::onEvent, this);
    SDL_RendererInfo info;
    const bool software = SDL_GetRendererInfo(renderer_, &info) == 0 && SDL_strcmp(info.name, "software") == 0;
    software_ = software;
    screenKept_ = software;
    preStretch_ = software;
}

SdlBackend::~SdlBackend() {
    if (window_) SDL_DelEventWatch(&SdlBackend::onEvent, this);
    // Textures go before their renderer.
    dropStretched(true);
    texts_.clear();
    textures_.clear();
    for (SDL_Texture* t : {frame_, still_, scratch_, back_})
        if (t) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A window that was covered or resized needs its pixels again even when the frame has not changed.
int SdlBackend::onEvent(void* self, SDL_Event* e) {
    auto* b = static_cast<SdlBackend*>(self);
    if (e->type == SDL_WINDOWEVENT && e->window.windowID == SDL_GetWindowID(b->window_)) {
        const auto ev = e->window.event;
        if (ev == SDL_WINDOWEVENT_EXPOSED || ev == SDL_WINDOWEVENT_SHOWN || ev == SDL_WINDOWEVENT_RESTORED ||
            ev == SDL_WINDOWEVENT_SIZE_CHANGED)
            b->exposed_ = true;
    }
    return 1;
}

// During a frame the output keeps the size it had at its start (everything drawn is laid out and
// culled for that size, and asking SDL for every drawn thing is not free); between frames, SDL's.
int SdlBackend::width() const {
    if (inFrame_) return outW_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlBackend::height() const {
    if (inFrame_) return outH_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

float SdlBackend::pixelDensity() const {
    if (!window_) return 1;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    return ww > 0 ? static_cast<float>(width()) / static_cast<float>(ww) : 1.f;
}

const char* SdlBackend::rendererName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
}

TextureId SdlBackend::texture(std::string_view artName, int pixelW, int pixelH) {
    return textures_.get(artName, pixelW, pixelH);
}

void SdlBackend::invalidate() {
    haveFrame_ = false;
    stillValid_ = false;
}

void SdlBackend::setIncremental(bool on) {
    incremental_ = on;
    preStretch_ = on && software_;
    stillValid_ = false;
}

bool SdlBackend::ensureTargets() {
    // The targets follow the output size: a resized window gets new ones.
    SDL_SetRenderTarget(renderer_, nullptr);
    const int w = std::max(1, width()), h = std::max(1, height());
    if (frame_ && still_ && w == targetW_ && h == targetH_) return true;
    for (SDL_Texture** t : {&scratch_, &back_}) {
        if (*t) SDL_DestroyTexture(*t);
        *t = nullptr; // made when first needed
    }
    screenInSync_ = false;
    // With SDL's software renderer in a window the frames are kept in the window surface's own format
    // when it is ARGB's without the alpha (what an X server's 24-bit visual gives): the present's copy is
    // then a plain copy of memory, not a conversion of every pixel. Every colour is worked out the same
    // way on either format (the blends do not read the target's alpha); only the alpha, which is not
    // shown, is left out.
    frameFormat_ = SDL_PIXELFORMAT_ARGB8888;
    if (window_ && software_)
        if (SDL_Surface* shown = SDL_GetWindowSurface(window_);
            shown && shown->format->format == SDL_PIXELFORMAT_RGB888)
            frameFormat_ = SDL_PIXELFORMAT_RGB888;
    // In that format the shown frame is the window surface itself: drawn there, it is shown by the
    // present without any copy, and a scroll moves the surface's own rows.
    onSurface_ = frameFormat_ == SDL_PIXELFORMAT_RGB888;
    for (SDL_Texture** t : {&frame_, &still_}) {
        if (*t) SDL_DestroyTexture(*t);
        *t = SDL_CreateTexture(renderer_, frameFormat_, SDL_TEXTUREACCESS_TARGET, w, h);
        if (*t) {
            // Copied whole and unscaled: every pixel as it is.
            SDL_SetTextureBlendMode(*t, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(*t, SDL_ScaleModeNearest);
        }
    }
    targetW_ = w;
    targetH_ = h;
    invalidate();
    if (!frame_ || !still_) {
        static bool told = false;
        if (!told)
            fmt::print(stderr, "render: no target textures ({}); screenshots need the software backend\n",
                       SDL_GetError());
        told = true;
        return false;
    }
    return true;
}

void SdlBackend::beginFrame(Color clear) {
    recording_.clear();
    inFrame_ = false; // the size as SDL has it now
    outW_ = width();
    outH_ = height();
    clear_ = clear;
    inFrame_ = true;
}

void SdlBackend::drawSprite(const SpriteDraw& s) {
    if (!inFrame_ || !textures_.texture(s.texture) || !finite(s.center) || !finite(s.size) || !std::isfinite(s.angle))
        return;
    const float fill = std::clamp(std::isfinite(s.fill) ? s.fill : 1.f, 0.f, 1.f);
    if (fill <= 0 || s.size.x == 0 || s.size.y == 0 || s.tint.a <= 0) return;
    // The turned quad's box: half extents |w cos| + |h sin| and |w sin| + |h cos|.
    const float rad = s.angle * 3.14159265f / 180.f, c = std::fabs(std::cos(rad)), n = std::fabs(std::sin(rad));
    const float hw = std::fabs(s.size.x) / 2, hh = std::fabs(s.size.y) / 2;
    const float ex = s.angle == 0 ? hw : hw * c + hh * n, ey = s.angle == 0 ? hh : hw * n + hh * c;
    keep(recording_.addSprite(s), s.center.x - ex, s.center.y - ey, s.center.x + ex, s.center.y + ey);
}

// Sets the bounds of the command just recorded, with a margin for rounding and filtering, and drops
// it when it lies wholly outside the output.
namespace {
constexpr float kMargin = 2;
} // namespace

void SdlBackend::keep(DrawList::Command& c, float left, float top, float right, float bottom) {
    c.left = left - kMargin;
    c.top = top - kMargin;
    c.right = right + kMargin;
    c.bottom = bottom + kMargin;
    if (c.right < 0 || c.bottom < 0 || c.left > float(outW_) || c.top > float(outH_)) recording_.dropLast();
}

void SdlBackend::drawRect(Vec2f topLeft, Vec2f size, Color c) {
    if (!inFrame_ || c.a <= 0 || !finite(topLeft) || !finite(size)) return;
    keep(recording_.addRect(topLeft, size, c), std::min(topLeft.x, topLeft.x + size.x),
         std::min(topLeft.y, topLeft.y + size.y), std::max(topLeft.x, topLeft.x + size.x),
         std::max(topLeft.y, topLeft.y + size.y));
}

void SdlBackend::drawLine(const std::vector<Vec2f>& points, float width, Color c) {
    if (!inFrame_ || c.a <= 0 || points.size() < 2 || !(width > 0) ||
        !std::all_of(points.begin(), points.end(), finite))
        return;
    float l = points[0].x, t = points[0].y, r = l, b = t;
    for (Vec2f p : points) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    const float half = width / 2;
    keep(recording_.addLine(points, width, c), l - half, t - half, r + half, b + half);
}

void SdlBackend::drawText(const TextDraw& t) {
    if (!inFrame_ || t.text.empty() || !finite(t.anchor) || (t.color.a <= 0 && t.outline.a <= 0)) return;
    DrawList::Command& c = recording_.addText(t);
    const Box box = textBox(recording_, c);
    if (box.right <= box.left) {
        recording_.dropLast();
        return;
    }
    keep(c, box.left, box.top, box.right, box.bottom);
}

// Where a text command lands: its raster's box placed as drawTextNow places it.
SdlBackend::Box SdlBackend::textBox(const DrawList& list, const DrawList::Command& c) {
    const TextCache::Entry* e = textEntry(list, c);
    if (!e) return {};
    const float w = static_cast<float>(e->boxW()), h = static_cast<float>(e->boxH());
    float x = c.a.x;
    if (c.align == TextAlign::Center)
        x -= w / 2;
    else if (c.align == TextAlign::Right)
        x -= w;
    // Whole pixels keep the glyphs sharp.
    x = std::round(x);
    const float y = std::round(c.a.y - h / 2);
    return {x, y, x + w, y + h};
}

const TextCache::Entry* SdlBackend::textEntry(const DrawList& list, const DrawList::Command& c) {
    const int size = FontCache::roundSize(c.width);
    const int ring = c.outline.a > 0 && std::isfinite(c.outlineWidth)
                         ? std::clamp(static_cast<int>(std::lround(c.outlineWidth)), 0, 64)
                         : 0;
    return texts_.get(list.text(c), size, c.bold, ring, c.align);
}

// How a sprite command is drawn: the art, the part of it and where (a negative size is a flip).
bool SdlBackend::planSprite(const DrawList::Command& c, SpritePlan& p) const {
    p.tex = textures_.texture(c.texture);
    if (!p.tex) return false;
    const float fill = std::clamp(std::isfinite(c.fill) ? c.fill : 1.f, 0.f, 1.f);
    const float sw = std::fabs(c.b.x), sh = std::fabs(c.b.y);
    SpriteDraw& d = p.d;
    d.texture = c.texture;
    d.center = c.a;
    d.size = {sw, sh};
    d.angle = c.angle;
    d.tint = c.color;
    d.flipX = c.flipX != (c.b.x < 0);
    d.flipY = c.flipY != (c.b.y < 0);
    d.fill = fill;
    d.fillMode = c.fillMode;
    p.radial = d.fillMode == 2 && fill < 1;
    if (p.radial) return true;
    int tw = 0, th = 0;
    SDL_QueryTexture(p.tex, nullptr, nullptr, &tw, &th);
    const float x0 = d.center.x - sw / 2, y0 = d.center.y - sh / 2;
    p.dst = {x0, y0, sw, sh};
    p.src = {0, 0, tw, th};
    if (fill < 1 && d.fillMode == 0) { // the left part of the quad as seen on screen
        p.dst.w = sw * fill;
        p.src.w = std::max(1, static_cast<int>(std::lround(tw * fill)));
        if (d.flipX) p.src.x = tw - p.src.w;
    } else if (fill < 1 && d.fillMode == 1) { // the bottom part
        p.dst.h = sh * fill;
        p.dst.y = y0 + sh - p.dst.h;
        p.src.h = std::max(1, static_cast<int>(std::lround(th * fill)));
        if (!d.flipY) p.src.y = th - p.src.h;
    }
    // Turn about the whole sprite's centre, not the shown part's.
    p.pivot = {d.center.x - p.dst.x, d.center.y - p.dst.y};
    p.flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
    const double turn = -d.angle;
    p.plain = p.flip == 0 && static_cast<int>(turn / 360) == turn / 360; // SDL copies it unturned
    return true;
}

// Whether the command draws only through the clip, so cutting it to a box gives each pixel in the
// box the value the whole command gives it: filled rectangles, texts, unscaled copies (kept
// stretched or turned rasters among them). Asks no cache to make anything.
bool SdlBackend::clipSafe(const DrawList::Command& c) const {
    if (c.kind == DrawList::Kind::Rect || c.kind == DrawList::Kind::Text) return true;
    if (c.kind == DrawList::Kind::Line) return false;
    SpritePlan p;
    if (!planSprite(c, p)) return true; // draws nothing
    if (p.radial) return false;
    const int dw = static_cast<int>(p.dst.w), dh = static_cast<int>(p.dst.h);
    if (p.d.angle == 0 && p.flip == 0) {
        if (dw <= 0 || dh <= 0 || (dw == p.src.w && dh == p.src.h)) return true;
        if (!preStretch_) return false;
        auto it = stretched_.find({c.texture, p.src.x, p.src.y, p.src.w, p.src.h, dw, dh});
        return it != stretched_.end() && it->second.texture;
    }
    if (!preStretch_ || p.plain || dw <= 0 || dh <= 0) return false;
    auto it = turned_.find({c.texture, p.src.x, p.src.y, p.src.w, p.src.h, dw, dh, p.flip, floatBits(p.d.angle),
                            floatBits(p.pivot.x), floatBits(p.pivot.y)});
    return it != turned_.end() && it->second.texture;
}

void SdlBackend::drawSpriteNow(const DrawList::Command& c, const SDL_Rect* box) {
    SpritePlan p;
    if (!planSprite(c, p)) return;
    SDL_Texture* tex = p.tex;
    const SpriteDraw& d = p.d;
    if (p.radial) {
        clipTo(nullptr);
        return drawRadial(tex, d);
    }
    const SDL_FRect& dst = p.dst;
    const SDL_Rect& src = p.src;
    if (preStretch_ && d.angle == 0 && !d.flipX && !d.flipY) {
        // The size SDL's software renderer gives the quad: it drops the fractions.
        const int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
        if (dw > 0 && dh > 0 && (dw != src.w || dh != src.h))
            if (SDL_Texture* pre = stretched(c.texture, tex, src, dw, dh)) {
                clipTo(box);
                tintTexture(pre, d.tint);
                const SDL_FRect at{dst.x, dst.y, static_cast<float>(dw), static_cast<float>(dh)};
                SDL_RenderCopyF(renderer_, pre, nullptr, &at);
                return;
            }
    }
    const SDL_FPoint pivot = p.pivot;
    const int flip = p.flip;
    const double turn = -d.angle;
    if (preStretch_ && !p.plain)
        if (const Turned* t = turned(c.texture, tex, src, dst, d.angle, pivot, flip)) {
            clipTo(box);
            tintTexture(t->texture, d.tint);
            const SDL_Rect at{static_cast<int>(dst.x) + t->at.x, static_cast<int>(dst.y) + t->at.y, t->at.w, t->at.h};
            SDL_RenderCopy(renderer_, t->texture, nullptr, &at);
            return;
        }
    // Copied unscaled and unturned, it is cut exactly; scaled, it is drawn whole (a cut shifts how it
    // is sampled), and so is a turned one.
    const bool unscaled = static_cast<int>(dst.w) == src.w && static_cast<int>(dst.h) == src.h;
    clipTo(p.plain && d.angle == 0 && unscaled ? box : nullptr);
    tintTexture(tex, d.tint);
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, turn, &pivot, static_cast<SDL_RendererFlip>(flip));
}

namespace {

// Where SDL's software renderer puts a w x h raster turned by `angle` degrees about `center`,
// from the drawn rectangle's corner: the same sums in the same order as its rotozoom sizing, so
// the box is the one it makes.
SDL_Rect turnedBox(int w, int h, double angle, SDL_FPoint center) {
    const double rad = angle * (M_PI / 180.0), sn = std::sin(rad), cs = std::cos(rad);
    double xs[4], ys[4];
    const double px[4] = {0.5, w - 0.5, 0.5, w - 0.5}, py[4] = {0.5, 0.5, h - 0.5, h - 0.5};
    for (int i = 0; i < 4; ++i) {
        const double sx = px[i] - center.x, sy = py[i] - center.y;
        xs[i] = cs * sx - sn * sy + center.x;
        ys[i] = sn * sx + cs * sy + center.y;
    }
    const int minx = static_cast<int>(std::floor(std::min(std::min(xs[0], xs[1]), std::min(xs[2], xs[3]))));
    const int maxx = static_cast<int>(std::ceil(std::max(std::max(xs[0], xs[1]), std::max(xs[2], xs[3]))));
    const int miny = static_cast<int>(std::floor(std::min(std::min(ys[0], ys[1]), std::min(ys[2], ys[3]))));
    const int maxy = static_cast<int>(std::ceil(std::max(std::max(ys[0], ys[1]), std::max(ys[2], ys[3]))));
    SDL_Rect r{minx, miny, maxx - minx, maxy - miny};
    const int quarter = static_cast<int>(angle / 90);
    if (quarter == angle / 90) { // a multiple of 90 degrees: SDL takes the size from the raster
        if (((quarter % 4) + 4) % 4 & 1) {
            r.w = h;
            r.h = w;
        } else {
            r.w = w;
            r.h = h;
        }
    }
    return r;
}

} // namespace

// A turned (or mirrored) sprite kept as SDL's software renderer makes it: the art scaled to the drawn
// size into a raster of the target's format, then turned. The kept raster is that turned raster
// itself, drawn by the renderer on a clear target (its three-step copy for unblended rasters writes
// the turned pixels as they are), so blending it unscaled at the box SDL would use gives the same
// pixels without scaling and turning every frame. Only where the turn's intermediate raster has
// the target's format (always, when the art is scaled or cut), so the final blend is the same one.
const SdlBackend::Turned* SdlBackend::turned(TextureId id, SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst,
                                             float angle, SDL_FPoint pivot, int flip) {
    const int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
    if (dw <= 0 || dh <= 0) return nullptr;
    const TurnKey key{
        id, src.x, src.y, src.w, src.h, dw, dh, flip, floatBits(angle), floatBits(pivot.x), floatBits(pivot.y)};
    Turned& t = turned_[key];
    t.lastUsed = frameNo_;
    if (t.texture) return &t;
    if (t.asks < 0 || ++t.asks < 2) return nullptr;
    Uint32 format = 0;
    int tw = 0, th = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    if (SDL_QueryTexture(tex, &format, nullptr, &tw, &th) != 0) return nullptr;
    SDL_GetTextureBlendMode(tex, &blend);
    const bool whole8888 = SDL_BITSPERPIXEL(format) == 32 && SDL_PIXELLAYOUT(format) == SDL_PACKEDLAYOUT_8888 &&
                           SDL_ISPIXELFORMAT_ALPHA(format);
    const bool converted = !whole8888 || !(src.x == 0 && src.y == 0 && src.w == dw && src.h == dh) ||
                           !(src.x == 0 && src.y == 0 && src.w == tw && src.h == th);
    const double turn = -angle;
    const SDL_Rect box = turnedBox(dw, dh, turn, pivot);
    if (blend != SDL_BLENDMODE_BLEND || (!converted && format != SDL_PIXELFORMAT_ARGB8888) || box.w <= 0 ||
        box.h <= 0) {
        t.asks = -1; // never kept
        return nullptr;
    }
    t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, box.w, box.h);
    if (!t.texture) return nullptr;
    clipTo(nullptr); // a change of target drops the clip
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, t.texture);
    clearTarget({0, 0, 0, 0});
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    tintTexture(tex, Color::white());
    const SDL_FRect at{static_cast<float>(-box.x), static_cast<float>(-box.y), dst.w, dst.h};
    SDL_RenderCopyExF(renderer_, tex, &src, &at, turn, &pivot, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureBlendMode(tex, blend);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, target);
    t.at = box;
    return &t;
}

// The art stretched to the size it is drawn at, kept while it is drawn at that size. SDL's software
// renderer draws a scaled, blended sprite by stretching it into a scratch surface of the drawn size
// and blending that; the kept raster is made by the same stretch, so blending it unscaled gives the
// same pixels without stretching every frame. Made once a size has been asked for twice, so a
// sprite that grows smoothly is not stretched twice over.
SDL_Texture* SdlBackend::stretched(TextureId id, SDL_Texture* tex, const SDL_Rect& src, int w, int h) {
    const StretchKey key{id, src.x, src.y, src.w, src.h, w, h};
    Stretched& s = stretched_[key];
    s.lastUsed = frameNo_;
    if (s.texture) return s.texture;
    if (++s.asks < 2) return nullptr;
    Uint32 format = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    if (SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
    SDL_GetTextureBlendMode(tex, &blend);
    s.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!s.texture) return nullptr;
    clipTo(nullptr); // a change of target drops the clip
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, s.texture);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    tintTexture(tex, Color::white());
    const SDL_Rect whole{0, 0, w, h};
    SDL_RenderCopy(renderer_, tex, &src, &whole);
    SDL_SetTextureBlendMode(tex, blend);
    SDL_SetTextureBlendMode(s.texture, blend);
    SDL_SetRenderTarget(renderer_, target);
    return s.texture;
}

void SdlBackend::dropStretched(bool all) {
    // The stretched and the turned rasters: each one not drawn for a while (or all of them) goes.
    const auto drop = [&](auto& kept) {
        for (auto it = kept.begin(); it != kept.end();) {
            if (all || frameNo_ - it->second.lastUsed > kStretchKeep) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = kept.erase(it);
            } else {
                ++it;
            }
        }
    };
    drop(stretched_);
    drop(turned_);
}

void SdlBackend::drawRadial(SDL_Texture* tex, const SpriteDraw& s) {
    Geometry::radialFill(s, radial_);
    if (radial_.empty()) return;
    verts_.clear();
    const SDL_Color c = sdlColor(s.tint);
    for (const auto& v : radial_) verts_.push_back({{v.pos.x, v.pos.y}, c, {v.uv.x, v.uv.y}});
    tintTexture(tex, Color::white()); // the vertex colour carries the tint
    SDL_RenderGeometry(renderer_, tex, verts_.data(), static_cast<int>(verts_.size()), nullptr, 0);
}

void SdlBackend::drawLineNow(const DrawList& list, const DrawList::Command& c) {
    Geometry::polyline(list.points(c), c.width, tris_);
    if (tris_.empty()) return;
    verts_.clear();
    const SDL_Color col = sdlColor(c.color);
    // Triangles without a texture take the renderer's draw blend mode: set it, or the line would
    // blend or not depending on what was drawn before it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (Vec2f p : tris_) verts_.push_back({{p.x, p.y}, col, {0, 0}});
    SDL_RenderGeometry(renderer_, nullptr, verts_.data(), static_cast<int>(verts_.size()), nullptr, 0);
}

void SdlBackend::drawTextNow(const DrawList& list, const DrawList::Command& c) {
    const TextCache::Entry* e = textEntry(list, c);
    if (!e) return;
    const Box box = textBox(list, c);
    const float x = box.left, y = box.top;
    if (e->outline) {
        tintTexture(e->outline, c.outline);
        const SDL_FRect r{x, y, static_cast<float>(e->outlineW), static_cast<float>(e->outlineH)};
        SDL_RenderCopyF(renderer_, e->outline, nullptr, &r);
    }
    if (c.color.a > 0) {
        tintTexture(e->fill, c.color);
        const float inset = static_cast<float>(e->outline ? e->outlinePx : 0);
        const SDL_FRect r{x + inset, y + inset, static_cast<float>(e->fillW), static_cast<float>(e->fillH)};
        SDL_RenderCopyF(renderer_, e->fill, nullptr, &r);
    }
}

// Draws commands from..to. With `only`, just those that reach into that box, and those whose
// pixels do not depend on where they are cut (unscaled copies: kept stretches and text; filled
// rectangles) are cut to the box; scaled or turned sprites and triangles are drawn whole, since
// cutting them would shift how they are sampled.
void SdlBackend::replay(const DrawList& list, std::size_t from, std::size_t to, const SDL_Rect* only) {
    for (std::size_t i = from; i < to; ++i) {
        const DrawList::Command& c = list[i];
        if (only && (c.right < float(only->x) || c.bottom < float(only->y) || c.left > float(only->x + only->w) ||
                     c.top > float(only->y + only->h)))
            continue;
        switch (c.kind) {
        case DrawList::Kind::Sprite:
            drawSpriteNow(c, only);
            break;
        case DrawList::Kind::Rect: {
            clipTo(only);
            // An opaque fill blended gives exactly its own colour: filled straight, it costs far less.
            SDL_SetRenderDrawBlendMode(renderer_, byte(c.color.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, byte(c.color.r), byte(c.color.g), byte(c.color.b), byte(c.color.a));
            const SDL_FRect r{c.a.x, c.a.y, c.b.x, c.b.y};
            SDL_RenderFillRectF(renderer_, &r);
            break;
        }
        case DrawList::Kind::Line:
            clipTo(nullptr);
            drawLineNow(list, c);
            break;
        case DrawList::Kind::Text:
            clipTo(only);
            drawTextNow(list, c);
            break;
        }
    }
    clipTo(nullptr);
}

void SdlBackend::clipTo(const SDL_Rect* box) {
    if (box == clip_) return;
    SDL_RenderSetClipRect(renderer_, box);
    clip_ = box;
}

void SdlBackend::clearTarget(Color c) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    SDL_RenderClear(renderer_);
}

// `boxes`: only these changed since the last present. SDL's software renderer draws on the
// window's own surface, which keeps its pixels between presents, so only those boxes are copied
// there; other renderers lose the back buffer at a present and get the whole frame.
void SdlBackend::present(const std::vector<SDL_Rect>* boxes) {
    if (!window_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    if (onSurface_) {
        // Nothing to copy: the frame is on the window surface.
    } else if (boxes && screenKept_ && screenInSync_ && !exposed_) {
        for (const SDL_Rect& r : *boxes) SDL_RenderCopy(renderer_, frame_, &r, &r);
    } else {
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
    screenInSync_ = true;
    exposed_ = false;
}

Vec2f SdlBackend::measureText(std::string_view text, float pixelSize, bool bold) {
    return fonts_.measure(text, pixelSize, bold);
}

void SdlBackend::endFrame() {
    if (!inFrame_) return;
    inFrame_ = false;
    if (!ensureTargets()) {
        // No target textures: draw straight to the output, every frame.
        clearTarget(clear_);
        replay(recording_, 0, recording_.size());
        if (window_) SDL_RenderPresent(renderer_);
        ++drawn_;
        return;
    }
    if (textures_.clears() != textureClears_) { // ids in the shown frame may name other art now
        textureClears_ = textures_.clears();
        invalidate();
        dropStretched(true);
    }
    if (++frameNo_ % kStretchKeep == 0) dropStretched(false);
    if (onSurface_ && exposed_) invalidate(); // the surface may have been made anew: the next frame whole
    const bool sameStart = haveFrame_ && clear_ == shownClear_;
    if (sameStart && recording_ == shown_) {
        ++skipped_;
        if (exposed_) present();
        return;
    }
    // The commands this frame shares with the shown one, from the start, can come from the still
    // layer. It is drawn anew when the shared part shrinks below it, and grows over what has stayed
    // the same for a while (growing it over something about to move would only mean drawing it anew).
    const std::size_t shared = sameStart ? recording_.commonPrefix(shown_) : 0;
    if (stillValid_ && stillCount_ > shared) stillValid_ = false;
    std::size_t want = stillValid_ ? stillCount_ : shared;
    if (stillValid_ && shared > stillCount_) {
        growMin_ = growFrames_ == 0 ? shared : std::min(growMin_, shared);
        if (++growFrames_ >= kGrowFrames) {
            want = growMin_;
            growFrames_ = 0;
        }
    } else {
        growFrames_ = 0;
    }
    if (incremental_ && want > 0 && (!stillValid_ || want > stillCount_)) {
        SDL_SetRenderTarget(renderer_, still_);
        if (!stillValid_) {
            clearTarget(clear_);
            stillCount_ = 0;
            stillValid_ = true;
            ++rebuilds_;
        }
        replay(recording_, stillCount_, want);
        stillCount_ = want;
    }
    lastDamage_ = 0;
    if (incremental_ && sameStart && findDamage() && drawDamage(shownTarget())) {
        shown_.swap(recording_);
        ++drawn_;
        present(&damage_);
        return;
    }
    if (incremental_ && sameStart && software_ && findScroll() && drawScroll()) {
        shown_.swap(recording_);
        ++drawn_;
        present();
        return;
    }
    lastDamage_ = 0;
    SDL_SetRenderTarget(renderer_, shownTarget());
    std::size_t from = 0;
    if (stillValid_) {
        SDL_RenderCopy(renderer_, still_, nullptr, nullptr);
        from = stillCount_;
    } else {
        clearTarget(clear_);
    }
    replay(recording_, from, recording_.size());
    lastStill_ = from;
    shown_.swap(recording_);
    shownClear_ = clear_;
    haveFrame_ = true;
    ++drawn_;
    present();
}

// The parts of the output that differ between the shown frame and the new one. Commands are
// matched in order (a greedy walk that looks a little ahead to get past inserted or removed ones);
// a pixel that no unmatched command touches is covered by the same commands in the same order in
// both frames, so it is already right. False when so much changed that a full frame is cheaper.
bool SdlBackend::findDamage() {
    damage_.clear();
    const std::size_t n = recording_.size(), m = shown_.size();
    auto add = [&](const DrawList::Command& c) {
        const int l = std::max(0, static_cast<int>(std::floor(c.left)));
        const int t = std::max(0, static_cast<int>(std::floor(c.top)));
        const int r = std::min(outW_, static_cast<int>(std::ceil(c.right)));
        const int b = std::min(outH_, static_cast<int>(std::ceil(c.bottom)));
        if (r > l && b > t) damage_.push_back({l, t, r - l, b - t});
    };
    const bool fewEnough = walkCommands(
        n, m, [&](std::size_t i, std::size_t j) { return recording_.same(i, shown_, j) ? 1 : 0; },
        [](int, std::size_t) {}, [&](std::size_t i) { add(recording_[i]); }, [&](std::size_t j) { add(shown_[j]); },
        [&] { return damage_.size() > 256; });
    if (!fewEnough) return false;
    mergeDamage();
    long total = 0;
    for (const SDL_Rect& r : damage_) total += static_cast<long>(r.w) * r.h;
    lastDamage_ = total;
    return total * 2 < static_cast<long>(outW_) * outH_;
}

// Boxes that overlap or lie close are merged, so a moving sprite is one box, not two. Then, while
// there are more than a few, the two whose union adds the least area are merged (each box costs a
// pass over the commands and a few copies).
void SdlBackend::mergeDamage() {
    auto area = [](const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; };
    auto unite = [&](std::size_t a, std::size_t b) {
        SDL_Rect u;
        SDL_UnionRect(&damage_[a], &damage_[b], &u);
        damage_[a] = u;
        damage_.erase(damage_.begin() + static_cast<long>(b));
    };
    constexpr std::size_t kMany = 64, kFew = 16;
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t a = 0; a < damage_.size() && !merged; ++a)
            for (std::size_t b = a + 1; b < damage_.size() && !merged; ++b) {
                SDL_Rect u;
                SDL_UnionRect(&damage_[a], &damage_[b], &u);
                if (area(u) <= area(damage_[a]) + area(damage_[b]) + 32 * 32 || damage_.size() > kMany) {
                    unite(a, b);
                    merged = true;
                }
            }
    }
    while (damage_.size() > kFew) {
        std::size_t bestA = 0, bestB = 1;
        long bestCost = -1;
        for (std::size_t a = 0; a < damage_.size(); ++a)
            for (std::size_t b = a + 1; b < damage_.size(); ++b) {
                SDL_Rect u;
                SDL_UnionRect(&damage_[a], &damage_[b], &u);
                const long cost = area(u) - area(damage_[a]) - area(damage_[b]);
                if (bestCost < 0 || cost < bestCost) {
                    bestCost = cost;
                    bestA = a;
                    bestB = b;
                }
            }
        unite(bestA, bestB);
    }
}

// The whole-pixel corner SDL's software renderer draws a command at, for those whose pixels are
// the same wherever that corner lies (unturned, unmirrored sprites, kept stretches included;
// rectangles; texts): moved by whole pixels they draw the same pixels moved.
bool SdlBackend::placement(const DrawList::Command& c, int& x, int& y) const {
    switch (c.kind) {
    case DrawList::Kind::Sprite: {
        if (c.angle != 0 || c.flipX || c.flipY || !(c.b.x > 0) || !(c.b.y > 0)) return false;
        const float fill = std::clamp(std::isfinite(c.fill) ? c.fill : 1.f, 0.f, 1.f);
        if (c.fillMode == 2 && fill < 1) return false;
        const float x0 = c.a.x - c.b.x / 2, y0 = c.a.y - c.b.y / 2;
        float top = y0;
        if (fill < 1 && c.fillMode == 1) top = y0 + c.b.y - c.b.y * fill;
        if (!(std::fabs(x0) < 1e8f) || !(std::fabs(top) < 1e8f)) return false;
        x = static_cast<int>(x0);
        y = static_cast<int>(top);
        return true;
    }
    case DrawList::Kind::Rect:
        if (!(c.b.x > 0) || !(c.b.y > 0) || !(std::fabs(c.a.x) < 1e8f) || !(std::fabs(c.a.y) < 1e8f)) return false;
        x = static_cast<int>(c.a.x);
        y = static_cast<int>(c.a.y);
        return true;
    case DrawList::Kind::Text: // drawn at its box's whole-pixel corner
        x = static_cast<int>(std::lround(c.left + kMargin));
        y = static_cast<int>(std::lround(c.top + kMargin));
        return true;
    case DrawList::Kind::Line:
        return false;
    }
    return false;
}

// A frame that is the shown one moved up or down by whole pixels in most of its commands (the map
// scrolled): finds how far (the move most of the commands that are drawn alike made), then the
// boxes where the moved copy of the shown frame would be wrong: the strip that comes into view,
// every command that did not make the move (drawn in the new frame, or drawn in the shown one and so
// in the copy), and the edges of filled rectangles that stayed. Any other pixel is covered by the
// same commands in the same order in both frames, each moved by the same whole pixels, so the moved
// copy has it right. False when there is no such move or so much is left that a full frame is cheaper.
bool SdlBackend::findScroll() {
    const std::size_t n = recording_.size(), m = shown_.size();
    if (n == 0 || m == 0) return false;
    constexpr std::size_t kNear = 24;
    auto place = [this](const DrawList& list, std::vector<Placed>& out) {
        out.resize(list.size());
        for (std::size_t k = 0; k < list.size(); ++k) out[k].ok = placement(list[k], out[k].x, out[k].y);
    };
    place(recording_, placedNew_);
    place(shown_, placedShown_);
    std::vector<std::pair<int, int>>& votes = votes_; // move, commands that made it
    votes.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const Placed& p = placedNew_[i];
        if (!p.ok) continue;
        for (std::size_t j = i > kNear ? i - kNear : 0; j < std::min(m, i + kNear + 1); ++j) {
            const Placed& q = placedShown_[j];
            if (!q.ok || q.x != p.x || q.y == p.y || recording_[i].texture != shown_[j].texture ||
                !recording_.sameShape(i, shown_, j))
                continue;
            const int move = p.y - q.y;
            auto v = std::find_if(votes.begin(), votes.end(), [&](const auto& e) { return e.first == move; });
            if (v == votes.end())
                votes.emplace_back(move, 1);
            else
                ++v->second;
        }
    }
    if (votes.empty()) return false;
    const auto best =
        std::max_element(votes.begin(), votes.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    const int dy = best->first;
    if (best->second < 4 || std::abs(dy) * 2 >= outH_) return false;

    damage_.clear();
    auto add = [&](float l, float t, float r, float b) {
        const int il = std::max(0, static_cast<int>(std::floor(l))), it = std::max(0, static_cast<int>(std::floor(t)));
        const int ir = std::min(outW_, static_cast<int>(std::ceil(r)));
        const int ib = std::min(outH_, static_cast<int>(std::ceil(b)));
        if (ir > il && ib > it) damage_.push_back({il, it, ir - il, ib - it});
    };
    auto addNew = [&](const DrawList::Command& c) { add(c.left, c.top, c.right, c.bottom); };
    auto addShown = [&](const DrawList::Command& c) { // where the copy carries it
        add(c.left, c.top + float(dy), c.right, c.bottom + float(dy));
    };
    // 1: moved with the rest; 2: the same in the same place.
    auto match = [&](std::size_t i, std::size_t j) {
        const Placed &p = placedNew_[i], &q = placedShown_[j];
        if (p.ok && q.ok && p.x == q.x && p.y - q.y == dy && recording_.sameShape(i, shown_, j)) return 1;
        return recording_.same(i, shown_, j) ? 2 : 0;
    };
    auto stayed = [&](std::size_t i) {
        const DrawList::Command& c = recording_[i];
        int x = 0, y = 0;
        if (c.kind == DrawList::Kind::Rect && placement(c, x, y)) {
            // One colour all over: only where it and its moved copy differ, its top and bottom edges.
            const int h = std::max(static_cast<int>(c.b.y), 1), w = std::max(static_cast<int>(c.b.x), 1);
            const int lo = std::min(0, dy), hi = std::max(0, dy);
            for (int edge : {y, y + h}) add(float(x - 1), float(edge + lo - 1), float(x + w + 1), float(edge + hi + 1));
            return;
        }
        addNew(c);
        addShown(c); // the same command, where the copy carries it
    };
    const bool fewEnough = walkCommands(
        n, m, match,
        [&](int k, std::size_t i) {
            if (k == 2) stayed(i);
        },
        [&](std::size_t i) { addNew(recording_[i]); }, [&](std::size_t j) { addShown(shown_[j]); },
        [&] { return damage_.size() > 512; });
    if (!fewEnough) return false;
    if (dy > 0)
        add(0, 0, float(outW_), float(dy));
    else
        add(0, float(outH_ + dy), float(outW_), float(outH_));
    mergeDamage();
    long total = 0;
    for (const SDL_Rect& r : damage_) total += static_cast<long>(r.w) * r.h;
    lastDamage_ = total;
    scrollDy_ = dy;
    return total * 2 < static_cast<long>(outW_) * outH_;
}

// The shown frame copied moved into the next frame's target, the boxes findScroll found drawn anew
// over it, and the two targets swap.
bool SdlBackend::drawScroll() {
    if (onSurface_) {
        // The window surface's rows moved in place (every queued drawing done first), the boxes drawn over.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderFlush(renderer_);
        SDL_Surface* shown = SDL_GetWindowSurface(window_);
        if (!shown || shown->w != targetW_ || shown->h != targetH_ || SDL_MUSTLOCK(shown)) return false;
        const int dy = scrollDy_, rows = targetH_ - std::abs(dy);
        auto* px = static_cast<unsigned char*>(shown->pixels);
        const std::size_t pitch = static_cast<std::size_t>(shown->pitch);
        if (dy > 0)
            std::memmove(px + pitch * std::size_t(dy), px, pitch * std::size_t(rows));
        else
            std::memmove(px, px + pitch * std::size_t(-dy), pitch * std::size_t(rows));
        return drawDamage(nullptr);
    }
    if (!back_) {
        back_ = SDL_CreateTexture(renderer_, frameFormat_, SDL_TEXTUREACCESS_TARGET, targetW_, targetH_);
        if (!back_) return false;
        SDL_SetTextureBlendMode(back_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(back_, SDL_ScaleModeNearest);
    }
    const int dy = scrollDy_, h = targetH_ - std::abs(dy);
    SDL_SetRenderTarget(renderer_, back_);
    const SDL_Rect from{0, std::max(0, -dy), targetW_, h}, to{0, std::max(0, dy), targetW_, h};
    SDL_RenderCopy(renderer_, frame_, &from, &to);
    if (!drawDamage(back_)) return false;
    std::swap(frame_, back_);
    return true;
}

// Draws each damaged box: the still layer (or the clear colour) under it, then every later command
// that reaches into it, so each pixel in the box gets exactly the value a full frame gives it. A box
// whose commands all draw only through the clip is drawn straight into the frame, cut to the box;
// one that a scaled, turned or triangle-drawn command reaches is drawn on the scratch target, with
// those commands whole and unclipped, and then copied into the frame.
bool SdlBackend::drawDamage(SDL_Texture* into) {
    const std::size_t from = stillValid_ ? stillCount_ : 0, n = recording_.size();
    auto reaches = [](const DrawList::Command& c, const SDL_Rect& r) {
        return !(c.right < float(r.x) || c.bottom < float(r.y) || c.left > float(r.x + r.w) ||
                 c.top > float(r.y + r.h));
    };
    // A box where every command draws only through the clip is drawn straight into the frame.
    direct_.assign(damage_.size(), 1);
    for (std::size_t i = from; i < n; ++i) {
        const DrawList::Command& c = recording_[i];
        int safe = -1; // not asked yet
        for (std::size_t k = 0; k < damage_.size(); ++k) {
            if (!direct_[k] || !reaches(c, damage_[k])) continue;
            if (safe < 0) safe = clipSafe(c) ? 1 : 0;
            if (!safe) direct_[k] = 0;
        }
    }
    auto under = [&](const SDL_Rect& r) { // the still layer, or the clear colour
        if (stillValid_) {
            SDL_RenderCopy(renderer_, still_, &r, &r);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, byte(clear_.r), byte(clear_.g), byte(clear_.b), byte(clear_.a));
            SDL_RenderFillRect(renderer_, &r);
        }
    };
    SDL_SetRenderTarget(renderer_, into);
    for (std::size_t k = 0; k < damage_.size(); ++k) {
        if (!direct_[k]) continue;
        clipTo(nullptr);
        under(damage_[k]);
        replay(recording_, from, n, &damage_[k]);
    }
    for (std::size_t k = 0; k < damage_.size(); ++k) {
        if (direct_[k]) continue;
        if (!scratch_) {
            scratch_ = SDL_CreateTexture(renderer_, frameFormat_, SDL_TEXTUREACCESS_TARGET, targetW_, targetH_);
            if (!scratch_) return false;
            SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(scratch_, SDL_ScaleModeNearest);
        }
        const SDL_Rect& r = damage_[k];
        SDL_SetRenderTarget(renderer_, scratch_);
        under(r);
        replay(recording_, from, n, &r);
        SDL_SetRenderTarget(renderer_, into);
        SDL_RenderCopy(renderer_, scratch_, &r, &r);
    }
    lastStill_ = from;
    return true;
}

bool SdlBackend::savePng(const std::string& path, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (!haveFrame_) return fail("no frame has been drawn yet");
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, targetW_, targetH_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return fail(fmt::format("cannot make a {}x{} image: {}", targetW_, targetH_, SDL_GetError()));
    SDL_SetRenderTarget(renderer_, shownTarget());
    const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch);
    SDL_SetRenderTarget(renderer_, nullptr);
    if (read != 0) {
        SDL_FreeSurface(shot);
        return fail(fmt::format("cannot read the frame back: {}", SDL_GetError()));
    }
    std::string why;
    const bool saved = writePng(shot, path, why);
    SDL_FreeSurface(shot);
    if (!saved) return fail(why);
    return true;
}

} // namespace hx
