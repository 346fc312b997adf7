#include "board/SmoothMove.h"

#include "core/GameState.h"
#include "core/GoalFlight.h"
#include "core/Layers.h"
#include "core/ObjectNames.h"
#include "platform/AnimationCurve.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/view/SpriteRenderer.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"

namespace {

constexpr float kStarDip = 4;

void countTarget() {
    if (mainscript::Instance) mainscript::Instance->TargetCounter1(mainscript::Instance->TargetCounter1() + 1);
}

} // namespace

void SmoothMove::start() {
    hx::GameObject& self = gameObject();
    // The marker's root scrolls with the field; a marker without a root rides along itself.
    hx::GameObject& rider = self.parent() ? *self.parent() : self;
    if (hx::GameObject* meshes = self.engine().find(ObjectNames::Meshes)) rider.setParent(meshes, true);

    const bool playing = GamePlay::Status() == GameState::Playing;
    if (!playing) {
        // An empty top cell at level start: counted at once, and the marker stays in its cell.
        countTarget();
        return;
    }
    startRoutine(fly());
}

hx::Routine SmoothMove::fly() {
    hx::GameObject& self = gameObject();
    hx::Engine& e = self.engine();
    if (auto* sprite = self.getComponent<hx::SpriteRenderer>()) sprite->sortingLayer = Layers::FlyingDrawLayer;
    countTarget();

    // Across in half a unit of path time; down 4 first, then up to the goal.
    const hx::Vec3 p = self.position();
    const GoalFlight::Path path(p, targetPos.xy(), kStarDip);

    const float speed = hx::Random::shared().range(0.4f, 0.6f);
    const double startTime = e.time();
    for (;;) {
        const float pathTime = float(e.time() - startTime) * speed;
        self.setPosition(path.at(pathTime));
        if (pathTime >= 1) break;
        co_await hx::EndOfFrame{};
    }
    e.destroy(self);
}
