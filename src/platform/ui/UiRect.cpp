/*
 * Converts between the stored anchors and delta and the size and position callers work with. The
 * position lives in the game object, while sizes are worked out against the parent's rectangle at
 * the moment of the call.
 */
#include "platform/ui/UiRect.h"

#include <nlohmann/json.hpp>

#include "platform/GameObject.h"
#include "platform/ui/UiLayout.h"

namespace hx {

void UiRect::setStretch(Vec2 marginMin, Vec2 marginMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // The anchors already span the parent, so margins of 10 and 30 give a delta of -40, and with
    // pivot 0.5 a shift of -10.
    sizeDelta = {-(marginMin.x + marginMax.x), -(marginMin.y + marginMax.y)};
    // The pivot moves with the margins: it sits between them in proportion.
    Vec2 shift{marginMin.x * (1 - pivot.x) - marginMax.x * pivot.x,
               marginMin.y * (1 - pivot.y) - marginMax.y * pivot.y};
    setAnchoredPosition(shift);
}

Vec2 UiRect::anchoredPosition() const {
    if (!attached()) return {};
    return gameObject().localPosition().xy();
}

void UiRect::setAnchoredPosition(Vec2 p) {
    if (!attached()) return;
    Vec3 l = gameObject().localPosition();
    // Depth is carried over, as only x and y belong to the layout.
    gameObject().setLocalPosition({p.x, p.y, l.z});
}

Vec2 UiRect::size() const {
    Vec2 parent = attached() ? UiLayout::parentSize(gameObject()) : Vec2{};
    return {(anchorMax.x - anchorMin.x) * parent.x + sizeDelta.x, (anchorMax.y - anchorMin.y) * parent.y + sizeDelta.y};
}

void UiRect::setSize(Vec2 s) {
    Vec2 parent = attached() ? UiLayout::parentSize(gameObject()) : Vec2{};
    // Inverse of size(): full anchors in a 200 wide parent need delta -50 for width 150.
    sizeDelta = {s.x - (anchorMax.x - anchorMin.x) * parent.x, s.y - (anchorMax.y - anchorMin.y) * parent.y};
}

void UiRect::dumpFields(nlohmann::json& out) const {
    out["anchorMin"] = {anchorMin.x, anchorMin.y};
    out["anchorMax"] = {anchorMax.x, anchorMax.y};
    out["pivot"] = {pivot.x, pivot.y};
    out["sizeDelta"] = {sizeDelta.x, sizeDelta.y};
}

} // namespace hx
