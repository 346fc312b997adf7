#include "board/Bug.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "balls/BallLinks.h"
#include "balls/ball.h"
#include "board/creatorBall.h"
#include "core/BallColor.h"
#include "core/ObjectNames.h"
#include "core/SoundBase.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/anim/TextMesh.h"
#include "platform/physics/CircleCollider2D.h"
#include "play/mainscript.h"

namespace {

constexpr float kArcRise = 3;                       // how far above its start a flight climbs at its middle
constexpr float kMinSpeed = 0.4f, kMaxSpeed = 0.6f; // path time per second of an arrival
constexpr float kSwishFrom = 0.8f, kSwishTo = 0.81f;
constexpr float kLeaveSpeed = 0.6f;
constexpr float kLeaveHeight = 10; // above the top of the play area
constexpr float kRecoilRate = 25;  // each half of the recoil takes 1/25 s
constexpr float kRecoilPush = 0.5f;
constexpr hx::Vec3 kSquashed{1.2f, 0.8f, 1};
constexpr hx::Vec3 kDropOffset{0, 1, 0}; // where a colour 2 spider's ball appears
constexpr int kDropSound = 5;            // the entry of the combo list a dropped ball plays

hx::Vec3 lerp(hx::Vec3 a, hx::Vec3 b, float t) {
    return a + (b - a) * t;
}

hx::CircleCollider2D* circleOf(hx::GameObject& o) {
    return o.getComponent<hx::CircleCollider2D>();
}

} // namespace

hx::AnimationCurve Bug::arc(float from, float to) {
    hx::AnimationCurve c{{0, from, 0, 0}, {0.5f, from + kArcRise, 0, 0}, {1, to, 0, 0}};
    c.smoothTangents(1);
    return c;
}

void Bug::start() {
    hx::Engine& e = gameObject().engine();
    if (hx::GameObject* holder = e.find(ObjectNames::Spiders)) spiders = holder->ref();
    ChangeColor(0);
    const int c = BallLinks::controller() ? BallLinks::controller()->ComboCount() : 0;
    if (c > 0 && c % 3 == 0) ChangeColor(1);
    if (c > 0 && c % 5 == 0) ChangeColor(2);
    SelectPlace();
}

std::string Bug::markText(int color) {
    return color > 0 ? "\u00d7" + std::to_string(color + 1) : std::string();
}

void Bug::ChangeColor(int i) {
    color = i;
    // The worth shows by text and shape as well as by colour: a player who cannot tell the three
    // colours apart still sees which spider pays more and which one drops a ball.
    hx::GameObject& self = gameObject();
    if (hx::GameObject* mark = self.findChild(kMarkName)) {
        if (auto* words = mark->getComponent<hx::TextMesh>()) words->text = markText(i);
        mark->setActive(i > 0);
    }
    if (hx::GameObject* drop = self.findChild(kDropName)) drop->setActive(i == 2);
    if (i < 0 || i >= int(textures.size())) return;
    if (auto* sprite = self.getComponent<hx::SpriteRenderer>()) sprite->sprite = textures[std::size_t(i)];
}

void Bug::SelectPlace() {
    std::vector<hx::GameObject*> free;
    if (hx::GameObject* holder = spiders.get())
        for (auto* place : holder->children())
            if (place->childCount() == 0) free.push_back(place);
    if (free.empty()) {
        // Nowhere to sit (the builder adds spiders only while a place is free, but several may be
        // asked for before any of them has set off): this one does not come.
        gameObject().engine().destroy(gameObject());
        return;
    }
    hx::GameObject* place = free[std::size_t(hx::Random::shared().range(0, int(free.size())))];
    startRoutine(MoveToPlace(*place));
}

hx::Routine Bug::MoveToPlace(hx::GameObject& place) {
    hx::GameObject& self = gameObject();
    hx::Engine& e = self.engine();
    // The place is taken from the moment the spider sets off.
    self.setParent(&place, true);
    const hx::Vec3 p0 = self.localPosition();
    const hx::AnimationCurve pathX{{0, p0.x, 0, 0}, {1, 0, 0, 0}};
    const hx::AnimationCurve pathY = arc(p0.y, 0);
    const float speed = hx::Random::shared().range(kMinSpeed, kMaxSpeed);
    const double startTime = e.time();
    for (;;) {
        const float d = float(e.time() - startTime) * speed;
        self.setLocalPosition({pathX.evaluate(d), pathY.evaluate(d), 0});
        if (d > kSwishFrom && d < kSwishTo && SoundBase::Instance) BallLinks::playFirst(SoundBase::Instance->swish);
        if (d >= 1) break;
        co_await hx::EndOfFrame{};
    }
    // Arrived: from now on a shot bounces off it.
    if (auto* circle = circleOf(self)) circle->setTrigger(false);
    settled_ = true;
}

void Bug::onCollisionEnter(const hx::Collision2D& collision) {
    hx::GameObject* other = collision.gameObject;
    if (!other || !ObjectNames::contains(other->name(), ObjectNames::BallPrefix)) return;
    mainscript* controller = BallLinks::controller();
    if (controller) {
        controller->startRoutine(SoundsCounter(*controller));
        if (controller->bugSounds <= kMaxHitSounds && SoundBase::Instance)
            BallLinks::playOnce(SoundBase::Instance->bug);
    }
    int hits = 1;
    if (auto* shot = other->getComponent<ball>()) {
        shot->HitBug1(shot->HitBug1() + 1);
        hits = shot->HitBug1();
    }
    hx::GameObject& self = gameObject();
    if (controller) controller->PopupScore(score * hits * (color + 1), self.position());
    startRoutine(StartAnim(other->position()));
    if (color == 2) {
        if (SoundBase::Instance && SoundBase::Instance->combo.size() > std::size_t(kDropSound))
            BallLinks::playOnce(SoundBase::Instance->combo[std::size_t(kDropSound)]);
        ChangeColor(1);
        if (creatorBall* builder = creatorBall::Instance)
            if (hx::GameObject* dropped =
                    builder->createBall(self.position() + kDropOffset, BallColor::random, false, 1))
                if (auto* b = dropped->getComponent<ball>()) b->StartFall();
    }
}

hx::Routine Bug::SoundsCounter(mainscript& controller) {
    controller.bugSounds += 1;
    co_await hx::WaitSeconds{kHitSoundWindow};
    controller.bugSounds -= 1;
}

hx::Routine Bug::StartAnim(hx::Vec3 ballPos) {
    hx::GameObject& self = gameObject();
    // The recoil swings about the spider's seat; a leaving spider has none and only scores.
    if (!self.parent() || leaving_) co_return;
    hx::Engine& e = self.engine();
    const hx::Vec3 p0 = self.localPosition();
    hx::Vec3 away = self.position() - ballPos;
    away.z = 0;
    const float length = std::sqrt(away.x * away.x + away.y * away.y);
    const hx::Vec3 n = length > 0 ? away * (1 / length) : hx::Vec3{};
    const hx::Vec3 pushed = p0 + n * kRecoilPush;
    const hx::Vec3 normal{1, 1, 1};

    double startTime = e.time();
    for (float t = 0; t < 1;) {
        t = std::min(1.f, float(e.time() - startTime) * kRecoilRate);
        self.setLocalPosition(lerp(p0, pushed, t));
        self.setLocalScale(lerp(normal, kSquashed, t));
        if (t < 1) co_await hx::EndOfFrame{};
        if (leaving_) co_return;
    }
    const hx::Vec3 from = self.localPosition();
    startTime = e.time();
    for (float t = 0; t < 1;) {
        co_await hx::EndOfFrame{};
        if (leaving_) co_return;
        t = std::min(1.f, float(e.time() - startTime) * kRecoilRate);
        self.setLocalPosition(lerp(from, {0, 0, 0}, t));
        self.setLocalScale(lerp(kSquashed, normal, t));
    }
}

bool Bug::call(std::string_view operation) {
    if (operation != "MoveOut") return false;
    MoveOut();
    return true;
}

void Bug::MoveOut() {
    if (leaving_) return;
    leaving_ = true;
    hx::GameObject& self = gameObject();
    // Whatever it was doing (arriving, recoiling) gives way to the departure.
    stopAllRoutines();
    self.setParent(nullptr, true);
    self.setLocalScale({1, 1, 1});
    if (SoundBase::Instance) BallLinks::playOnce(SoundBase::Instance->bugDissapier);
    startRoutine(MoveOutCor());
}

hx::Routine Bug::MoveOutCor() {
    hx::GameObject& self = gameObject();
    hx::Engine& e = self.engine();
    const hx::Vec3 start = self.position();
    const hx::AnimationCurve height = arc(start.y, kLeaveHeight);
    const double startTime = e.time();
    for (;;) {
        const float t = float(e.time() - startTime) * kLeaveSpeed;
        hx::Vec3 p = self.position();
        self.setPosition({p.x, height.evaluate(t), p.z});
        if (t >= 1) break;
        co_await hx::EndOfFrame{};
    }
    e.destroy(self);
}

void Bug::dumpFields(nlohmann::json& out) const {
    out["color"] = color;
    out["mark"] = markText(color);
    out["score"] = score;
    out["settled"] = settled_;
    out["leaving"] = leaving_;
}
