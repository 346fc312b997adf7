#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace hx {

// The root of an interface tree, drawn over the world. Its elements are laid out in reference
// pixels and scaled to the output: the scale blends (geometrically) between the width ratio and
// the height ratio by `match` (0 = follow the width, 1 = follow the height). The canvas always
// covers the whole output; the transform of its own object is not used.
// Canvases draw in order of sortingOrder (then creation); within one, elements draw depth-first in
// child order, so later siblings lie on top.
class Canvas : public ComponentOf<Canvas> {
public:
    Vec2 referenceResolution{540, 960};
    float match = 0.5f;
    int sortingOrder = 0;

    // Output pixels per reference pixel for an output of the given size.
    float scaleFactor(Vec2 screen) const;
    // The canvas size in reference pixels for an output of the given size.
    Vec2 size(Vec2 screen) const;

    void onAttach() override;
    void onDetach() override;
    void dumpFields(nlohmann::json& out) const override;
};

} // namespace hx
