#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"

// Moves a ball between places: into the shooting slot of the launcher (after which it may be
// launched), to a given place, and one row down when the field drops. Also holds the twin of the
// colour fill step, through which the fill alternates with `ball`.
class bouncer : public hx::ComponentOf<bouncer, hx::Behaviour> {
public:
    static constexpr float moveTime = 0.3f;

    hx::Vec3 targetPrepare; // where the last move went
    float offset = 0;       // the row offset of the ball's cell (0.33 or 0)

    void start() override { targetPrepare = gameObject().position(); }

    // Travels into the shooting slot in 0.3 s; on arrival newBall() runs.
    void bounceToCatapult(hx::Vec3 v);
    // Arrival in the shooting slot: the ball may be launched, the slots run again.
    void newBall();
    // A plain move: 0.3 s while playing, at once after a win, no move in any other state.
    void bounceTo(hx::Vec3 v);
    // One row down into the cell below, if there is one (the cells' shapes must answer queries): the
    // ball travels there and the place it goes to is returned; none when it stays (no cell below, or a
    // state in which bounceTo moves nothing).
    std::optional<hx::Vec3> dropDown();

    void checkNextNearestColor(std::vector<hx::ObjectRef>& b, int counter);
    // The ball's own neighbour operations, reached from here too. Membership of a list of balls is
    // the shared findInArray (core/BallList.h).
    void connectNearBalls();
    bool checkNearestBall(std::vector<hx::ObjectRef>& b);
    static std::vector<hx::ObjectRef>& addFrom(const std::vector<hx::ObjectRef>& b, std::vector<hx::ObjectRef>& b2);

    bool call(std::string_view operation) override; // "newBall"
};
