#pragma once
#include "platform/GameObject.h"
#include "platform/Math.h"

// The rotating round field: a component of "-Meshes" on a rounded level. Every ball that settles
// in the field gives it a turn about "-Meshes" (the pivot) that grows with how far off-centre the
// hit was; the field then swings towards its new orientation, slowing down as it gets there.
//
// Transforms turn about the view axis only, so an orientation is a z angle in degrees
// (counter-clockwise positive, as everywhere in the engine), kept in (-180, 180].
class LockLevelRounded : public hx::ComponentOf<LockLevelRounded, hx::Behaviour> {
public:
    // The component of the running round level; cleared when its object goes.
    static LockLevelRounded* Instance;

    // A field this close to its target orientation (degrees) has settled for a player's eye: the
    // script's `idle` and the built-in player wait for it.
    static constexpr float kSettledDegrees = 0.05f;

    float angle = 0;  // size of the last turn in degrees, signed: positive turns the field clockwise
    float newRot = 0; // the orientation the field is turning to (z angle, degrees)

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // A ball settled at `p`: sets the new target orientation from the hit and plays the turning
    // sound. `direction` is not used (the caller hands in the ball's position twice).
    void Rotate(hx::Vec3 direction, hx::Vec3 p);

    // The turn still to go from the field's orientation now to `newRot`, in (-180, 180].
    float remaining() const;
    bool turning(float tolerance = kSettledDegrees) const;

    // The turn a hit at `p` gives a field turning about `pivot` when shot from `launcher`: a quarter
    // of the unsigned angle between the line back to the launcher and the radius to the hit, so 0
    // to 45 degrees; negative for a hit right of the pivot. Positive means clockwise.
    static float turnFor(hx::Vec2 launcher, hx::Vec2 pivot, hx::Vec2 p);
    // One step of the swing from orientation `from` towards `to` at fraction `t` (0..1), both z
    // angles in degrees; the result is in (-180, 180].
    static float approach(float from, float to, float t);
    // An angle in degrees brought into (-180, 180].
    static float wrap(float degrees);
};
