/*
 * Turns key presses into pointer events and button clicks. Each frame update() checks that the
 * level is being played, works out the angle through turn(), converts it with screenPoint() and
 * feeds a pointer down, move or up. The aiming flag remembers whether that pointer is held, so a
 * down is fed once and moves follow.
 */
#include "play/KeyboardAim.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ui/KeyFocus.h"
#include "platform/ui/UiSystem.h"
#include "platform/view/Camera.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"

using hx::Input;
using hx::Key;

namespace {

// The launcher buttons the keys stand for, by the names the in-game display gives them.
constexpr const char* kSwapButton = "Change";
// In the order of the digits array in update(): key 1 clicks the first name, key 3 the last.
constexpr const char* kBoostButtons[] = {"BoostFive", "BoostColor", "BoostFire"};
// The level's other buttons, which the arrow keys cannot reach while they aim: H, I and P.
constexpr struct {
    Key key;
    const char* button;
} kHudKeys[] = {{Key::H, "HintButton"}, {Key::I, "InfoButton"}, {Key::P, "SettingsButton"}};

} // namespace

// A key held 0.5 s turns at 25 + 140 * 0.5 = 95 degrees per second; the cap of 110 is reached
// after about 0.61 s. The fine step is not scaled by dt because it is applied once per key press.
float KeyboardAim::turn(float angle, int direction, float heldFor, int fine, float dt) {
    const float speed = std::min(kFastTurn, kSlowTurn + kTurnGain * heldFor);
    angle += float(direction) * speed * dt + float(fine) * kFineStep;
    return std::clamp(angle, -kMaxAngle, kMaxAngle);
}

// The angle is measured from straight up, so sine gives x and cosine gives y: 0 degrees is 5 units
// directly above.
hx::Vec2 KeyboardAim::screenPoint() const {
    const float rad = angle * 3.14159265f / 180.f;
    const hx::Vec3 from = gameObject().position();
    const hx::Vec3 to{from.x + kReach * std::sin(rad), from.y + kReach * std::cos(rad), 0};
    hx::Camera* cam = hx::Camera::main();
    return cam ? cam->worldToScreen(to) : hx::Vec2{};
}

void KeyboardAim::update() {
    const float dt = float(gameObject().engine().deltaTime());
    const bool playing = GamePlay::Status() == GameState::Playing && !mainscript::StopControl;
    if (playing)
        if (auto* focus = gameObject().engine().findSystem<hx::KeyFocus>()) focus->claimKeysThisFrame();
    // The angle survives a pause, while the cleared flag and hold time make the next turn begin
    // with a new pointer down at the slow speed.
    if (!playing) {
        if (aiming) Input::feedPointerUp(Input::pointerPosition()); // lets go without a shot being due
        aiming = false;
        heldFor_ = 0;
        return;
    }
    // Left and right together cancel to 0, which also restarts the hold time.
    const int direction = (Input::key(Key::Right) ? 1 : 0) - (Input::key(Key::Left) ? 1 : 0);
    const int fine = (Input::keyDown(Key::Up) ? 1 : 0) - (Input::keyDown(Key::Down) ? 1 : 0);
    heldFor_ = direction != 0 ? heldFor_ + dt : 0;
    if (direction != 0 || fine != 0) {
        angle = turn(angle, direction, heldFor_, fine, dt);
        if (!aiming)
            Input::feedPointerDown(screenPoint());
        else
            Input::feedPointerMove(screenPoint());
        aiming = true;
    }
    // With no aim held, the down and up go out in the same frame, shooting at the last angle.
    if (Input::keyDown(Key::Space)) {
        if (!aiming) Input::feedPointerDown(screenPoint());
        Input::feedPointerUp(screenPoint());
        aiming = false;
    }
    auto* ui = gameObject().engine().findSystem<hx::UiSystem>();
    if (!ui) return;
    if (Input::keyDown(Key::Tab)) ui->clickByPath(kSwapButton);
    const Key digits[] = {Key::Num1, Key::Num2, Key::Num3};
    for (int i = 0; i < 3; ++i)
        if (Input::keyDown(digits[i])) ui->clickByPath(kBoostButtons[i]);
    for (const auto& k : kHudKeys)
        if (Input::keyDown(k.key)) ui->clickByPath(k.button);
}
