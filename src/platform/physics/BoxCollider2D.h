#pragma once
#include "platform/physics/Collider2D.h"

namespace hx {

// An axis-aligned box in its object's frame (it turns with the object); the size is scaled per axis.
class BoxCollider2D : public ComponentOf<BoxCollider2D, Collider2D> {
public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 s);
    ColliderShape shape(Vec3 lossyScale) const override;

private:
    Vec2 size_{1, 1};
};

} // namespace hx
