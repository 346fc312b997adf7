#pragma once
#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Random.h"

// A flying bonus: it enters from one side of the screen above the field, eases across to the other
// side and is gone past x = -4 or x = 4. A flying shot ball that touches it takes it: a liana bonus
// (its name holds "bonus_liana") switches the controller's bonus liana on, a score bonus ("bonus_score")
// pays 100 points.
class bonus : public hx::ComponentOf<bonus, hx::Behaviour> {
public:
    // The layer of bonuses and butterflies: it meets only the flying shot and falling balls.
    static constexpr int kLayer = 12;
    static constexpr float kScreenEdge = 4; // past this |x| a bonus or butterfly has left the screen
    static constexpr int kScorePoints = 100;

    int revertButterFly = 0; // the side it starts from: 1 right, 0 left (drawn at start)
    hx::Vec3 target;         // where it is heading, on the other side
    float timed = 0;         // game time it started

    void start() override;
    void update() override;
    void onTriggerEnter(hx::Collider2D& other) override;
    void dumpFields(nlohmann::json& out) const override;

    // Whether a shape's object is a shot in flight: its name begins with "ball" and its `ball` has
    // `setTarget` set. Only such a ball takes a bonus or a butterfly; a falling ball or one waiting in
    // the launcher passes through.
    static bool isFlyingShot(const hx::GameObject& other);

    // The random stream of bonuses, butterflies and their spawners. It is not the game's shared one,
    // so switching a level's bonuses on leaves every other random choice of the level (the launcher's
    // colours, the spiders, the falls) as it was.
    static hx::Random& random();
    // Seeds the stream from the shared one without drawing from it: the same seed and the same play
    // give the same bonuses, and the shared stream goes on untouched.
    static void seedRandom(const hx::Random& shared);

    // A short flash where a bonus or butterfly was taken (template data, may be none).
    hx::ObjectRef takenEffect;
    static void showTaken(hx::GameObject& taken, const hx::ObjectRef& effect);

private:
    bool taken_ = false; // a ball's two shapes both report the touch: it is taken once
};
