/*
 * Turns a circle's radius and offset into scaled geometry: scale (2, -3) makes radius 0.5 into 1.5
 * and flips the y offset.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace hx {

void CircleCollider2D::setRadius(float r) {
    if (r == radius_) return;
    radius_ = r;
    markDirty();
}

ColliderShape CircleCollider2D::shape(Vec3 s) const {
    ColliderShape out;
    out.kind = ColliderShape::Kind::Circle;
    out.center = {offset().x * s.x, offset().y * s.y};
    out.radius = radius_ * std::max(std::abs(s.x), std::abs(s.y));
    return out;
}

} // namespace hx
