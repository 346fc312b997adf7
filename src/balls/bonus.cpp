#include "balls/bonus.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "balls/BallLinks.h"
#include "balls/ball.h"
#include "core/ObjectNames.h"
#include "core/SoundBase.h"
#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "play/mainscript.h"

namespace {

constexpr float kStartX = 3;       // it appears this far from the centre, on its side
constexpr float kStep = 8;         // and heads this far across
constexpr float kStartZ = -10;     // in front of the field
constexpr float kEaseRate = 0.02f; // share of the way left taken per frame, per second since the start
constexpr float kFrameRate = 60;   // the frame rate that share is given for
constexpr int kLowestHeight = -2, kHighestHeight = 4;

} // namespace

hx::Random& bonus::random() {
    static hx::Random stream;
    return stream;
}

void bonus::seedRandom(const hx::Random& shared) {
    hx::Random copy = shared; // a copy: the shared stream does not move
    random().seed(copy.next() ^ 0xb0b5ee5dULL);
}

void bonus::start() {
    hx::GameObject& o = gameObject();
    timed = float(o.engine().time());
    hx::Vec3 p = o.position();
    if (ObjectNames::contains(o.name(), ObjectNames::BonusScore))
        p = {p.x, float(random().range(kLowestHeight, kHighestHeight + 1)), kStartZ};
    revertButterFly = random().range(0, 2);
    float step = 0;
    if (revertButterFly == 1) {
        p = {kStartX, p.y, kStartZ};
        step = -kStep;
    } else {
        p = {-kStartX, p.y, kStartZ};
        hx::Vec3 s = o.localScale();
        o.setLocalScale({-s.x, s.y, s.z}); // it faces the way it flies
        step = kStep;
    }
    o.setPosition(p);
    target = {p.x + step, p.y, o.localScale().z};
}

void bonus::update() {
    hx::GameObject& o = gameObject();
    hx::Engine& e = o.engine();
    // It takes a share of the way left each frame that grows with the time since it started: slow to
    // set off, then quick. The share is given per frame at 60 frames a second and compounded for the
    // frame's real length, so the flight is the same at any frame rate.
    const float share = std::clamp((float(e.time()) - timed) * kEaseRate, 0.f, 1.f);
    const float t = 1 - std::pow(1 - share, e.deltaTime() * kFrameRate);
    const hx::Vec3 p = o.position();
    o.setPosition(p + (target - p) * t);
    if (std::abs(o.position().x) > kScreenEdge) e.destroy(o);
}

bool bonus::isFlyingShot(const hx::GameObject& other) {
    if (!ObjectNames::startsWith(other.name(), ObjectNames::BallPrefix)) return false;
    const ball* b = other.getComponent<ball>();
    return b && b->setTarget;
}

void bonus::onTriggerEnter(hx::Collider2D& other) {
    if (taken_ || !isFlyingShot(other.gameObject())) return;
    taken_ = true;
    hx::GameObject& o = gameObject();
    mainscript* c = BallLinks::controller();
    if (ObjectNames::contains(o.name(), ObjectNames::BonusLiana)) {
        if (c && !mainscript::ElectricBoost) c->SwitchLianaBoost();
        if (SoundBase::Instance) BallLinks::playOnce(SoundBase::Instance->spark);
    } else if (ObjectNames::contains(o.name(), ObjectNames::BonusScore)) {
        if (c) c->PopupScore(kScorePoints, {o.position().x, o.position().y, 0});
        if (SoundBase::Instance) BallLinks::playOnce(SoundBase::Instance->coins);
    }
    o.engine().events().add("bonus", {{"name", o.name()}});
    showTaken(o, takenEffect);
    o.engine().destroy(o);
}

void bonus::showTaken(hx::GameObject& taken, const hx::ObjectRef& effect) {
    hx::GameObject* tmpl = effect.get();
    if (!tmpl) return;
    hx::Engine& e = taken.engine();
    const hx::Vec3 p = taken.position();
    hx::GameObject& flash = e.instantiate(*tmpl, {p.x, p.y, tmpl->localPosition().z});
    e.destroy(flash, 0.5f);
}

void bonus::dumpFields(nlohmann::json& out) const {
    out["revertButterFly"] = revertButterFly;
    out["target"] = {target.x, target.y, target.z};
}
