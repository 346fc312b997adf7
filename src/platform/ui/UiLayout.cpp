/*
 * Turns a canvas and the objects beneath it into rectangles, first in canvas units with y up and
 * then in output pixels with y down. A layout starts from rootFrame and applies childFrame once
 * per level, since each frame builds on its parent's finished frame. frameOf makes that walk for a
 * single object. Nothing is cached, so a call reads the anchors, positions and scales as they
 * stand.
 */
#include "platform/ui/UiLayout.h"

#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/view/RenderSystem.h"

namespace hx {

const Canvas* UiLayout::canvasOf(const GameObject& obj) {
    return obj.getComponentInParent<Canvas>();
}

Vec2 UiLayout::screenSize(const GameObject& anyObject) {
    if (auto* rs = anyObject.engine().findSystem<RenderSystem>())
        return {float(rs->viewportWidth()), float(rs->viewportHeight())};
    return {540, 960};
}

UiFrame UiLayout::rootFrame(const Canvas& canvas, Vec2 screen) {
    UiFrame f;
    Vec2 size = canvas.size(screen);
    f.rectSize = size;
    // The origin is the canvas centre, so a width of 540 spans -270 to 270.
    f.rectMin = size * -0.5f;
    return f;
}

UiFrame UiLayout::childFrame(const UiFrame& parent, const GameObject& child) {
    const UiRect* r = child.getComponent<UiRect>();
    Vec2 aMin = r ? r->anchorMin : Vec2{0, 0};
    Vec2 aMax = r ? r->anchorMax : Vec2{1, 1};
    Vec2 pivot = r ? r->pivot : Vec2{0.5f, 0.5f};
    Vec2 delta = r ? r->sizeDelta : Vec2{0, 0};

    Vec2 boxMin{parent.rectMin.x + aMin.x * parent.rectSize.x, parent.rectMin.y + aMin.y * parent.rectSize.y};
    Vec2 boxSize{(aMax.x - aMin.x) * parent.rectSize.x, (aMax.y - aMin.y) * parent.rectSize.y};
    Vec2 size = boxSize + delta;
    Vec3 lp = child.localPosition();
    // In a parent starting at x -100 and 200 wide, anchors of 0.5 with local x 10 put the pivot at
    // 10.
    Vec2 pivotPos{boxMin.x + boxSize.x * pivot.x + lp.x, boxMin.y + boxSize.y * pivot.y + lp.y};

    UiFrame f;
    f.origin = parent.toCanvas(pivotPos);
    Vec3 ls = child.localScale();
    f.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
    f.rectSize = size;
    // The rectangle is relative to the pivot: width 100 with pivot 0.25 starts at -25.
    f.rectMin = {-pivot.x * size.x, -pivot.y * size.y};
    f.angle = parent.angle + child.localRotation();
    return f;
}

std::optional<UiFrame> UiLayout::frameOf(const GameObject& obj, Vec2 screen) {
    std::vector<const GameObject*> chain;
    const GameObject* o = &obj;
    const Canvas* canvas = nullptr;
    while (o) {
        // The canvas object itself stays out of the chain, because rootFrame already describes it.
        if ((canvas = o->getComponent<Canvas>())) break;
        chain.push_back(o);
        o = o->parent();
    }
    if (!canvas) return std::nullopt;
    UiFrame f = rootFrame(*canvas, screen);
    // The chain runs from the object upwards, so it is applied in reverse.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) f = childFrame(f, **it);
    return f;
}

Vec2 UiLayout::parentSize(const GameObject& obj) {
    if (obj.getComponent<Canvas>() || !obj.parent()) return {};
    auto f = frameOf(*obj.parent());
    return f ? f->rectSize : Vec2{};
}

PixelRect UiLayout::toScreen(const UiFrame& frame, float scaleFactor, Vec2 screen) {
    Vec2 mn = frame.canvasMin(), sz = frame.canvasSize();
    // Screen y points down, so the top edge is the canvas rectangle's largest y.
    Vec2 topLeft = canvasToScreen({mn.x, mn.y + sz.y}, scaleFactor, screen);
    return {topLeft.x, topLeft.y, sz.x * scaleFactor, sz.y * scaleFactor};
}

Vec2 UiLayout::canvasToScreen(Vec2 p, float scaleFactor, Vec2 screen) {
    // At scale 2 on 540x960, canvas point (0, 100) lands on pixel (270, 280).
    return {screen.x * 0.5f + p.x * scaleFactor, screen.y * 0.5f - p.y * scaleFactor};
}

Vec2 UiLayout::screenToCanvas(Vec2 p, float scaleFactor, Vec2 screen) {
    if (scaleFactor == 0) return {};
    return {(p.x - screen.x * 0.5f) / scaleFactor, (screen.y * 0.5f - p.y) / scaleFactor};
}

} // namespace hx
