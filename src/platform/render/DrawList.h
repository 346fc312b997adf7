#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/DrawTypes.h"

namespace hx {

// One frame's drawing, kept as plain data so the next frame can be compared with it: a frame equal
// to the one on screen is not drawn at all, and the part of a frame that begins like the last one
// comes from a cached raster. The storage is reused from frame to frame, so recording allocates
// nothing once the lists have grown to the scene's size.
class DrawList {
public:
    enum class Kind : std::uint8_t { Sprite, Rect, Line, Text };

    struct Command {
        Kind kind = Kind::Sprite;
        bool flipX = false, flipY = false, bold = false;
        TextAlign align = TextAlign::Center;
        int fillMode = 0;
        TextureId texture = -1;
        Vec2f a; // sprite centre, rectangle's top left, text anchor
        Vec2f b; // sprite or rectangle size
        float angle = 0, fill = 1;
        float width = 0; // line width, text pixel size
        float outlineWidth = 0;
        Color color, outline{0, 0, 0, 0};
        std::uint32_t data = 0, count = 0; // line points or text bytes in the list's shared storage
        // Every pixel the command can touch lies in this box (output pixels); set by the one who
        // records, not compared.
        float left = 0, top = 0, right = 0, bottom = 0;
    };

    void clear();
    bool empty() const { return commands_.empty(); }
    std::size_t size() const { return commands_.size(); }
    const Command& operator[](std::size_t i) const { return commands_[i]; }

    // Each returns the new command, so its bounds can be set.
    Command& addSprite(const SpriteDraw& s);
    Command& addRect(Vec2f topLeft, Vec2f size, Color c);
    Command& addLine(std::span<const Vec2f> points, float width, Color c);
    Command& addText(const TextDraw& t);
    void dropLast(); // the last command added, with its points or text

    std::span<const Vec2f> points(const Command& c) const { return {points_.data() + c.data, c.count}; }
    std::string_view text(const Command& c) const { return {chars_.data() + c.data, c.count}; }

    // Whether command i of this list draws exactly what command j of `other` draws.
    bool same(std::size_t i, const DrawList& other, std::size_t j) const;
    // Whether the two draw the same thing, perhaps somewhere else: all but the position compared
    // (sprites, rectangles and texts; a line never matches).
    bool sameShape(std::size_t i, const DrawList& other, std::size_t j) const;
    // How many commands from the start the two lists share.
    std::size_t commonPrefix(const DrawList& other) const;
    bool operator==(const DrawList& other) const { return size() == other.size() && commonPrefix(other) == size(); }

    void swap(DrawList& other) noexcept;

private:
    std::vector<Command> commands_;
    std::vector<Vec2f> points_;
    std::string chars_;
};

} // namespace hx
