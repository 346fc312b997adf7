#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace hx {

// The layout of an interface element inside its parent's rectangle, in reference pixels, y up.
// anchorMin/anchorMax (0..1 of the parent rectangle) give the anchor box; the element is as large
// as the anchor box plus sizeDelta. Its pivot (0..1 of its own rectangle) sits at the point of the
// anchor box that the pivot names, moved by the object's local position: for an object under a
// canvas, GameObject::localPosition is this anchored position, and localScale and localRotation
// scale and turn the element about its pivot. So tweens and animation clips on local position and
// scale move interface elements too.
// An object under a canvas without a UiRect fills its parent's rectangle.
class UiRect : public ComponentOf<UiRect> {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    UiRect() = default;
    UiRect(Vec2 anchorMin_, Vec2 anchorMax_, Vec2 sizeDelta_, Vec2 pivot_ = {0.5f, 0.5f})
        : anchorMin(anchorMin_), anchorMax(anchorMax_), pivot(pivot_), sizeDelta(sizeDelta_) {}

    // Anchors at one point with a fixed size.
    void setAnchor(Vec2 anchor) { anchorMin = anchorMax = anchor; }
    // Anchors stretched over the parent, inset by the given margins (left/bottom, right/top).
    void setStretch(Vec2 marginMin = {}, Vec2 marginMax = {});

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    // The element's size in its own reference pixels, as laid out now (needs its canvas).
    Vec2 size() const;
    // Sets sizeDelta so that the element gets this size in its current parent.
    void setSize(Vec2 size);

    void dumpFields(nlohmann::json& out) const override;
};

} // namespace hx
