#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Math.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/RaycastHit2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace hx {

class GameObject;

// Queries and settings of the current engine's physics world.
class Physics2D {
public:
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
    static std::uint32_t layerMask(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

    // Every enabled collider (triggers included) whose shape overlaps the circle, on a layer in the mask,
    // one result per shape, sorted by collider id. `out` is cleared first; no allocation once it has
    // capacity. Returns the count.
    static int overlapCircleAll(Vec2 center, float radius, std::uint32_t layerMask, std::vector<Collider2D*>& out);
    static std::vector<Collider2D*> overlapCircleAll(Vec2 center, float radius, std::uint32_t layerMask = AllLayers);
    static Collider2D* overlapCircle(Vec2 center, float radius, std::uint32_t layerMask = AllLayers);
    // overlapCircleAll at each centre in one pass (a whole field of balls asking for its neighbours):
    // the answer for centres[i] is found[starts[i]] up to found[starts[i + 1]].
    static void overlapCirclesAll(const std::vector<Vec2>& centres, float radius, std::uint32_t layerMask,
                                  std::vector<Collider2D*>& found, std::vector<std::size_t>& starts);
    // The same with its lists kept between uses: add the centres, ask, read each centre's answer.
    struct CircleQueries {
        std::vector<Vec2> centres;
        std::vector<Collider2D*> found;
        std::vector<std::size_t> starts;
        void clear() { centres.clear(); }
        void ask(float radius, std::uint32_t layerMask) {
            overlapCirclesAll(centres, radius, layerMask, found, starts);
        }
        std::span<Collider2D* const> answer(std::size_t i) const {
            return {found.data() + starts[i], starts[i + 1] - starts[i]};
        }
    };

    // Hits along a->b sorted by distance from a (ties by id); triggers included; colliders whose shape
    // contains a are reported at distance 0.
    static int linecastAll(Vec2 a, Vec2 b, std::uint32_t layerMask, std::vector<RaycastHit2D>& out);
    static RaycastHit2D linecast(Vec2 a, Vec2 b, std::uint32_t layerMask = AllLayers);
    static RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask = AllLayers);

    static void setLayerCollision(int a, int b, bool collide);
    static bool layersCollide(int a, int b);
    static void setGravity(Vec2 g);
    static Vec2 gravity();

    // Bodies come and go at run time. The engine cannot take a component off an object, so a removed
    // body stays on it inert: use rigidbody() rather than getComponent to ask whether an object has one.
    static Rigidbody2D* rigidbody(const GameObject& obj);
    // The object's body; a removed one is brought back with default settings, else a new one is added.
    static Rigidbody2D& addRigidbody(GameObject& obj);
    static void removeRigidbody(GameObject& obj);
};

} // namespace hx
