// Field upkeep of the level controller: the sweep of detached balls after each shot, the re-binding
// of balls to cells, the neighbour links, removing balls, the arcade rows, and the rescue of the
// centre ball that ends a rounded level.
#include "play/mainscript.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "balls/ball.h"
#include "balls/bouncer.h"
#include "board/Grid.h"
#include "board/creatorBall.h"
#include "core/GameState.h"
#include "core/GoalFlight.h"
#include "core/Layers.h"
#include "core/ModeGame.h"
#include "core/ObjectNames.h"
#include "core/Tags.h"
#include "level/LevelData.h"
#include "platform/AnimationCurve.h"
#include "platform/Engine.h"
#include "platform/anim/Tween.h"
#include "platform/physics/Physics2D.h"
#include "platform/view/Renderable.h"
#include "play/GamePlay.h"

namespace {

void setGameState(GameState s) {
    if (GamePlay::Instance) GamePlay::Instance->GameStatus(s);
}

// A ball's neighbour list counts itself, so 1..6 entries: a ball with at most five touching
// neighbours. A ball surrounded on all six sides is reached from a neighbour's search instead.
constexpr std::size_t kMaxCandidateLinks = 6;
constexpr float kCellReach = 0.1f;     // a ball within this of a cell sits in it
constexpr float kMinSweepDelay = 0.6f; // the wait before a sweep, longer after a big burst
constexpr float kSweepDelayPerBall = 1.f / 50;

constexpr float kRescueWait = 1.5f;

std::vector<hx::ObjectRef> snapshot(hx::Engine& e) {
    std::vector<hx::ObjectRef> out;
    auto all = e.liveObjects();
    out.reserve(all.size());
    for (auto* o : all) out.push_back(o->ref());
    return out;
}

} // namespace

void mainscript::CheckLosing() {
    fixedBalls = snapshot(gameObject().engine());
}

void mainscript::connectNearBallsGlobal() {
    CheckLosing();
    ball::connectAllNearBalls(gameObject().engine().findAllOnLayer(Layers::Ball));
}

void mainscript::connectNearBallsAfterShot() {
    if (sweepsWalking_ > 0) connectNearBallsGlobal();
}

// --- the sweep of detached balls -----------------------------------------------------------------

void mainscript::destroyAloneBall() {
    startRoutine(sweep());
}

void mainscript::syncControlIndex() {
    // The part indexed so far must still be the list's first part, entry for entry; a list emptied,
    // refilled or reordered since is indexed anew. Handles compare as plain bytes here.
    static_assert(std::has_unique_object_representations_v<hx::ObjectRef>);
    const bool stillThere = indexedCopy_.size() <= controlArray.size() &&
                            (indexedCopy_.empty() || std::memcmp(indexedCopy_.data(), controlArray.data(),
                                                                 indexedCopy_.size() * sizeof(hx::ObjectRef)) == 0);
    if (!stillThere) {
        controlIndex_.clear();
        indexedCopy_.clear();
    }
    for (std::size_t i = indexedCopy_.size(); i < controlArray.size(); ++i) {
        indexedCopy_.push_back(controlArray[i]);
        controlIndex_.insert(controlArray[i]);
    }
}

bool mainscript::inControlArray(const hx::GameObject& obj) {
    syncControlIndex();
    return controlIndex_.count(obj.ref()) > 0;
}

void mainscript::addToControlArray(const std::vector<hx::ObjectRef>& b) {
    for (const hx::ObjectRef& r : b) {
        const hx::GameObject* o = r.get();
        if (o && !inControlArray(*o)) controlArray.push_back(r);
    }
}

hx::Routine mainscript::sweep() {
    newBall2 = {}; // the next shot may leave now
    co_await hx::WaitSeconds{std::max(kMinSweepDelay, float(countOfPreparedToDestroy) * kSweepDelayPerBall)};

    connectNearBallsGlobal();
    destringAloneBall = true;
    arraycounter = 0;
    // Every live object, as the linking has just taken them: linking creates and destroys nothing.
    const std::vector<hx::ObjectRef> candidates = fixedBalls;
    controlArray.clear();
    controlIndex_.clear();
    indexedCopy_.clear();

    // One candidate per frame: a candidate that is skipped costs no frame.
    ++sweepsWalking_;
    for (const hx::ObjectRef& ref : candidates) {
        hx::GameObject* o = ref.get();
        if (!o || o->layer() != Layers::Ball) continue;
        ball* b = o->getComponent<ball>();
        if (!b || b->nearBalls.empty() || b->nearBalls.size() > kMaxCandidateLinks) continue;
        if (inControlArray(*o)) continue;

        co_await hx::EndOfFrame{};
        o = ref.get();
        b = o ? o->getComponent<ball>() : nullptr;
        if (!b) continue;
        std::vector<hx::ObjectRef> group;
        b->checkNearestBall(group);
        if (!group.empty()) destroy(group);
    }
    --sweepsWalking_;

    destringAloneBall = false;
    startRoutine(getBallsForMesh());
    dropingDown = false;
    if (LevelData::mode == ModeGame::Rounded)
        CheckBallsBorderCross();
    else if (creatorBall* builder = creatorBallRef ? creatorBallRef : creatorBall::Instance)
        builder->MoveLevelDown();
    co_await hx::NextFrame{};
    GetColorsInGame();
    newBall = {}; // from here on the level may be lost
    SetColorsForNewBall();
}

hx::Routine mainscript::getBallsForMesh() {
    creatorBall::bindBallsToCells(gameObject().engine(), kCellReach, true);
    co_await hx::WaitSeconds{0.2f};
}

void mainscript::CheckBallsBorderCross() {
    hx::GameObject* balls = Balls.get();
    if (!balls) return;
    std::vector<hx::ObjectRef> children;
    for (auto* c : balls->children()) children.push_back(c->ref());
    for (auto& ref : children)
        if (auto* o = ref.get())
            if (auto* b = o->getComponent<ball>()) b->CheckBallCrossedBorder();
}

// --- removing balls ------------------------------------------------------------------------------

void mainscript::destroy(const std::vector<hx::ObjectRef>& group) {
    bounceCounter = 0;
    // The fall takes balls out of the list's owner's hands; work on a copy of the references.
    const std::vector<hx::ObjectRef> members = group;
    for (const hx::ObjectRef& ref : members) {
        hx::GameObject* o = ref.get();
        if (!o) continue;
        if (ObjectNames::startsWith(o->name(), ObjectNames::BallPrefix)) o->setLayer(Layers::Default);
        if (auto* b = o->getComponent<ball>(); b && !b->Destroyed()) b->StartFall();
    }
    CheckFreeChicken();
}

void mainscript::destroy(hx::GameObject& obj) {
    if (ObjectNames::startsWith(obj.name(), ObjectNames::BallPrefix)) obj.setLayer(Layers::Default);
    bounceCounter = 0;
    if (auto* b = obj.getComponent<ball>()) {
        b->Destroyed(true);
        b->growUp();
    }
}

void mainscript::destroyAllballs() {
    hx::GameObject* balls = Balls.get();
    if (!balls) return;
    std::vector<hx::ObjectRef> doomed;
    for (auto* c : balls->children())
        if (c->tag() != Tags::CenterBall) doomed.push_back(c->ref());
    for (auto& ref : doomed)
        if (auto* o = ref.get()) destroy(*o);
    CheckFreeChicken();
}

// --- rows from the controller --------------------------------------------------------------------

void mainscript::dropDown() {
    dropingDown = true;
    CheckLosing();
    creatorBall* builder = creatorBallRef ? creatorBallRef : creatorBall::Instance;
    // The row search asks the cells' shapes, which are off between shots: they answer for the search,
    // then are left as they were. Without them no ball would move and the new top row would be made
    // over the old one.
    const bool shapesWereOn = builder && builder->gridCollidersEnabled();
    if (builder) builder->EnableGridColliders();
    struct Move {
        hx::ObjectRef ball;
        hx::Vec3 to;
    };
    std::vector<Move> moves;
    for (auto* o : gameObject().engine().findAllOnLayer(Layers::Ball)) {
        if (auto* move = o->getComponent<bouncer>())
            if (const auto to = move->dropDown()) moves.push_back({o->ref(), *to});
    }
    if (builder && !shapesWereOn) builder->OffGridColliders();
    // Each ball takes its cell below at once, so that no shot takes a cell a ball is on its way to: every
    // moved ball first leaves its cell, then takes the one it travels to.
    for (const Move& m : moves)
        if (hx::GameObject* o = m.ball.get())
            if (auto* b = o->getComponent<ball>())
                if (hx::GameObject* cell = b->mesh.get())
                    if (auto* grid = cell->getComponent<Grid>(); grid && grid->Busy() == o) grid->Busy(nullptr);
    for (const Move& m : moves)
        if (hx::GameObject* o = m.ball.get())
            if (Grid* below = builder ? builder->cellAt(m.to, kCellReach) : nullptr) {
                below->Busy(o);
                if (auto* move = o->getComponent<bouncer>()) move->offset = below->offset;
            }
    if (builder) builder->createRow(0);
}

namespace {

// On "-Meshes" while the controller raises the field: the raise's completion message reaches the
// moved object, and this passes it on to the level's controller.
class FieldMoveRelay : public hx::ComponentOf<FieldMoveRelay, hx::Behaviour> {
public:
    bool call(std::string_view operation) override {
        if (operation != "OnMoveFinished" || !mainscript::Instance) return false;
        mainscript::Instance->OnMoveFinished();
        return true;
    }
};

} // namespace

void mainscript::dropUp() {
    if (dropingDown) return;
    if (creatorBall* builder = creatorBallRef ? creatorBallRef : creatorBall::Instance) builder->AddMesh();
    dropingDown = true;
    if (hx::GameObject* meshes = gameObject().engine().find(ObjectNames::Meshes)) {
        if (!meshes->getComponent<FieldMoveRelay>()) meshes->addComponent<FieldMoveRelay>();
        hx::Tween::moveBy(*meshes, {0, 0.5f, 0}, 0.3f, hx::Ease::Linear,
                          hx::TweenCompletion::message("OnMoveFinished"));
    }
}

// --- the rescue of the centre ball ---------------------------------------------------------------

void mainscript::CheckFreeChicken() {
    if (LevelData::mode == ModeGame::Rounded && GamePlay::Status() == GameState::Playing) startRoutine(rescueCheck());
}

hx::Routine mainscript::rescueCheck() {
    hx::Engine& e = gameObject().engine();
    setGameState(GameState::WaitForTarget2);
    co_await hx::WaitSeconds{kRescueWait};

    bool clear = LevelData::mode == ModeGame::Rounded;
    if (hx::GameObject* balls = e.find(ObjectNames::Balls))
        for (auto* child : balls->children())
            clear = clear && (child->tag() == Tags::Ball || child->tag() == Tags::CenterBall);
    if (!clear) {
        GetColorsInGame();
        setGameState(GameState::Playing);
        co_return;
    }

    setGameState(GameState::WaitForTarget2);
    hx::GameObject* centre = e.findWithTag(Tags::CenterBall);
    if (centre)
        for (auto& c : centre->components())
            if (auto* drawn = dynamic_cast<hx::Renderable*>(c.get())) drawn->sortingLayer = Layers::FlyingDrawLayer;
    TargetCounter1(TargetCounter + 1); // the frame loop wins the level on its next frame
    if (centre) startRoutine(GoalFlight::dipAndFly(e, centre->ref()));
}
