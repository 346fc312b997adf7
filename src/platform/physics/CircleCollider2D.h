#pragma once
#include "platform/physics/Collider2D.h"

namespace hx {

// A circle; the radius is scaled by the larger of the object's x and y scale.
class CircleCollider2D : public ComponentOf<CircleCollider2D, Collider2D> {
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    ColliderShape shape(Vec3 lossyScale) const override;

private:
    float radius_ = 0.5f;
};

} // namespace hx
