// The player's actions on the launcher during a level: the swap of the two front balls, the boosts put
// on the ball to shoot, and the bonus liana.
#include <nlohmann/json.hpp>

#include "balls/BallLinks.h"
#include "balls/ball.h"
#include "balls/bouncer.h"
#include "board/Grid.h"
#include "board/LockLevelRounded.h"
#include "core/GameState.h"
#include "core/SoundBase.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/anim/Tween.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"

bool mainscript::ElectricBoost = false;

namespace {

constexpr float kSwapTime = 0.3f;

Grid* gridOf(const hx::ObjectRef& slot) {
    hx::GameObject* s = slot.get();
    return s ? s->getComponent<Grid>() : nullptr;
}

} // namespace

hx::GameObject* mainscript::catapultBall() const {
    Grid* grid = gridOf(boxCatapult);
    return grid ? grid->Busy() : nullptr;
}

bool mainscript::readyToShoot() const {
    return readyToShoot(LockLevelRounded::kSettledDegrees);
}

bool mainscript::readyToShoot(float stillDegrees) const {
    if (newBall || newBall2 || checkBall) return false;
    if (LockLevelRounded::Instance && LockLevelRounded::Instance->turning(stillDegrees)) return false;
    hx::GameObject* held = catapultBall();
    const ball* b = held ? held->getComponent<ball>() : nullptr;
    return b && b->newBall;
}

void mainscript::ChangeBoost() {
    if (GamePlay::Status() != GameState::Playing) return;
    Grid* catapult = gridOf(boxCatapult);
    Grid* second = gridOf(boxSecond);
    hx::GameObject* C = catapult ? catapult->Busy() : nullptr;
    hx::GameObject* N = second ? second->Busy() : nullptr;
    ball* cb = C ? C->getComponent<ball>() : nullptr;
    ball* nb = N ? N->getComponent<ball>() : nullptr;
    // Two balls at rest in their slots: the ball to shoot has arrived and is not shot, the next ball is
    // another one (while it travels to the catapult both slots still hold it) and has not left. Anything
    // else (an empty slot, a ball on its way, a shot in the air, a swap running) leaves the launcher as
    // it is, so nothing can stay frozen.
    if (!cb || !nb || C == N || !cb->newBall || cb->launched || cb->setTarget || nb->launched) return;
    if (newBall2 || Grid::waitForAnim || hx::Vec3::distance(N->position(), boxSecond.get()->position()) > 0.01f) return;

    if (SoundBase::Instance) BallLinks::playFirst(SoundBase::Instance->swish);
    Grid::waitForAnim = true;
    cb->newBall = false;
    const hx::Vec3 toCatapult = boxCatapult.get()->position(), toSecond = boxSecond.get()->position();
    auto* arrive = N->getComponent<bouncer>();
    hx::Tween::moveTo(*N, {toCatapult.x, toCatapult.y, N->position().z}, kSwapTime, hx::Ease::Linear,
                      {arrive, "newBall"});
    hx::Tween::moveTo(*C, {toSecond.x, toSecond.y, C->position().z}, kSwapTime, hx::Ease::Linear);
    second->Busy(C);
    catapult->Busy(N);
    gameObject().engine().events().add("swap", {{"catapult", N->tag()}, {"second", C->tag()}});
}

void mainscript::SwitchLianaBoost() {
    ElectricBoost = !ElectricBoost;
    if (hx::GameObject* liana = ElectricLiana.get()) liana->setActive(ElectricBoost);
    gameObject().engine().events().add("liana", {{"on", ElectricBoost}});
}

void mainscript::ApplyBoost(int boostType) {
    if (boostType != 1 && boostType != 2) return; // five extra moves has no ball to change
    pendingBoosts_.push_back(boostType);
    givePendingBoost();
}

// The oldest waiting boost goes to the ball in the catapult slot once that ball can take one.
void mainscript::givePendingBoost() {
    if (pendingBoosts_.empty()) return;
    hx::GameObject* held = catapultBall();
    ball* b = held ? held->getComponent<ball>() : nullptr;
    if (!b || b->launched || b->setTarget || b->boost() != 0) return;
    const int type = pendingBoosts_.front();
    pendingBoosts_.erase(pendingBoosts_.begin());
    b->SetBoost(type);
    gameObject().engine().events().add("boost", {{"boostType", type}});
}

bool mainscript::call(std::string_view operation) {
    if (operation == "ChangeBoost") {
        ChangeBoost();
        return true;
    }
    if (operation == "SwitchLianaBoost") {
        SwitchLianaBoost();
        return true;
    }
    if (operation == "OnMoveFinished") {
        OnMoveFinished();
        return true;
    }
    return false;
}

// With --dev: C and F put the colour and the fire ball on the launcher, S swaps, E flips the liana.
void mainscript::developmentKeys() {
    using hx::Input;
    using hx::Key;
    if (Input::keyDown(Key::C)) ApplyBoost(1);
    if (Input::keyDown(Key::F)) ApplyBoost(2);
    if (Input::keyDown(Key::S)) ChangeBoost();
    if (Input::keyDown(Key::E)) SwitchLianaBoost();
}
