#pragma once
// Internal to the physics code (uses Box2D types); include from .cpp files only.
#include <cstdint>
#include <vector>

#include <box2d/b2_world_callbacks.h>

#include "platform/Math.h"
#include "platform/ObjectRef.h"
#include "platform/physics/Collision2D.h"

class b2Contact;
class b2World;

namespace hx {

struct PhysicsWorldImpl;

// Gathers contact begin events during b2World::Step and hands them, with the stay events of the
// touching solid contacts, to the behaviours of both objects once the step is over. Events keep only
// collider ids and copied values, so callbacks may change anything in the world without leaving us
// holding freed Box2D objects.
class ContactDispatcher : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;

    void beginStep() {
        stepping_ = true;
        begins_.clear();
    }
    void endStep() { stepping_ = false; }
    void dispatch(PhysicsWorldImpl& world);
    void clear() {
        begins_.clear();
        stays_.clear();
    }

private:
    struct Event {
        std::uint64_t idA = 0, idB = 0; // idA < idB
        bool sensor = false;
        Vec2 normal; // from A towards B
        int pointCount = 0;
        Vec2 points[2];
        Vec2 velA, velB;
    };
    static void record(b2Contact* contact, std::vector<Event>& out);
    void collectStays(PhysicsWorldImpl& world);
    enum class Kind { Trigger, Enter, Stay };
    void deliver(PhysicsWorldImpl& world, const Event& e, Kind kind, bool toA);

    bool stepping_ = false;
    std::vector<Event> begins_;
    std::vector<Event> stays_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> begunPairs_;
    Collision2D collision_; // reused for every solid event
};

} // namespace hx
