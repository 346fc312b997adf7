#include "play/DrawLine.h"

#include "platform/render/ArtLibrary.h"

#include <nlohmann/json.hpp>

#include "board/Grid.h"
#include "core/Layers.h"
#include "core/ObjectNames.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/view/Camera.h"
#include "platform/view/SpriteRenderer.h"
#include "play/LinePoint.h"
#include "play/mainscript.h"

std::array<hx::Vec2, 3> DrawLine::waypoints{};

namespace {

// Where the dot colour is read on the launcher ball's art (right of and above the centre, clear of
// the highlight and the outline).
constexpr float kSampleU = 0.6f, kSampleV = 0.6f;

// Falls back to the main camera's component while Instance is not set.
mainscript* controller() {
    if (mainscript::Instance) return mainscript::Instance;
    if (auto* cam = hx::Camera::main()) return cam->gameObject().getComponent<mainscript>();
    return nullptr;
}

// A side wall bends the path; the bottom line and the round field's rim do not.
bool isSideWall(const hx::GameObject& o) {
    return o.layer() == Layers::Border && o.name() != ObjectNames::GameOverBorder &&
           o.name() != ObjectNames::BorderForRoundedLevels;
}

// Moves only in the plane; the object's own z is kept.
void setPlace(hx::GameObject& o, hx::Vec2 p) {
    o.setPosition({p.x, p.y, o.position().z});
}

} // namespace

void DrawLine::start() {
    hx::GameObject& o = gameObject();
    hx::Engine& e = o.engine();
    const hx::Vec3 origin = o.position();
    if (const hx::GameObject* dot = pointer.get()) {
        for (int i = 0; i < kFirstRunDots; ++i) pointers.push_back(e.instantiate(*dot, origin, &o).ref());
        for (int i = 0; i < kSecondRunDots; ++i) pointers2.push_back(e.instantiate(*dot, origin, &o).ref());
    }
    if (!line) line = o.getComponent<hx::LineRenderer>();
    // The stops are static: set them before the first layout so a new scene never starts from the
    // path of the one before.
    waypoints[0] = origin.xy();
    // A placeholder path five units straight up; equal second and third stops leave the second run
    // empty.
    waypoints[1] = origin.xy() + hx::Vec2{0, 5};
    waypoints[2] = waypoints[1];
    layOut(); // hides every dot too
}

void DrawLine::update() {
    // Down is read before up, so a press and release within one frame ends with draw false.
    if (hx::Input::pointerDown()) draw = true;
    if (hx::Input::pointerUp()) draw = false;
    if (!draw) {
        if (guide && !mainscript::StopControl) {
            // Laid out once per guide, so the dots crawl as they do under a still finger.
            if (guideDrawn_ != guide) {
                findPath(gameObject().position().xy(), *guide);
                feedLine(*guide);
                layOut();
                guideDrawn_ = guide;
            }
            return;
        }
        // Forgetting the guide makes it count as new next time, so its hidden dots are laid out
        // again.
        guideDrawn_.reset();
        hideAll();
        return;
    }
    guideDrawn_.reset();
    hx::Camera* cam = hx::Camera::main();
    if (!cam) return; // nothing to turn the finger into a world point
    hx::Vec3 finger = cam->screenToWorld(hx::Input::pointerPosition());
    // With z fixed, the comparison with lastMousePos depends on x and y alone.
    finger.z = 0;
    if (mainscript::StopControl) return;

    startAnim = finger == lastMousePos;
    lastMousePos = finger;
    findPath(gameObject().position().xy(), finger.xy());
    feedLine(finger.xy());
    // Laying out puts every dot back at its start, so doing it under a still finger would stop the
    // crawl.
    if (!startAnim) layOut();
}

// The first side wall or ball in hits_ decides the path, so the hits must run from the origin
// outwards.
void DrawLine::findPath(hx::Vec2 origin, hx::Vec2 finger) {
    waypoints[0] = origin;
    const hx::Vec2 d = (finger - origin).normalized();
    const hx::Vec2 reach = origin + d * kCastLength;
    hx::Physics2D::linecastAll(origin, reach, hx::Physics2D::AllLayers, hits_);
    for (const hx::RaycastHit2D& hit : hits_) {
        const hx::GameObject& o = hit.collider->gameObject();
        if (isSideWall(o)) {
            waypoints[1] = hit.point;
            // Only the sideways part turns round: from (0, 0) along (0.6, 0.8), a wall hit at (3,
            // 4) puts the end at (-57, 84).
            waypoints[2] = hit.point + hx::Vec2{-d.x, d.y} * kMirrorLength;
            bent_ = true;
            return;
        }
        // A ball ends the path: both stops coincide, so the second run has no length and gets no
        // dots.
        if (o.layer() == Layers::Ball) {
            waypoints[1] = waypoints[2] = hit.point;
            bent_ = false;
            return;
        }
        // Anything else (the launcher ball, cells, the bottom line) lies on the way but does not end it.
        waypoints[1] = waypoints[2] = reach;
        bent_ = false;
    }
}

void DrawLine::feedLine(hx::Vec2 finger) {
    hx::LineRenderer* l = line.get();
    if (!l) return;
    const float z = gameObject().position().z;
    const hx::Vec2 middle = bent_ ? finger : waypoints[1];
    l->setPositions(
        {{waypoints[0].x, waypoints[0].y, z}, {middle.x, middle.y, z}, {waypoints[2].x, waypoints[2].y, z}});
}

hx::GameObject* DrawLine::catapultBall() const {
    // Without a controller (the aim line on its own) the slot is found by its name.
    if (mainscript* c = controller())
        if (c->boxCatapult.get()) return c->catapultBall();
    hx::GameObject* slot = gameObject().engine().find(ObjectNames::BoxCatapult);
    Grid* grid = slot ? slot->getComponent<Grid>() : nullptr;
    return grid ? grid->Busy() : nullptr;
}

void DrawLine::layOut() {
    if (hx::GameObject* b = catapultBall()) {
        const hx::SpriteRenderer* s = b->getComponent<hx::SpriteRenderer>();
        if (!s) s = b->getComponentInChildren<hx::SpriteRenderer>();
        if (s)
            if (auto c = s->sampleColor(kSampleU, kSampleV)) {
                col = *c;
                col.a = 1;
            }
        // The dots carry the shot's shape too ("ball_red" shoots "aim_red" dots), so the aim does not
        // tell the colour by hue alone; a ball without its own dot keeps the round one.
        dotArt = "aim_dot";
        if (s && s->sprite.name.rfind("ball_", 0) == 0 && hx::ArtLibrary::exists("aim_" + s->sprite.name.substr(5)))
            dotArt = "aim_" + s->sprite.name.substr(5);
    }
    hideAll();
    placeRun(pointers, waypoints[0], waypoints[1], kFirstRunDotsPerUnit);
    placeRun(pointers2, waypoints[1], waypoints[2], kSecondRunDotsPerUnit);
}

void DrawLine::placeRun(const std::vector<hx::ObjectRef>& dots, hx::Vec2 a, hx::Vec2 b, float perUnit) {
    const float length = hx::Vec2::distance(a, b);
    const hx::Vec2 u = (b - a).normalized();
    LinePoint* previous = nullptr;
    for (std::size_t i = 0; i < dots.size(); ++i) {
        const float along = float(i) / perUnit;
        if (!(along < length)) break;
        hx::GameObject* dot = dots[i].get();
        if (!dot) {
            previous = nullptr;
            continue;
        }
        const hx::Vec2 at = a + u * along;
        dot->setActive(true);
        setPlace(*dot, at);
        if (auto* s = dot->getComponent<hx::SpriteRenderer>()) {
            s->color = col;
            s->sprite.name = dotArt;
        }
        LinePoint* p = dot->getComponent<LinePoint>();
        if (p) p->startPoint = p->nextPoint = at;
        if (previous && p) previous->nextPoint = at;
        previous = p;
    }
}

void DrawLine::hideAll() {
    for (auto* run : {&pointers, &pointers2})
        for (const hx::ObjectRef& r : *run)
            if (hx::GameObject* dot = r.get(); dot && dot->activeSelf()) dot->setActive(false);
}

void DrawLine::dumpFields(nlohmann::json& out) const {
    out["draw"] = draw;
    out["startAnim"] = startAnim;
    out["waypoints"] = {
        {waypoints[0].x, waypoints[0].y}, {waypoints[1].x, waypoints[1].y}, {waypoints[2].x, waypoints[2].y}};
    // Counts the dots switched on now, over both runs.
    int shown = 0;
    for (auto* run : {&pointers, &pointers2})
        for (const hx::ObjectRef& r : *run)
            if (hx::GameObject* dot = r.get(); dot && dot->activeSelf()) ++shown;
    out["dotsShown"] = shown;
}
