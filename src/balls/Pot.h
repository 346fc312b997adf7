#pragma once
#include <string_view>

#include "platform/GameObject.h"
#include "platform/physics/Collision2D.h"

// A pot at the bottom of the level: a ball that lands in it disappears with a splash and pays the
// pot's points, doubled while the combo doubles pot scores. Its label shows what a ball is worth.
class Pot : public hx::ComponentOf<Pot, hx::Behaviour> {
public:
    static constexpr int maxSounds = 3; // pot sounds that may start within soundWindow
    static constexpr float soundWindow = 0.2f;

    int score = 0;              // points per ball before the multiplier
    hx::ObjectRef splashPrefab; // the effect shown where a ball lands
    hx::ObjectRef label;        // the object whose text shows the points per ball

    int worth() const;      // score times the pot multiplier of the controller
    void update() override; // the label follows worth()
    void onCollisionEnter(const hx::Collision2D& collision) override;
    void PlaySplash(hx::Vec3 pos); // effect, sound and payment of one landing; pos is not used
    hx::Routine SoundsCounter();

    void dumpFields(nlohmann::json& out) const override;
};
