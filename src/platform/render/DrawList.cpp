/*
 * Records a frame's drawing as a flat list of commands and compares two such lists. Line points
 * and text bytes go into two shared stores, and a command refers to its part by offset and count,
 * so it stays valid when a store grows and moves. The comparisons look at the contents behind
 * those offsets, and commonPrefix uses them to find where two frames part.
 */
#include "platform/render/DrawList.h"

#include <algorithm>

namespace hx {

namespace {

bool sameColor(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

// The three go together, since command offsets index the other two.
void DrawList::clear() {
    commands_.clear();
    points_.clear();
    chars_.clear();
}

// As with the other add methods, the returned reference holds only until the next command is
// added, which may move the vector's elements.
DrawList::Command& DrawList::addSprite(const SpriteDraw& s) {
    Command& c = commands_.emplace_back();
    c.kind = Kind::Sprite;
    c.texture = s.texture;
    c.a = s.center;
    c.b = s.size;
    c.angle = s.angle;
    c.color = s.tint;
    c.flipX = s.flipX;
    c.flipY = s.flipY;
    c.fill = s.fill;
    c.fillMode = s.fillMode;
    return c;
}

DrawList::Command& DrawList::addRect(Vec2f topLeft, Vec2f size, Color col) {
    Command& c = commands_.emplace_back();
    c.kind = Kind::Rect;
    c.a = topLeft;
    c.b = size;
    c.color = col;
    return c;
}

DrawList::Command& DrawList::addLine(std::span<const Vec2f> pts, float width, Color col) {
    Command& c = commands_.emplace_back();
    c.kind = Kind::Line;
    c.width = width;
    c.color = col;
    // The offset is taken before the points are appended: with 5 stored, a 3-point line gets data
    // 5 and count 3, covering 5 to 7.
    c.data = static_cast<std::uint32_t>(points_.size());
    c.count = static_cast<std::uint32_t>(pts.size());
    points_.insert(points_.end(), pts.begin(), pts.end());
    return c;
}

DrawList::Command& DrawList::addText(const TextDraw& t) {
    Command& c = commands_.emplace_back();
    c.kind = Kind::Text;
    c.a = t.anchor;
    c.width = t.pixelSize;
    c.color = t.color;
    c.align = t.align;
    c.bold = t.bold;
    c.outline = t.outline;
    c.outlineWidth = t.outlineWidth;
    c.data = static_cast<std::uint32_t>(chars_.size());
    // Counted in bytes, so a UTF-8 character may take several.
    c.count = static_cast<std::uint32_t>(t.text.size());
    chars_.append(t.text);
    return c;
}

void DrawList::dropLast() {
    if (commands_.empty()) return;
    // The last command's points or text end their store, so cutting back to its offset removes
    // exactly them. `c` refers into commands_, so the pop has to come last.
    const Command& c = commands_.back();
    if (c.kind == Kind::Line) points_.resize(c.data);
    if (c.kind == Kind::Text) chars_.resize(c.data);
    commands_.pop_back();
}

// Both indices must be in range. `data` is left out of the comparison because equal content may
// sit at different offsets in the two lists.
bool DrawList::same(std::size_t i, const DrawList& other, std::size_t j) const {
    const Command& x = commands_[i];
    const Command& y = other.commands_[j];
    // Floats compare by value: a NaN never matches, so a frame with one is always drawn.
    if (x.kind != y.kind || x.flipX != y.flipX || x.flipY != y.flipY || x.bold != y.bold || x.align != y.align ||
        x.fillMode != y.fillMode || x.texture != y.texture || !(x.a == y.a) || !(x.b == y.b) || x.angle != y.angle ||
        x.fill != y.fill || x.width != y.width || x.outlineWidth != y.outlineWidth || !sameColor(x.color, y.color) ||
        !sameColor(x.outline, y.outline) || x.count != y.count)
        return false;
    if (x.kind == Kind::Line) {
        auto p = points(x), q = other.points(y);
        // The counts matched above, so this can't run past the end of `q`.
        return std::equal(p.begin(), p.end(), q.begin());
    }
    if (x.kind == Kind::Text) return text(x) == other.text(y);
    return true;
}

// Makes the tests of same() without `a`. Lines are refused because their position lies in their
// points, not in `a`.
bool DrawList::sameShape(std::size_t i, const DrawList& other, std::size_t j) const {
    const Command& x = commands_[i];
    const Command& y = other.commands_[j];
    if (x.kind == Kind::Line || x.kind != y.kind || x.flipX != y.flipX || x.flipY != y.flipY || x.bold != y.bold ||
        x.align != y.align || x.fillMode != y.fillMode || x.texture != y.texture || !(x.b == y.b) ||
        x.angle != y.angle || x.fill != y.fill || x.width != y.width || x.outlineWidth != y.outlineWidth ||
        !sameColor(x.color, y.color) || !sameColor(x.outline, y.outline) || x.count != y.count)
        return false;
    return x.kind != Kind::Text || text(x) == other.text(y);
}

// Stops at the first difference: A B C against A X C gives 1, although C matches again.
std::size_t DrawList::commonPrefix(const DrawList& other) const {
    const std::size_t n = std::min(size(), other.size());
    std::size_t i = 0;
    while (i < n && same(i, other, i)) ++i;
    return i;
}

void DrawList::swap(DrawList& other) noexcept {
    commands_.swap(other.commands_);
    points_.swap(other.points_);
    chars_.swap(other.chars_);
}

} // namespace hx
