#pragma once
#include <vector>

#include "platform/Math.h"

namespace hx {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    Vec2 point;
    Vec2 normal; // points from the other collider towards the receiver
};

// A solid contact as the receiving object sees it: `collider` and `gameObject` are the other party,
// `otherCollider` is the receiver's own collider.
struct Collision2D {
    GameObject* gameObject = nullptr;
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr; // the other party's body, or null when it is static
    Vec2 relativeVelocity;            // the other party's velocity minus the receiver's, as the contact began
    std::vector<ContactPoint2D> contacts;
};

} // namespace hx
