/*
 * Turns a box's size and offset into scaled geometry; halfSize takes absolute scales, so a
 * mirrored object still has positive extents.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

namespace hx {

void BoxCollider2D::setSize(Vec2 s) {
    if (s == size_) return;
    size_ = s;
    markDirty();
}

ColliderShape BoxCollider2D::shape(Vec3 s) const {
    ColliderShape out;
    out.kind = ColliderShape::Kind::Box;
    out.center = {offset().x * s.x, offset().y * s.y};
    out.halfSize = {size_.x * std::abs(s.x) / 2, size_.y * std::abs(s.y) / 2};
    return out;
}

} // namespace hx
