// Colour matching around a placed ball and the ways a ball bursts or disappears.
#include "balls/BallLinks.h"
#include "balls/ball.h"
#include "balls/bouncer.h"
#include "core/FieldRules.h"
#include "core/GoalFlight.h"
#include "core/Layers.h"
#include "core/ModeGame.h"
#include "core/ObjectNames.h"
#include "core/SoundBase.h"
#include "core/Tags.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "play/mainscript.h"

namespace {

constexpr float kFirstRing = 0.9f;     // the shot ball's touching neighbours, found by tag
constexpr float kMatchPace = 0.00001f; // shorter than a frame: one ball per frame
constexpr float kGrowTime = 0.1f;
constexpr float kRemoveAfter = 1.0f;

// A pop for every frame that bursts balls, cycling through the burst clips: a long chain is heard as a run.
void playBurst(int n) {
    SoundBase* s = SoundBase::Instance;
    if (s && !s->burst.empty()) BallLinks::playOnce(s->burst[std::size_t(n) % s->burst.size()]);
}

} // namespace

void ball::checkNextNearestColor(std::vector<hx::ObjectRef>& b, int counter) {
    BallLinks::fillStep(gameObject(), b, counter, true);
}

void ball::checkNearestColor() {
    hx::GameObject& self = gameObject();
    hx::Engine& e = self.engine();
    const std::string tag = self.tag();
    mainscript* c = BallLinks::controller();

    // A shot that burst before it came to rest (the colour ball, a fire ball, a ball a black hole took)
    // matches nothing and wakes nothing: it counts as a shot without a burst. Its tag, "Ball" or its
    // old colour, would otherwise give every rainbow ball the tag of a ball that has left play.
    if (destroyed) {
        if (c) {
            c->countOfPreparedToDestroy = 1;
            c->bounceCounter += 1;
            c->ComboCount(0);
            c->dropingDown = false;
        }
        return;
    }

    for (hx::GameObject* o : e.findAllOnLayer(Layers::Ball))
        if (ObjectNames::contains(o->name(), ObjectNames::Rainbow)) o->setTag(tag);

    // The first ring by tag has no membership test: a neighbour already reached by the fill of an
    // earlier neighbour is listed again, and counts and scores twice. This is the scoring rule: a shot into
    // a tight cluster of its colour is worth more, and recorded games replay to the same scores by it.
    auto group = std::make_shared<std::vector<hx::ObjectRef>>();
    group->push_back(self.ref());
    for (hx::GameObject* o : e.findAllWithTag(tag)) {
        const float d = BallLinks::planeDistance(o->position(), self.position());
        if (!(d > 0 && d <= kFirstRing)) continue;
        group->push_back(o->ref());
        if (auto* other = o->getComponent<ball>()) other->checkNextNearestColor(*group, 0);
    }

    const int size = int(group->size());
    if (c) c->countOfPreparedToDestroy = size;
    if (FieldRules::bursts(size)) {
        if (c) c->ComboCount(c->ComboCount() + 1);
        startRoutine(DestroyCor(group, kMatchPace));
        if (c) c->CheckFreeChicken();
    } else if (c) {
        c->bounceCounter += 1;
        c->ComboCount(0);
    }
    group->clear();
    if (c) c->dropingDown = false;
    FindLight(self);
}

hx::Routine ball::DestroyCor(std::vector<hx::ObjectRef> b, float speed) {
    return DestroyCor(std::make_shared<std::vector<hx::ObjectRef>>(std::move(b)), speed);
}

hx::Routine ball::DestroyCor(std::shared_ptr<std::vector<hx::ObjectRef>> given, float speed) {
    const std::vector<hx::ObjectRef> L = *given;
    mainscript* c = BallLinks::controller();
    if (c) c->bounceCounter = 0;
    int soundPool = 0; // the balls of the list reached so far
    bool newFrame = true;
    for (const hx::ObjectRef& ref : L) {
        hx::GameObject* O = ref.get();
        if (!O) continue;
        if (ObjectNames::startsWith(O->name(), ObjectNames::BallPrefix)) O->setLayer(Layers::Default);
        if (auto* ob = O->getComponent<ball>()) ob->startRoutine(ob->explode());
        ++soundPool;
        if (newFrame) playBurst(soundPool);
        newFrame = false;
        if (auto* first = gameObject().getComponent<hx::Collider2D>()) first->setEnabled(false);
        if (given->size() > 10 && hx::Random::shared().range(0, 10) >= 6)
            if (c)
                if (auto* perfect = c->perfect.get()) perfect->setActive(true);
        if (auto* ob = O->getComponent<ball>()) ob->Destroyed(true);
        if (given->size() >= 10 && soundPool % 20 != 0) continue;
        co_await hx::WaitSeconds{speed};
        newFrame = true;
        c = BallLinks::controller();
    }
    if (c) c->PopupScore(FieldRules::burstPoints(soundPool), gameObject().position());
}

void ball::DestroySingle(hx::GameObject& obj, float /*speed*/) {
    mainscript* c = BallLinks::controller();
    if (c) c->bounceCounter = 0;
    if (ObjectNames::startsWith(obj.name(), ObjectNames::BallPrefix)) obj.setLayer(Layers::Default);
    ball* target = obj.getComponent<ball>();
    if (target) target->startRoutine(target->explode());
    playBurst(0);
    if (obj.tag() == Tags::Light) {
        if (SoundBase::Instance) BallLinks::playOnce(SoundBase::Instance->spark);
        if (target) target->DestroyLine();
    }
    if (target) target->Destroyed(true);
    if (c) c->PopupScore(FieldRules::kSinglePoints, gameObject().position());
}

hx::Routine ball::explode() {
    hx::GameObject& B = gameObject();
    hx::Engine& e = B.engine();
    const double start = e.time(), end = start + kGrowTime;
    const hx::Vec3 S = B.localScale(), T = S * 1.2f;
    if (auto* circle = B.getComponent<hx::CircleCollider2D>()) circle->setEnabled(false);
    if (auto* box = B.getComponent<hx::BoxCollider2D>()) box->setEnabled(false);
    while (!isPaused && e.time() < end) {
        B.setLocalScale(hx::Vec3::lerp(S, T, float(e.time() - start) * 10));
        co_await hx::EndOfFrame{};
    }
    if (hx::GameObject* effect = e.templateByPath("Particles/BubbleExplosion")) {
        hx::GameObject& pop = e.instantiate(*effect, B.position() + hx::Vec3{0, 0, -20});
        pop.setRotation(0);
        if (hx::GameObject* cell = mesh.get()) pop.setParent(cell, true);
    }
    CheckNearCloud();
    // A burst target leaves a star that flies to the counter; in an animals level the freed top-row
    // creature counts the same way.
    if ((LevelData::mode == ModeGame::Vertical || LevelData::mode == ModeGame::Animals) && isTarget)
        GoalFlight::createTargetStar(e, B.position());
    e.destroy(B, kRemoveAfter);
}

void ball::growUp() {
    startRoutine(explode());
}

void ball::SplashDestroy() {
    hx::GameObject& self = gameObject();
    mainscript* c = BallLinks::controller();
    if (setTarget && c) {
        c->newBall2 = {};
        // The shot itself in a pot (a spider knocked it back down) never comes to rest: it ends its turn
        // here as a shot without a burst, so it costs its move like any other. Without this, the same
        // rebound could be played again and again for free points.
        if (c->newBall == self.ref() && !c->checkBall) {
            setTarget = false;
            launched = false;
            destroyed = true;
            c->checkBall = self.ref();
        }
    }
    self.engine().destroy(self);
}
