/*
 * Wraps another backend and shifts each drawing call by the game area's top left corner, so
 * callers draw as if that corner were (0, 0). beginFrame fixes the area for the whole frame, and
 * endFrame paints the margins before closing the inner frame. A static pointer to the newest
 * instance lets currentArea answer without an object.
 */
#include "platform/render/LetterboxBackend.h"

namespace hx {

namespace {
const LetterboxBackend* live = nullptr;
constexpr Color kBars{0.02f, 0.01f, 0.06f, 1};
} // namespace

LetterboxBackend::LetterboxBackend(std::unique_ptr<RenderBackend> inner) : inner_(std::move(inner)) {
    frameArea_ = area();
    live = this;
}

LetterboxBackend::~LetterboxBackend() {
    // If a newer backend has taken over the pointer, destroying this one leaves it alone.
    if (live == this) live = nullptr;
}

WindowRect LetterboxBackend::currentArea() {
    return live ? live->frameArea_ : WindowRect{};
}

void LetterboxBackend::beginFrame(Color clear) {
    frameArea_ = area();
    inFrame_ = true;
    inner_->beginFrame(kBars);
    // The inner clear fills the whole output with the bar colour, so the requested colour is
    // painted over the game area alone.
    inner_->drawRect(shift({0, 0}), {float(frameArea_.w), float(frameArea_.h)}, clear);
}

void LetterboxBackend::drawSprite(const SpriteDraw& s) {
    SpriteDraw moved = s;
    moved.center = shift(s.center);
    inner_->drawSprite(moved);
}

void LetterboxBackend::drawRect(Vec2f topLeft, Vec2f size, Color c) {
    inner_->drawRect(shift(topLeft), size, c);
}

void LetterboxBackend::drawLine(const std::vector<Vec2f>& points, float width, Color c) {
    std::vector<Vec2f> moved;
    moved.reserve(points.size());
    for (Vec2f p : points) moved.push_back(shift(p));
    inner_->drawLine(moved, width, c);
}

void LetterboxBackend::drawText(const TextDraw& t) {
    TextDraw moved = t;
    moved.anchor = shift(t.anchor);
    inner_->drawText(moved);
}

void LetterboxBackend::endFrame() {
    const float W = float(inner_->width()), H = float(inner_->height());
    const WindowRect& a = frameArea_;
    // For a 1000-pixel-wide output with x = 100 and w = 800, the bars cover 0 to 100 and 900 to
    // 1000.
    if (a.x > 0) {
        inner_->drawRect({0, 0}, {float(a.x), H}, kBars);
        inner_->drawRect({float(a.x + a.w), 0}, {W - float(a.x + a.w), H}, kBars);
    }
    if (a.y > 0) {
        inner_->drawRect({0, 0}, {W, float(a.y)}, kBars);
        inner_->drawRect({0, float(a.y + a.h)}, {W, H - float(a.y + a.h)}, kBars);
    }
    inner_->endFrame();
    inFrame_ = false;
}

} // namespace hx
