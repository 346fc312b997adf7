#pragma once
#include "platform/GameObject.h"

// One place that can hold one ball: a cell of the field, or one of the three launcher slots.
class Grid : public hx::ComponentOf<Grid, hx::Behaviour> {
public:
    static bool waitForAnim; // while set, the launcher slots neither refill nor release

    float offset = 0;          // the row's horizontal shift: 0.33 on odd rows, 0 on even rows
    hx::ObjectRef boxSecond;   // on "boxCatapult": the slot it takes its next ball from

    hx::GameObject* Busy() const { return busy.get(); }
    // Takes the ball: its drawing order follows this place's height and the ball learns its cell
    // (unless the ball opts out with NotSorting). None frees the place.
    void Busy(hx::GameObject* value);

    // Tags this object "Mesh", destroys the ball it holds and frees the place.
    void destroy();
    void setColorTag(hx::GameObject& ballObject);

    void dumpFields(nlohmann::json& out) const override;

private:
    hx::ObjectRef busy;
};
