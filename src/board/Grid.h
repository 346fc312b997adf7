#pragma once
#include "platform/GameObject.h"

// One place that can hold one ball: a cell of the field, or one of the three launcher slots. The
// slots refill and release themselves every frame: "boxSecond" makes the next ball, "boxCatapult"
// takes it from there, and both let a ball go once it has moved on.
class Grid : public hx::ComponentOf<Grid, hx::Behaviour> {
public:
    static bool waitForAnim;                     // while set, the launcher slots neither refill nor release
    static constexpr float secondRelease = 0.9f; // "boxSecond" lets its ball go beyond this
    static constexpr float firstRelease = 2.0f;  // "boxFirst" likewise

    float offset = 0;        // the row's horizontal shift: 0.33 on odd rows, 0 on even rows
    hx::ObjectRef boxSecond; // on "boxCatapult": the slot it takes its next ball from

    hx::GameObject* Busy() const { return busy.get(); }
    // Takes the ball: its drawing order follows this place's height and the ball learns its cell
    // (unless the ball opts out with NotSorting). None frees the place. A field cell takes a ball only
    // while it is free or holds that ball already, and a ball that another field cell still holds is
    // never taken (both asserted): one ball per cell, one cell per ball.
    void Busy(hx::GameObject* value);

    // Tags this object "Mesh", destroys the ball it holds and frees the place.
    void destroy();
    // Both places hold a ball: this one's travels to the other place and the two swap what they hold.
    // Otherwise nothing happens.
    void BounceFrom(hx::GameObject& other);
    // A ball named for one of the fixed colours ("Orange", "Red" or "Yellow" in its name) is tagged "Fixed".
    static void setColorTag(hx::GameObject& ballObject);

    void update() override; // the slots' refill and release; cells do nothing
    void onCollisionStay(const hx::Collision2D& collision) override;

    void dumpFields(nlohmann::json& out) const override;

private:
    enum class Slot { None, Catapult, Second, First };
    Slot slotKind() const; // by this place's name
    void refill(Slot kind);
    void release(Slot kind);

    hx::ObjectRef busy;
};
