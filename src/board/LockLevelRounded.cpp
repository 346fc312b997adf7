#include "board/LockLevelRounded.h"

#include <algorithm>
#include <cmath>

#include "core/SoundBase.h"
#include "platform/Engine.h"
#include "play/mainscript.h"

LockLevelRounded* LockLevelRounded::Instance = nullptr;

namespace {

// Below this the swing snaps onto its target: the remaining turn is far under what can be seen and
// a float angle would otherwise creep towards it for ever.
constexpr double kSnapDegrees = 1e-3;

constexpr double kPi = 3.14159265358979323846;
constexpr double kToRad = kPi / 180, kToDeg = 180 / kPi;

double wrapped(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

} // namespace

void LockLevelRounded::awake() {
    Instance = this;
}

void LockLevelRounded::start() {
    Instance = this;
    newRot = 0; // identity; board construction leaves "-Meshes" unturned
}

void LockLevelRounded::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

float LockLevelRounded::wrap(float degrees) {
    return float(wrapped(degrees));
}

float LockLevelRounded::turnFor(hx::Vec2 launcher, hx::Vec2 pivot, hx::Vec2 p) {
    const hx::Vec2 a = launcher - p; // from the hit back to the launcher
    const hx::Vec2 b = p - pivot;    // the radius from the pivot to the hit
    double unsignedDeg = 0;
    // A zero line (a hit on the pivot itself, or at the launcher) has no direction: no turn.
    if (a.length() > 1e-6f && b.length() > 1e-6f) {
        // atan2 of the cross and dot products stays exact near 0 and 180, where acos does not.
        const double cross = double(a.x) * b.y - double(a.y) * b.x, dot = double(a.x) * b.x + double(a.y) * b.y;
        unsignedDeg = std::atan2(std::abs(cross), dot) * kToDeg;
    }
    double turn = unsignedDeg / 4;
    if (pivot.x < p.x) turn = -turn; // right of the pivot; exactly above or below counts as left
    return float(turn);
}

// The swing is the normalised linear interpolation of two unit quaternions. A rotation by θ about
// the view axis is q(θ) = (cos θ/2, 0, 0, sin θ/2). Written relative to the start orientation a, with
// d the remaining turn taken the short way (|d| <= 180, which is what the rule's sign flip on a
// negative dot product does), the blend (1 - t)·q(0) + t·q(d) = (1 - t + t·cos d/2, 0, 0, t·sin d/2)
// still has only w and z parts, so once normalised it is again a turn about the view axis, by
//     2 · atan2(t · sin(d/2), 1 - t + t · cos(d/2)).
// For small d that is about t·d: with t the frame's duration in seconds the field covers that share
// of the remaining turn per frame, 1 - e^-1 (about 63 %) of it in the first second.
float LockLevelRounded::approach(float from, float to, float t) {
    const double tt = std::clamp(double(t), 0.0, 1.0);
    const double half = wrapped(double(to) - double(from)) * kToRad / 2;
    const double step = 2 * std::atan2(tt * std::sin(half), 1 - tt + tt * std::cos(half)) * kToDeg;
    return float(wrapped(double(from) + step));
}

float LockLevelRounded::remaining() const {
    return wrap(newRot - gameObject().rotation());
}

bool LockLevelRounded::turning(float tolerance) const {
    return std::abs(remaining()) > tolerance;
}

void LockLevelRounded::Rotate(hx::Vec3 /*direction*/, hx::Vec3 p) {
    hx::GameObject& field = gameObject();
    mainscript* c = mainscript::Instance;
    hx::GameObject* launcher = c ? c->boxCatapult.get() : nullptr;
    // Without a launcher slot there is no line of the shot: the field stays, the sound still plays.
    angle = launcher ? turnFor(launcher->position().xy(), field.position().xy(), p.xy()) : 0.f;
    // A positive angle is clockwise as the player sees it, which is a negative z turn here. The new
    // target starts from where the field is now, so quick hits add up even mid-swing.
    newRot = wrap(field.rotation() - angle);
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShot(SoundBase::Instance->kreakWheel, 1.f);
}

void LockLevelRounded::update() {
    hx::GameObject& field = gameObject();
    const float now = field.rotation();
    const double left = wrapped(double(newRot) - double(now));
    if (left == 0) return;
    if (std::abs(left) <= kSnapDegrees) {
        field.setRotation(newRot);
        return;
    }
    field.setRotation(approach(now, newRot, field.engine().deltaTime()));
}
