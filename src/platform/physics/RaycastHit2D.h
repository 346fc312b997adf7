#pragma once
#include "platform/Math.h"

namespace hx {

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0; // from the start of the cast
    float fraction = 0; // of the cast's length
    explicit operator bool() const { return collider != nullptr; }
};

} // namespace hx
