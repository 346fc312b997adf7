/*
 * Gives ball behaviours null-tolerant access to the controller, game state, sounds and physics
 * queries. It also holds the shared step of the colour search: fillStep() collects matching
 * neighbours and hands each one to its `ball` or `bouncer`, passing the same list along. That list
 * is both the result and the record of what has been visited.
 */
#include "balls/BallLinks.h"

#include <algorithm>

#include "balls/ball.h"
#include "balls/bouncer.h"
#include "core/BallList.h"
#include "core/Layers.h"
#include "core/SoundBase.h"
#include "platform/GameObject.h"
#include "platform/physics/Physics2D.h"
#include "platform/view/Camera.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"

namespace BallLinks {

mainscript* controller() {
    if (mainscript::Instance) return mainscript::Instance;
    if (auto* cam = hx::Camera::main()) return cam->gameObject().getComponent<mainscript>();
    return nullptr;
}

GameState state() {
    return GamePlay::Status();
}

bool inPlay() {
    const GameState s = state();
    return s == GameState::Playing || s == GameState::WaitForTarget2;
}

void playOnce(std::string_view clip) {
    if (SoundBase::Instance && !clip.empty()) SoundBase::Instance->PlayOneShot(clip);
}

void playFirst(const std::vector<std::string>& clips) {
    if (!clips.empty()) playOnce(clips.front());
}

std::vector<hx::GameObject*> shapesNear(hx::Vec2 centre, float radius, unsigned layerMask) {
    // The buffer is shared by every call, so the objects are copied into a fresh vector: a search
    // nested inside a caller's loop then cannot change the list being walked.
    static std::vector<hx::Collider2D*> found;
    hx::Physics2D::overlapCircleAll(centre, radius, layerMask, found);
    std::vector<hx::GameObject*> out;
    out.reserve(found.size());
    for (auto* c : found) out.push_back(&c->gameObject());
    return out;
}

float planeDistance(hx::Vec3 a, hx::Vec3 b) {
    return hx::Vec2::distance(a.xy(), b.xy());
}

void fillStep(hx::GameObject& from, std::vector<hx::ObjectRef>& b, int counter, bool continueThroughBouncer) {
    constexpr float kFillReach = 1.0f;
    const std::string& tag = from.tag();
    for (hx::GameObject* r : shapesNear(from.position().xy(), kFillReach, hx::Physics2D::layerMask(Layers::Ball))) {
        // The query reports shapes that merely overlap the circle, so a ball centred 1.2 away can
        // turn up and is dropped by the distance test. The list check also drops the second shape
        // of a ball just added.
        if (r->tag() != tag || planeDistance(from.position(), r->position()) > kFillReach || findInArray(b, r))
            continue;
        // Listed before the search goes on, otherwise two neighbours would keep finding each other
        // without end.
        b.push_back(r->ref());
        bouncer* viaBouncer = continueThroughBouncer ? r->getComponent<bouncer>() : nullptr;
        // A ball without a `bouncer` is continued through its `ball` instead; with neither, it
        // stays listed but the search ends there.
        if (viaBouncer)
            viaBouncer->checkNextNearestColor(b, counter + 1);
        else if (auto* viaBall = r->getComponent<ball>())
            viaBall->checkNextNearestColor(b, counter + 1);
    }
}

} // namespace BallLinks
