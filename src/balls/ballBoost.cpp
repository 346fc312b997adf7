// The boost balls (the colour ball and the fire ball) and the reactions of the special field balls:
// a light's row blast, a cloud's new colour.
#include <algorithm>

#include "balls/BallLinks.h"
#include "balls/ColorBallScript.h"
#include "balls/ball.h"
#include "core/BallList.h"
#include "core/BoostType.h"
#include "core/DrawingOrder.h"
#include "core/Layers.h"
#include "core/ObjectNames.h"
#include "core/SoundBase.h"
#include "core/Tags.h"
#include "platform/Engine.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "play/mainscript.h"

int ball::fireworks = 0;

namespace {

constexpr float kColourBlast = 1.0f; // the colour ball bursts what lies within this of it
constexpr float kLightReach = 0.5f;  // a light or cloud this near a placed shot reacts
constexpr std::size_t kLightLooks = 10;
constexpr float kCloudReach = 1.0f; // a cloud this near a bursting ball changes colour
constexpr float kLineHalf = 10;     // a light's row blast reaches this far to each side
constexpr hx::Vec3 kEffectOffset{0, 0, -10};

const unsigned kBallMask = hx::Physics2D::layerMask(Layers::Ball);

// Each object once, in the order first met (a ball's box and circle are found one after the other).
std::vector<hx::GameObject*> once(const std::vector<hx::GameObject*>& found) {
    std::vector<hx::GameObject*> out;
    for (hx::GameObject* o : found)
        if (std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
    return out;
}

// What an area effect never harms: the centre ball, a creature, a placeholder.
bool spared(const hx::GameObject& o) {
    const std::string& tag = o.tag();
    return tag == Tags::CenterBall || ObjectNames::contains(tag, Tags::Animal) ||
           ObjectNames::contains(tag, Tags::Empty);
}

void attachEffect(hx::GameObject& ball, std::string_view path) {
    hx::Engine& e = ball.engine();
    hx::GameObject* effect = e.templateByPath(path);
    if (!effect) return;
    hx::GameObject& copy = e.instantiate(*effect, ball.position() + kEffectOffset);
    copy.setParent(&ball, false);
    copy.setLocalPosition(kEffectOffset);
}

} // namespace

void ball::SetBoost(int boostType) {
    if (boostType != int(BoostType::ColorBallBoost) && boostType != int(BoostType::FireBallBoost)) return;
    if (boost() != 0 || std::size_t(boostType) > boosts.size()) return; // one boost to a ball
    hx::GameObject& B = gameObject();
    B.setTag(std::string(Tags::Ball)); // matches no colour
    auto* sprite = B.getComponent<hx::SpriteRenderer>();
    if (sprite) sprite->sprite = boosts[std::size_t(boostType - 1)];
    if (boostType == int(BoostType::FireBallBoost)) {
        attachEffect(B, "Particles/Fireball");
        if (sprite) sprite->sortingOrder = DrawingOrder::FireBall;
        // The fire ball never collides solidly: it only reports what it touches.
        if (auto* circle = B.getComponent<hx::CircleCollider2D>()) circle->setEnabled(false);
        fireBall = true;
        fireballArray.push_back(B.ref());
    } else {
        attachEffect(B, "Particles/Rainbow");
    }
}

int ball::boost() const {
    if (fireBall) return int(BoostType::FireBallBoost);
    const auto* sprite = gameObject().getComponent<hx::SpriteRenderer>();
    if (sprite && !boosts.empty() && sprite->sprite == boosts[0] && gameObject().tag() == Tags::Ball)
        return int(BoostType::ColorBallBoost);
    return 0;
}

void ball::DestroyAround() {
    hx::GameObject& self = gameObject();
    std::vector<hx::ObjectRef> list{self.ref()};
    for (hx::GameObject* o : BallLinks::shapesNear(self.position().xy(), kColourBlast, kBallMask))
        if (!findInArray(list, o) && !spared(*o)) list.push_back(o->ref());
    if (auto* c = BallLinks::controller()) c->ComboCount(c->ComboCount() + 1);
    startRoutine(DestroyCor(std::move(list), 0.001f));
}

void ball::FindLight(hx::GameObject& shot) {
    std::vector<hx::GameObject*> near = once(BallLinks::shapesNear(shot.position().xy(), kLightReach, kBallMask));
    if (near.size() > kLightLooks) near.resize(kLightLooks);
    std::vector<hx::ObjectRef> refs;
    for (hx::GameObject* o : near) refs.push_back(o->ref());
    for (const hx::ObjectRef& ref : refs) {
        hx::GameObject* R = ref.get();
        if (!R || BallLinks::state() != GameState::Playing) continue;
        if (R->tag() == Tags::Light) {
            ball* light = R->getComponent<ball>();
            if (light && light->Destroyed()) continue; // already blasted by another shot's light
            DestroySingle(*R, 0);
            // The shot goes with the light, unless it has burst already (with its own group).
            ball* shotBall = shot.getComponent<ball>();
            if (shotBall && !shotBall->Destroyed()) DestroySingle(shot, 0);
        } else if (R->tag() == Tags::Cloud) {
            if (auto* color = R->getComponent<ColorBallScript>()) color->ChangeRandomColor();
        }
    }
}

void ball::CheckNearCloud() {
    hx::GameObject& self = gameObject();
    for (hx::GameObject* o : once(BallLinks::shapesNear(self.position().xy(), kCloudReach, kBallMask))) {
        if (o->tag() != Tags::Cloud || BallLinks::planeDistance(o->position(), self.position()) > kCloudReach) continue;
        if (auto* color = o->getComponent<ColorBallScript>()) color->ChangeRandomColor();
    }
}

void ball::DestroyLine() {
    hx::GameObject& L = gameObject();
    const hx::Vec2 p = L.position().xy();
    std::vector<hx::RaycastHit2D> hits;
    hx::Physics2D::linecastAll(p + hx::Vec2{-kLineHalf, 0}, p + hx::Vec2{kLineHalf, 0}, kBallMask, hits);
    std::vector<hx::ObjectRef> list;
    for (const hx::RaycastHit2D& hit : hits) {
        hx::GameObject* o = hit.collider ? &hit.collider->gameObject() : nullptr;
        // The centre ball of a round field stays: the field hangs from it.
        if (!o || o == &L || o->tag() == Tags::CenterBall || findInArray(list, o)) continue;
        list.push_back(o->ref());
    }
    mainscript* c = BallLinks::controller();
    if (!c) return;
    c->ComboCount(c->ComboCount() + 1);
    c->destroy(list);
    c->destroyAloneBall();
}

void ball::ShowFirework() {
    ++fireworks;
    if (fireworks <= 2 && SoundBase::Instance) BallLinks::playOnce(SoundBase::Instance->hit);
}
