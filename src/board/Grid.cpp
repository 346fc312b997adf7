/*
 * Ties balls to the places that hold them. A ball normally comes in through the Busy setter, which
 * also sets its drawing order and links the ball back to its place through mesh; refill,
 * BounceFrom and the collision callback write the handle directly and skip that step. On each
 * update a launcher slot first refills if empty and then checks whether to release, while a field
 * cell switches its updates off. The handles do not own the balls, so a ball may be held by two
 * launcher slots during a hand-over.
 */
#include "board/Grid.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "balls/BallLinks.h"
#include "balls/ball.h"
#include "balls/bouncer.h"
#include "core/DrawingOrder.h"
#include "core/ObjectNames.h"
#include "core/Tags.h"
#include "level/LevelData.h"
#include "platform/Assert.h"
#include "platform/Engine.h"
#include "platform/physics/Collision2D.h"
#include "play/mainscript.h"

bool Grid::waitForAnim = false;

namespace {

// Whether a field cell other than `cell` holds `value` (through the cell the ball knows as its own).
[[maybe_unused]] bool heldElsewhere(const hx::GameObject& value, const hx::GameObject& cell) {
    // Follows the ball's own link back to its cell instead of searching the field. The link alone
    // proves nothing, since freeing a cell does not clear it, so the cell must also confirm that
    // it still holds this ball.
    const ball* b = value.getComponent<ball>();
    const hx::GameObject* own = b ? b->mesh.get() : nullptr;
    const Grid* grid = own && own != &cell ? own->getComponent<Grid>() : nullptr;
    return grid && grid->Busy() == &value;
}

} // namespace

void Grid::Busy(hx::GameObject* value) {
    // A field cell holds one ball: it takes one only when free (a ball that is gone counts as none) or
    // when the ball is the one it holds already. The launcher's places hand a ball on while both hold it.
    HX_ASSERT(!value || !busy || busy.get() == value || slotKind() != Slot::None,
              "a field cell takes a ball only while it holds none");
    HX_ASSERT(!value || slotKind() != Slot::None || !heldElsewhere(*value, gameObject()),
              "a ball is held by one field cell at a time");
    // A ball with NotSorting set is still held below, but keeps its drawing order and its old mesh
    // link.
    if (value)
        if (auto* b = value->getComponent<ball>(); b && !b->NotSorting) {
            if (auto* sprite = value->getComponent<hx::SpriteRenderer>()) {
                sprite->sortingOrder = DrawingOrder::forSlot(gameObject().position().y);
                // Must come after the height-based order, because the centre ball's fixed order
                // replaces it.
                if (value->tag() == Tags::CenterBall) sprite->sortingOrder = DrawingOrder::CenterBall;
            }
            b->mesh = gameObject().ref();
        }
    busy = value ? value->ref() : hx::ObjectRef{};
}

void Grid::destroy() {
    gameObject().setTag(std::string(Tags::Mesh));
    if (auto* b = busy.get()) b->engine().destroy(*b);
    busy = {};
}

void Grid::setColorTag(hx::GameObject& ballObject) {
    const std::string& n = ballObject.name();
    if (ObjectNames::contains(n, "Orange") || ObjectNames::contains(n, "Red") || ObjectNames::contains(n, "Yellow"))
        ballObject.setTag("Fixed");
}

// The motion is started before the swap: afterwards busy would name the other place's ball.
void Grid::BounceFrom(hx::GameObject& other) {
    Grid* there = other.getComponent<Grid>();
    if (!there || !busy || !there->busy) return;
    if (auto* move = busy->getComponent<bouncer>()) move->bounceTo(other.position());
    std::swap(busy, there->busy);
}

// Compares whole names, so a cell whose name merely contains a slot's name still counts as None.
Grid::Slot Grid::slotKind() const {
    const std::string& n = gameObject().name();
    if (n == ObjectNames::BoxCatapult) return Slot::Catapult;
    if (n == ObjectNames::BoxSecond) return Slot::Second;
    if (n == ObjectNames::BoxFirst) return Slot::First;
    return Slot::None;
}

void Grid::update() {
    const Slot kind = slotKind();
    if (kind == Slot::None) {
        stopUpdates(); // a field cell never becomes one of the launcher's places
        return;
    }
    if (!busy && !waitForAnim) refill(kind);
    // Tested again because refill may have just filled the slot or left it empty; release uses the
    // held ball without a null check.
    if (busy && !waitForAnim) release(kind);
}

// There is no branch for First: that slot is not filled from here.
void Grid::refill(Slot kind) {
    if (kind == Slot::Catapult) {
        // "boxSecond" keeps the ball until it has moved away (its release below).
        Grid* second = boxSecond ? boxSecond->getComponent<Grid>() : nullptr;
        hx::GameObject* b = second ? second->Busy() : nullptr;
        if (!b) return;
        if (auto* move = b->getComponent<bouncer>()) move->bounceToCatapult(gameObject().position());
        busy = b->ref();
    } else if (kind == Slot::Second) {
        const GameState s = BallLinks::state();
        // Besides Playing, the slot goes on making balls in Win and WaitForTarget2, as long as
        // LimitAmount is above zero.
        if (s != GameState::Playing && s != GameState::Win && s != GameState::WaitForTarget2) return;
        if (!(LevelData::LimitAmount > 0)) return;
        mainscript* c = BallLinks::controller();
        hx::GameObject* made = c ? c->createFirstBall(gameObject().position()) : nullptr;
        busy = made ? made->ref() : hx::ObjectRef{};
    }
}

void Grid::release(Slot kind) {
    hx::GameObject* held = busy.get();
    const float away = hx::Vec3::distance(gameObject().position(), held->position());
    switch (kind) {
    case Slot::Catapult:
        // Here the ball's setTarget flag decides, not the distance, so the catapult keeps a ball
        // that is still travelling towards it from the second slot.
        if (auto* b = held->getComponent<ball>(); b && b->setTarget) busy = {};
        break;
    case Slot::First:
        if (away > firstRelease) busy = {};
        break;
    case Slot::Second:
        // With a limit of 0.9, a ball 0.5 away on its way to the catapult still blocks a new one;
        // at 1.0 the slot is freed and can refill on its next update.
        if (away > secondRelease) busy = {};
        break;
    case Slot::None:
        break;
    }
}

void Grid::onCollisionStay(const hx::Collision2D& collision) {
    hx::GameObject* other = collision.gameObject;
    // The first ball to touch a free place claims it; contacts with an occupied place change
    // nothing.
    if (other && !busy && ObjectNames::contains(other->name(), ObjectNames::BallPrefix)) busy = other->ref();
}

void Grid::dumpFields(nlohmann::json& out) const {
    auto* b = busy.get();
    out["busy"] = b ? nlohmann::json(b->name()) : nlohmann::json(nullptr);
    out["offset"] = offset;
}
