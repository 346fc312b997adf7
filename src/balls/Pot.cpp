/*
 * Handles balls landing in a pot: a collision removes the ball, freezes its body and leads to
 * PlaySplash(), which makes the effect, the sound and the payment. Pots share the controller's
 * potSounds count, which SoundsCounter() raises for a short window to limit overlapping sounds.
 * The label and the payment both take their number from worth(), so they agree.
 */
#include "balls/Pot.h"

#include <string>

#include <nlohmann/json.hpp>

#include "balls/BallLinks.h"
#include "balls/ball.h"
#include "core/ObjectNames.h"
#include "core/SoundBase.h"
#include "platform/Engine.h"
#include "platform/anim/TextMesh.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "play/mainscript.h"

namespace {
constexpr hx::Vec3 kSplashOffset{-0.35f, 0.9f, 0};
constexpr hx::Vec3 kPopupOffset{0, 1, 0};
constexpr float kSplashLife = 2;
} // namespace

int Pot::worth() const {
    // With score 100 and a doubleScore of 2, a ball pays 200.
    return score * mainscript::doubleScore;
}

void Pot::update() {
    if (hx::GameObject* o = label.get())
        if (auto* text = o->getComponent<hx::TextMesh>()) text->text = std::to_string(worth());
}

void Pot::onCollisionEnter(const hx::Collision2D& collision) {
    hx::GameObject* other = collision.gameObject;
    // A ball already taken (two of its shapes touching in one step) lands only once.
    if (!other || other->destroyPending() || !ObjectNames::contains(other->name(), ObjectNames::BallPrefix)) return;
    // SplashDestroy() belongs to `ball`, so an object with only the name prefix is destroyed
    // directly.
    if (auto* b = other->getComponent<ball>())
        b->SplashDestroy();
    else
        other->engine().destroy(*other);
    if (auto* body = hx::Physics2D::rigidbody(*other)) {
        // A kinematic body ignores gravity and forces, so zeroing the velocity is enough to hold
        // it.
        body->setKinematic(true);
        body->setVelocity({0, 0}); // it stays where it landed until it disappears
    }
    if (auto* first = other->getComponent<hx::Collider2D>()) first->setEnabled(false);
    PlaySplash(collision.contacts.empty() ? gameObject().position()
                                          : hx::Vec3{collision.contacts[0].point.x, collision.contacts[0].point.y, 0});
}

void Pot::PlaySplash(hx::Vec3 /*pos*/) {
    startRoutine(SoundsCounter());
    mainscript* c = BallLinks::controller();
    // Above the limit only the sound is dropped; the splash and the payment still follow.
    if (c && c->potSounds <= maxSounds && SoundBase::Instance) BallLinks::playOnce(SoundBase::Instance->pops);
    hx::GameObject& self = gameObject();
    hx::Engine& e = self.engine();
    if (hx::GameObject* tmpl = splashPrefab.get()) {
        hx::GameObject& splash = e.instantiate(*tmpl, self.position() + kSplashOffset);
        splash.setRotation(0);
        // The delayed destroy cleans up the effect, so nothing has to keep a reference to it.
        e.destroy(splash, kSplashLife);
    }
    if (c) c->PopupScore(worth(), self.position() + kPopupOffset);
}

hx::Routine Pot::SoundsCounter() {
    if (mainscript* c = BallLinks::controller()) c->potSounds += 1;
    co_await hx::WaitSeconds{soundWindow};
    // The controller is looked up again because it may have gone during the wait. This takes back
    // the one added above, so the count falls as each window ends.
    if (mainscript* c = BallLinks::controller()) c->potSounds -= 1;
}

void Pot::dumpFields(nlohmann::json& out) const {
    out["score"] = score;
    out["worth"] = worth();
}
