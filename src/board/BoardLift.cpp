// The lift of the field: "-Meshes" (with every cell and ball under it) is moved up or down so that the
// lowest balls sit a fixed height above the reference line. It runs once at level start to bring a
// tall map into view, and after every sweep during play.
#include <algorithm>
#include <vector>

#include "balls/ball.h"
#include "board/creatorBall.h"
#include "core/GameState.h"
#include "core/ObjectNames.h"
#include "platform/Engine.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"

namespace {

constexpr float kReferenceLine = -1.3f;  // the lowest balls are measured against this world height
constexpr float kStartClearance = 2.5f;  // level start: the lowest ball ends at y = 1.2
constexpr float kInGameClearance = 1.5f; // in play: the lowest counted ball ends at y = 0.2
constexpr float kNearBand = 1.0f;        // in play, a ball below y = -0.3 asks for a lift
constexpr float kHiddenTop = 5.0f;       // while the top border is above this, every ball counts
constexpr float kDownwardStop = 5.5f;    // a downward move in play stops once the top border is this low
constexpr float kStartDelay = 0.1f;
constexpr float kInitialPace = 0.5f;
constexpr float kPaceGrowth = 1.5f; // the pace divisor grows by (frame time) / 1.5

GamePlay* statusHolder() {
    return GamePlay::Instance;
}

// The top wall of the field: the controller's reference, or the scene object of that name while the
// controller does not carry one.
hx::GameObject* topBorder(hx::Engine& e) {
    if (mainscript::Instance)
        if (hx::GameObject* top = mainscript::Instance->TopBorder.get()) return top;
    return e.find(ObjectNames::TopBorder);
}

// The measurement before a lift: the heights that count and whether a ball is close to the line.
struct Measure {
    std::vector<float> heights;
    bool lift = false;
};

Measure measure(hx::Engine& e, hx::GameObject* fieldBalls, bool inGame) {
    Measure m;
    if (!fieldBalls) return m;
    hx::GameObject* top = inGame ? topBorder(e) : nullptr;
    const bool topHidden = top && top->position().y > kHiddenTop;
    for (hx::GameObject* child : fieldBalls->children()) {
        const float y = child->position().y;
        if (inGame) {
            if (auto* b = child->getComponent<ball>(); b && b->Destroyed()) continue;
            if (y > kReferenceLine && topHidden) {
                m.heights.push_back(y);
            } else if (y < kReferenceLine + kNearBand) {
                m.heights.push_back(y);
                m.lift = true;
            }
        } else if (y < kReferenceLine) {
            m.heights.push_back(y);
        }
    }
    return m;
}

} // namespace

void creatorBall::MoveLevelDown() {
    startRoutine(MoveUpDownCor(true));
}

void creatorBall::MoveLevelUp() {
    startRoutine(MoveUpDownCor(false));
}

// Two lifts never move the field at once: each lift takes a new number when it begins, and a lift
// whose number is no longer the latest stops at its next resume, leaving the field where it stands.
// The newer lift measures after its own delay, from wherever the older one left the field, so the
// field ends where a single lift from there would put it. The older lift's closing state change is
// skipped; the newer one makes it (its closing rule reads the state, so a superseded start-up lift
// still hands BlockedGame over to PreTutorial).
hx::Routine creatorBall::MoveUpDownCor(bool inGame) {
    hx::Engine& e = gameObject().engine();
    const unsigned generation = ++liftGeneration_;
    auto superseded = [this, generation] { return liftGeneration_ != generation; };

    co_await hx::WaitSeconds{kStartDelay};
    if (superseded()) co_return;
    if (!inGame)
        if (auto* gp = statusHolder()) gp->GameStatus(GameState::BlockedGame);

    hx::GameObject* fieldBalls = Meshes.get() ? Meshes.get() : e.find(ObjectNames::Balls);
    Measure m = measure(e, fieldBalls, inGame);
    hx::GameObject* meshesObject = e.find(ObjectNames::Meshes);
    if (!m.heights.empty() && meshesObject) {
        if (m.lift) AddMesh();
        const float lowest = *std::min_element(m.heights.begin(), m.heights.end());
        const float shift = (inGame ? kInGameClearance : kStartClearance) + (kReferenceLine - lowest);
        const hx::ObjectRef meshes = meshesObject->ref();
        const hx::Vec3 from = meshesObject->position();
        const hx::Vec3 to = from + hx::Vec3{0, shift, 0};
        const bool downward = from.y > to.y;
        const double startTime = e.time();
        float pace = kInitialPace;
        float t = 0;
        // The first step runs in the frame the delay ended, the later ones at the end of each frame;
        // the frame number keeps it to one step per frame.
        std::uint64_t steppedFrame = e.frameCount() - 1;
        while (t < 1) {
            if (e.frameCount() != steppedFrame) {
                steppedFrame = e.frameCount();
                pace += e.deltaTime() / kPaceGrowth;
                t = float(e.time() - startTime) / pace;
                hx::GameObject* field = meshes.get();
                if (!field) break;
                field->setPosition(hx::Vec3::lerp(from, to, t));
            }
            co_await hx::EndOfFrame{};
            if (superseded()) co_return;
            if (inGame && downward) {
                hx::GameObject* top = topBorder(e);
                if (top && top->position().y <= kDownwardStop) break;
            }
        }
    }

    if (auto* gp = statusHolder()) {
        const GameState s = gp->GameStatus();
        if (s == GameState::BlockedGame)
            gp->GameStatus(GameState::PreTutorial);
        else if (s != GameState::GameOver && s != GameState::Win)
            gp->GameStatus(GameState::Playing);
    }
}
