// The ball's launch and flight: the launch on release, the speed regulation, the border rules and the
// off-screen rule of a fire ball.
#include "balls/ball.h"

#include <nlohmann/json.hpp>

#include "balls/BallClips.h"
#include "balls/BallLinks.h"
#include "core/ModeGame.h"
#include "core/ObjectNames.h"
#include "core/SoundBase.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/view/Camera.h"
#include "play/mainscript.h"
#include "progress/GameSeams.h"

namespace {

constexpr float kLaunchLine = -1.5f; // a release at or below this world height aims at nothing
constexpr float kMinSpeed = 15, kMaxSpeed = 20;
constexpr float kFlatClimb = 1.5f, kClimb = 1.7f;
constexpr float kOffScreenLow = -10, kOffScreenHigh = 5;
// A ball this far past a round field's turning line has not been turned and never comes back.
constexpr float kLostPastTheTop = 1;

} // namespace

void ball::Destroyed(bool value) {
    if (value) {
        if (auto* box = gameObject().getComponent<hx::BoxCollider2D>()) box->setEnabled(false);
        if (auto* sprite = gameObject().getComponent<hx::SpriteRenderer>()) sprite->setEnabled(false);
    }
    destroyed = value;
}

void ball::start() {
    hx::GameObject& o = gameObject();
    meshPos = {-1000, -1000, -10};
    dropTarget = o.position();
    if (auto* balls = o.engine().find(ObjectNames::Balls)) Meshes = balls->ref();
    if (auto* c = BallLinks::controller()) {
        bottomBorder = c->bottomBorder;
        topBorder = c->topBorder;
        leftBorder = c->leftBorder;
        rightBorder = c->rightBorder;
        isPaused = c->isPaused;
    }
}

void ball::update() {
    hx::GameObject& o = gameObject();
    mainscript* c = BallLinks::controller();

    // Launch: every condition in this order; the release point is stored before the height test.
    if (hx::Input::pointerUp() && !launched && !setTarget && !(c && c->newBall2) && newBall && !(c && c->gameOver) &&
        BallLinks::inPlay()) {
        if (auto* cam = hx::Camera::main()) worldPos = cam->screenToWorld(hx::Input::pointerPosition()).xy();
        // A release over a button or a dialog belongs to the interface, never to a shot.
        const bool overUi = GameSeams::pointerOverUi && GameSeams::pointerOverUi();
        if (worldPos.y > kLaunchLine && !mainscript::StopControl && !overUi) launch();
    }

    hx::Rigidbody2D* body = hx::Physics2D::rigidbody(o);
    const float now = float(o.engine().time());
    const bool refreshDue = c && c->dropDownTime >= now;
    if (setTarget && o.position().xy() != target.xy() && !stopedBall && !isPaused && !refreshDue && body)
        body->setVelocity(regulatedVelocity(body->velocity()));

    if (setTarget) triggerEnter();

    // A fire ball that leaves the screen completes the turn as if it had been placed. So does an ordinary
    // ball that flies past a round field's turning line at the top: released low, it is not turned back and
    // nothing else would ever end its flight (the level would wait for it for good).
    const float y = o.position().y;
    const bool lostAtTheTop = y >= topBorder + kLostPastTheTop && LevelData::mode == ModeGame::Rounded && setTarget;
    if ((((y <= kOffScreenLow || y >= kOffScreenHigh) && fireBall) || lostAtTheTop) && !destroyed) {
        if (c) c->CheckFreeChicken();
        setTarget = false;
        launched = false;
        DestroySingle(o, 0);
        if (c) c->checkBall = o.ref();
    }
}

hx::Vec2 ball::regulatedVelocity(hx::Vec2 v) {
    const float m = v.length();
    if (m > kMaxSpeed)
        v = v / (m / kMaxSpeed);
    else if (m < kMinSpeed && m / kMinSpeed != 0)
        v = v / (m / kMinSpeed);
    if (v.y > 0 && v.y < kFlatClimb) v.y = kClimb;
    return v;
}

void ball::launch() {
    hx::GameObject& o = gameObject();
    launched = true;
    BallClips::stopIdle(o);
    if (SoundBase::Instance) BallLinks::playFirst(SoundBase::Instance->swish);
    if (!fireBall)
        if (auto* circle = o.getComponent<hx::CircleCollider2D>()) circle->setEnabled(true);
    target = {worldPos.x, worldPos.y, 0};
    setTarget = true;
    dropTarget = o.position();
    if (auto* c = BallLinks::controller()) {
        c->newBall = o.ref();
        c->newBall2 = o.ref();
    }
    hx::Rigidbody2D& body = hx::Physics2D::addRigidbody(o);
    body.gravityScale = 0;
    body.continuous = true; // fast and small: never tunnel through a placed ball
    body.addForce((target - dropTarget).xy(), hx::ForceMode::Force);
}

void ball::triggerEnter() {
    hx::GameObject& o = gameObject();
    const hx::Vec3 p = o.position();
    hx::Rigidbody2D* body = hx::Physics2D::rigidbody(o);

    if (p.y <= bottomBorder && target.y < 0) {
        startRoutine(explode());
        StopBall(false);
        return;
    }
    auto mirrorSide = [&] {
        touchedSide = true;
        invoke("CanceltouchedSide", 0.1f);
        target = {-target.x, target.y, 0};
        if (body) body->setVelocity({-body->velocity().x, body->velocity().y});
    };
    if (p.x <= leftBorder && target.x < 0 && !touchedSide && fireBall) mirrorSide();
    if (p.x >= rightBorder && target.x > 0 && !touchedSide && fireBall) mirrorSide();
    if (p.y >= topBorder && target.y > 0 && LevelData::mode == ModeGame::Rounded && !touchedTop) {
        touchedTop = true;
        if (body) body->setVelocity({body->velocity().x, -body->velocity().y});
    }
}

bool ball::call(std::string_view operation) {
    if (operation == "CanceltouchedSide") {
        touchedSide = false;
        return true;
    }
    return false;
}

void ball::dumpFields(nlohmann::json& out) const {
    out["isTarget"] = isTarget;
    out["setTarget"] = setTarget;
    out["newBall"] = newBall;
    out["launched"] = launched;
    out["findMesh"] = findMesh;
    out["falling"] = falling;
    out["destroyed"] = destroyed;
}
