/*
 * Moves the ball on its own object by tweens and passes neighbour searches on to that object's
 * ball component. The trip to the shooting slot finishes through call, which turns the tween's
 * operation name into newBall. A drop picks a lower cell and hands the place to bounceTo, where
 * the game state decides whether anything moves.
 */
#include "balls/bouncer.h"

#include "balls/BallLinks.h"
#include "balls/ball.h"
#include "board/Grid.h"
#include "core/Layers.h"
#include "platform/anim/Tween.h"
#include "platform/physics/Physics2D.h"

namespace {
constexpr float kAtOnce = 0.00001f;
constexpr float kCellSearch = 0.5f;
constexpr float kRowReach = 0.9f;
} // namespace

void bouncer::bounceToCatapult(hx::Vec3 v) {
    hx::GameObject& b = gameObject();
    targetPrepare = {v.x, v.y, b.position().z};
    // The name must match the one call compares with, or the arrival never marks the ball as
    // launchable.
    hx::Tween::moveTo(b, targetPrepare, moveTime, hx::Ease::Linear, {this, "newBall"});
    Grid::waitForAnim = false;
}

void bouncer::newBall() {
    if (auto* b = gameObject().getComponent<ball>()) b->newBall = true;
    Grid::waitForAnim = false;
}

namespace {
// bounceTo moves a ball only in these states.
bool movesIn(GameState s) {
    // Keep in step with the switch in bounceTo, or dropDown reports a move that did not happen.
    return s == GameState::Playing || s == GameState::Win;
}
} // namespace

void bouncer::bounceTo(hx::Vec3 v) {
    hx::GameObject& b = gameObject();
    // Recorded even in states that start no tween.
    targetPrepare = {v.x, v.y, b.position().z};
    switch (BallLinks::state()) {
    case GameState::Playing:
        hx::Tween::moveTo(b, targetPrepare, moveTime, hx::Ease::Linear);
        break;
    case GameState::Win:
        hx::Tween::moveTo(b, targetPrepare, kAtOnce, hx::Ease::Linear);
        break;
    default:
        break;
    }
}

std::optional<hx::Vec3> bouncer::dropDown() {
    const hx::Vec3 p = gameObject().position();
    const hx::Vec3 q{p.x - offset, p.y, p.z}; // the ball taken back by its own row's shift
    for (hx::GameObject* cell : BallLinks::shapesNear(p.xy(), kCellSearch, hx::Physics2D::layerMask(Layers::Mesh))) {
        const hx::Vec3 c = cell->position();
        // The 0.1 margin rules out the ball's own cell and others level with it.
        if (BallLinks::planeDistance(q, c) > kRowReach || !(c.y + 0.1f < p.y)) continue;
        const Grid* grid = cell->getComponent<Grid>();
        const float cellOffset = grid ? grid->offset : 0.f;
        // From x = 1, a cell with offset 0.33 gives 1.33.
        bounceTo(cellOffset > 0 ? hx::Vec3{p.x + cellOffset, c.y, p.z} : hx::Vec3{c.x, c.y, p.z});
        if (!movesIn(BallLinks::state())) return std::nullopt;
        return targetPrepare;
    }
    return std::nullopt;
}

void bouncer::checkNextNearestColor(std::vector<hx::ObjectRef>& b, int counter) {
    BallLinks::fillStep(gameObject(), b, counter, false);
}

void bouncer::connectNearBalls() {
    if (auto* b = gameObject().getComponent<ball>()) b->connectNearBalls();
}

bool bouncer::checkNearestBall(std::vector<hx::ObjectRef>& b) {
    ball* own = gameObject().getComponent<ball>();
    // Without a ball component the answer is false and the list stays untouched.
    return own ? own->checkNearestBall(b) : false;
}

std::vector<hx::ObjectRef>& bouncer::addFrom(const std::vector<hx::ObjectRef>& b, std::vector<hx::ObjectRef>& b2) {
    return ball::addFrom(b, b2);
}

bool bouncer::call(std::string_view operation) {
    if (operation == "newBall") {
        newBall();
        return true;
    }
    return false;
}
