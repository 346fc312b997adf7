#pragma once
#include <optional>

#include "platform/Math.h"
#include "platform/ui/PixelRect.h"
#include "platform/ui/UiFrame.h"

namespace hx {

class Canvas;
class GameObject;

// The layout arithmetic of the interface: from a canvas and an object's chain of UiRects to frames in
// reference pixels, and from there to output pixels.
class UiLayout {
public:
    // The canvas on the object or its nearest ancestor; null when the object is not under one.
    static const Canvas* canvasOf(const GameObject& obj);
    // The output size the interface is laid out for: the render system's viewport (540x960 without one).
    static Vec2 screenSize(const GameObject& anyObject);

    static UiFrame rootFrame(const Canvas& canvas, Vec2 screen);
    static UiFrame childFrame(const UiFrame& parent, const GameObject& child);
    // The frame of an object under a canvas; nothing for an object outside any canvas.
    static std::optional<UiFrame> frameOf(const GameObject& obj, Vec2 screen);
    static std::optional<UiFrame> frameOf(const GameObject& obj) { return frameOf(obj, screenSize(obj)); }
    // The size of the parent's rectangle (the canvas for a root element); zero outside a canvas.
    static Vec2 parentSize(const GameObject& obj);

    static PixelRect toScreen(const UiFrame& frame, float scaleFactor, Vec2 screen);
    static Vec2 canvasToScreen(Vec2 canvasPoint, float scaleFactor, Vec2 screen);
    static Vec2 screenToCanvas(Vec2 screenPoint, float scaleFactor, Vec2 screen);
};

} // namespace hx
