#include "platform/render/SdlBackend.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <SDL_image.h>
#include <fmt/core.h>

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
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        why = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    const int error = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        why = std::strerror(written ? errno : error);
        return false;
    }
    return true;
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

} // namespace

SdlBackend::SdlBackend(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface, bool ownsVideo)
    : window_(window), renderer_(renderer), surface_(surface), ownsVideo_(ownsVideo), textures_(renderer),
      texts_(renderer, fonts_) {}

SdlBackend::~SdlBackend() {
    // Textures go before their renderer.
    texts_.clear();
    textures_.clear();
    for (SDL_Texture*& t : targets_)
        if (t) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlBackend::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlBackend::height() const {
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

TextureId SdlBackend::texture(std::string_view artName, int pixelW, int pixelH) {
    return textures_.get(artName, pixelW, pixelH);
}

bool SdlBackend::ensureTargets() {
    // The targets follow the output size: a resized window gets new ones.
    SDL_SetRenderTarget(renderer_, nullptr);
    const int w = std::max(1, width()), h = std::max(1, height());
    if (targets_[0] && targets_[1] && w == targetW_ && h == targetH_) return true;
    for (SDL_Texture*& t : targets_) {
        if (t) SDL_DestroyTexture(t);
        t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    }
    targetW_ = w;
    targetH_ = h;
    completed_ = -1;
    if (!targets_[0] || !targets_[1]) {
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
    if (ensureTargets()) SDL_SetRenderTarget(renderer_, targets_[drawing_]);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, byte(clear.r), byte(clear.g), byte(clear.b), byte(clear.a));
    SDL_RenderClear(renderer_);
    inFrame_ = true;
}

void SdlBackend::drawSprite(const SpriteDraw& s) {
    SDL_Texture* tex = textures_.texture(s.texture);
    if (!inFrame_ || !tex || !finite(s.center) || !finite(s.size) || !std::isfinite(s.angle)) return;
    const float fill = std::clamp(std::isfinite(s.fill) ? s.fill : 1.f, 0.f, 1.f);
    const float sw = std::fabs(s.size.x), sh = std::fabs(s.size.y);
    if (fill <= 0 || sw <= 0 || sh <= 0 || s.tint.a <= 0) return;
    SpriteDraw d = s; // a negative size is a flip
    d.size = {sw, sh};
    d.flipX = s.flipX != (s.size.x < 0);
    d.flipY = s.flipY != (s.size.y < 0);
    d.fill = fill;
    if (d.fillMode == 2 && fill < 1) return drawRadial(tex, d);

    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const float x0 = d.center.x - sw / 2, y0 = d.center.y - sh / 2;
    SDL_FRect dst{x0, y0, sw, sh};
    SDL_Rect src{0, 0, tw, th};
    if (fill < 1 && d.fillMode == 0) { // the left part of the quad as seen on screen
        dst.w = sw * fill;
        src.w = std::max(1, static_cast<int>(std::lround(tw * fill)));
        if (d.flipX) src.x = tw - src.w;
    } else if (fill < 1 && d.fillMode == 1) { // the bottom part
        dst.h = sh * fill;
        dst.y = y0 + sh - dst.h;
        src.h = std::max(1, static_cast<int>(std::lround(th * fill)));
        if (!d.flipY) src.y = th - src.h;
    }
    // Turn about the whole sprite's centre, not the shown part's.
    const SDL_FPoint pivot{d.center.x - dst.x, d.center.y - dst.y};
    const int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
    tintTexture(tex, d.tint);
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, -d.angle, &pivot, static_cast<SDL_RendererFlip>(flip));
}

void SdlBackend::drawRadial(SDL_Texture* tex, const SpriteDraw& s) {
    const auto tris = Geometry::radialFill(s);
    if (tris.empty()) return;
    std::vector<SDL_Vertex> verts;
    verts.reserve(tris.size());
    const SDL_Color c = sdlColor(s.tint);
    for (const auto& v : tris) verts.push_back({{v.pos.x, v.pos.y}, c, {v.uv.x, v.uv.y}});
    tintTexture(tex, Color::white()); // the vertex colour carries the tint
    SDL_RenderGeometry(renderer_, tex, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

void SdlBackend::drawRect(Vec2f topLeft, Vec2f size, Color c) {
    if (!inFrame_ || c.a <= 0 || !finite(topLeft) || !finite(size)) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    const SDL_FRect r{topLeft.x, topLeft.y, size.x, size.y};
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlBackend::drawLine(const std::vector<Vec2f>& points, float width, Color c) {
    if (!inFrame_ || c.a <= 0 || !std::all_of(points.begin(), points.end(), finite)) return;
    const auto tris = Geometry::polyline(points, width);
    if (tris.empty()) return;
    std::vector<SDL_Vertex> verts;
    verts.reserve(tris.size());
    const SDL_Color col = sdlColor(c);
    for (Vec2f p : tris) verts.push_back({{p.x, p.y}, col, {0, 0}});
    SDL_RenderGeometry(renderer_, nullptr, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

void SdlBackend::drawText(const TextDraw& t) {
    if (!inFrame_ || t.text.empty() || !finite(t.anchor) || (t.color.a <= 0 && t.outline.a <= 0)) return;
    const int size = FontCache::roundSize(t.pixelSize);
    const int ring = t.outline.a > 0 && std::isfinite(t.outlineWidth)
                         ? std::clamp(static_cast<int>(std::lround(t.outlineWidth)), 0, 64)
                         : 0;
    const TextCache::Entry* e = texts_.get(t.text, size, t.bold, ring, t.align);
    if (!e) return;
    const float w = static_cast<float>(e->boxW()), h = static_cast<float>(e->boxH());
    float x = t.anchor.x;
    if (t.align == TextAlign::Center)
        x -= w / 2;
    else if (t.align == TextAlign::Right)
        x -= w;
    // Whole pixels keep the glyphs sharp.
    x = std::round(x);
    const float y = std::round(t.anchor.y - h / 2);
    if (e->outline) {
        tintTexture(e->outline, t.outline);
        const SDL_FRect r{x, y, static_cast<float>(e->outlineW), static_cast<float>(e->outlineH)};
        SDL_RenderCopyF(renderer_, e->outline, nullptr, &r);
    }
    if (t.color.a > 0) {
        tintTexture(e->fill, t.color);
        const float inset = static_cast<float>(e->outline ? e->outlinePx : 0);
        const SDL_FRect r{x + inset, y + inset, static_cast<float>(e->fillW), static_cast<float>(e->fillH)};
        SDL_RenderCopyF(renderer_, e->fill, nullptr, &r);
    }
}

Vec2f SdlBackend::measureText(std::string_view text, float pixelSize, bool bold) {
    return fonts_.measure(text, pixelSize, bold);
}

void SdlBackend::endFrame() {
    if (!inFrame_) return;
    inFrame_ = false;
    const bool targeted = targets_[drawing_] != nullptr;
    SDL_SetRenderTarget(renderer_, nullptr);
    if (window_) {
        if (targeted) {
            SDL_SetTextureBlendMode(targets_[drawing_], SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer_, targets_[drawing_], nullptr, nullptr);
        }
        SDL_RenderPresent(renderer_);
    }
    if (targeted) {
        completed_ = drawing_;
        drawing_ ^= 1;
    }
}

bool SdlBackend::savePng(const std::string& path, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (completed_ < 0) return fail("no frame has been drawn yet");
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, targetW_, targetH_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return fail(fmt::format("cannot make a {}x{} image: {}", targetW_, targetH_, SDL_GetError()));
    SDL_SetRenderTarget(renderer_, targets_[completed_]);
    const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch);
    SDL_SetRenderTarget(renderer_, inFrame_ ? targets_[drawing_] : nullptr);
    if (read != 0) {
        SDL_FreeSurface(shot);
        return fail(fmt::format("cannot read the frame back: {}", SDL_GetError()));
    }
    std::string why;
    const bool saved = writePng(shot, path, why);
    SDL_FreeSurface(shot);
    if (!saved) return fail(fmt::format("cannot write {}: {}", path, why));
    return true;
}

} // namespace hx
