// The shot predictor held against the game itself. On every shipped level, balls are shot in seeded
// random directions; before each shot the predictor foresees it on the field as it stands, then the
// game plays it, and the two must agree on where the ball comes to rest, how many balls burst, how
// many fall and what the burst scores. The hint, the built-in player and the level checker are only
// as good as this agreement. A rule changed on one side only (the group size, which cells touch,
// what hangs, what a burst scores) shows here as many shots that no longer agree.
#include <cmath>
#include <iostream>
#include <numbers>
#include <optional>
#include <random>
#include <sstream>

#include "balls/Pot.h"
#include "balls/ball.h"
#include "board/Grid.h"
#include "board/creatorBall.h"
#include "core/Layers.h"
#include "platform/view/Camera.h"
#include "play/BestShot.h"
#include "play/ShotPredictor.h"
#include "support/ShotFixture.h"

namespace {

using hexpop::ShotPredictor;

constexpr int kLevels = 100;        // the shipped levels
constexpr int kShotsPerLevel = 6;   // from the start of each level, while it is being played
constexpr double kSettleLimit = 20; // game seconds a shot may take before it counts as not settled
constexpr int kAfterReady = 30;     // frames in a row the field must stay settled after a shot

// What one shot did, or was foreseen to do.
struct Result {
    int cell = -1;  // the cell the shot took; -1: none (lost, swallowed)
    int burst = 0;  // balls burst, the shot included
    int fallen = 0; // balls that fell, the shot not counted
    int points = 0; // what the burst scored (the pots are worth nothing in this test)
    bool operator==(const Result&) const = default;
};

std::string describe(const Result& r) {
    std::ostringstream s;
    s << "cell " << r.cell << ", " << r.burst << " burst, " << r.fallen << " fallen, " << r.points << " points";
    return s.str();
}

class PredictorAgreementTest : public scenario::ShotTest {
protected:
    // How a ball of the field (or the shot) left it, as first seen.
    enum class Fate { Stays, Burst, Fell };
    struct Watched {
        hx::ObjectRef ref;
        Fate fate = Fate::Stays;
    };

    static Fate fateOf(hx::GameObject* o) {
        if (!o || o->destroyPending()) return Fate::Burst; // taken without a fall (a black hole)
        if (o->layer() == Layers::Falling) return Fate::Fell;
        const ball* b = o->getComponent<ball>();
        return b && b->Destroyed() ? Fate::Burst : Fate::Stays;
    }

    static hx::Vec2 screenHalf() {
        hx::Vec2 half{4, 6};
        if (hx::Camera* cam = hx::Camera::main()) {
            const hx::Vec3 c = cam->gameObject().position();
            half = {cam->visibleWidth() / 2 - std::abs(c.x), cam->visibleHeight() / 2 + c.y};
        }
        return half;
    }

    std::string detail_;
    bool ready() { return controller().readyToShoot(); }
    bool playing() { return state() == GameState::Playing; }

    // Plays one shot along `dir` from the launcher, foreseen first; false when it cannot be shot.
    bool shootOnce(hx::Vec2 dir, Result& foreseen, Result& done) {
        hx::GameObject* held = controller().catapultBall();
        const ball* heldBall = held ? held->getComponent<ball>() : nullptr;
        if (!heldBall || heldBall->boost() != 0) return false;
        const hx::Vec2 from = held->position().xy();
        const std::optional<hx::Vec2> release = hexpop::BestShot::releasePoint(from, dir, screenHalf());
        if (!release) return false;
        const std::string color = held->tag();

        const ShotPredictor::Field field = ShotPredictor::capture();
        const ShotPredictor::Prepared prepared(field);
        const ShotPredictor::Landing landing = prepared.predict(from, dir, release->y > 0);
        foreseen = {};
        foreseen.cell = landing.cell;
        if (landing.cell >= 0) {
            const ShotPredictor::Outcome o = prepared.evaluate(landing.cell, color);
            foreseen.burst = o.burst;
            foreseen.fallen = o.dropped;
            foreseen.points = o.points;
        }

        // Every ball of the field and the shot, watched frame by frame.
        std::vector<Watched> balls;
        const auto& cells = builder().squares;
        for (const hx::ObjectRef& cell : cells) {
            hx::GameObject* c = cell.get();
            Grid* grid = c ? c->getComponent<Grid>() : nullptr;
            if (hx::GameObject* b = grid ? grid->Busy() : nullptr)
                if (!b->destroyPending()) balls.push_back({b->ref()});
        }
        // The pots score where a falling ball happens to land, which the predictor does not foresee.
        for (hx::GameObject* o : e().liveObjects())
            if (auto* pot = o->getComponent<Pot>()) pot->score = 0;
        const hx::ObjectRef shot = held->ref();
        const int scoreBefore = mainscript::Score();
        done = {};
        mainscript::lastBall = {};
        const auto look = [&] {
            for (Watched& w : balls)
                if (w.fate == Fate::Stays) w.fate = fateOf(w.ref.get());
            hx::GameObject* s = shot.get();
            if (done.cell >= 0 || !s) return;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                hx::GameObject* c = cells[i].get();
                Grid* grid = c ? c->getComponent<Grid>() : nullptr;
                if (grid && grid->Busy() == s) done.cell = int(i);
            }
        };
        std::ostringstream line;
        line << "shoot " << release->x << " " << release->y;
        run(line.str());
        // Until the launcher is ready again and the field has settled: no sweep of loose balls under
        // way or about to start, for some frames in a row.
        const double until = e().time() + kSettleLimit;
        for (int quiet = 0; quiet < kAfterReady && e().time() < until;) {
            runner_->advanceFrames(1);
            look();
            const bool settled = !playing() || (ready() && !controller().destringAloneBall);
            quiet = settled ? quiet + 1 : 0;
        }
        Fate shotFate = fateOf(shot.get());
        if (shotFate == Fate::Burst && done.cell >= 0) ++done.burst;
        for (const Watched& w : balls) {
            done.burst += w.fate == Fate::Burst;
            done.fallen += w.fate == Fate::Fell;
        }
        done.points = mainscript::Score() - scoreBefore;
        // A path that meets a spider is foreseen as lost, and the spider's points with it: what the
        // spider pays is no rule of the field.
        if (landing.cell < 0 && done.cell < 0) done.points = 0;
        std::ostringstream where;
        where << "    foreseen to stop at (" << landing.stop.x << ", " << landing.stop.y << "), came to rest at ("
              << mainscript::lastBall.x << ", " << mainscript::lastBall.y << ")\n";
        detail_ = where.str();
        return true;
    }
};

// Measured over the 100 shipped levels (6 shots each while the level lasts): the landing cell agrees
// on 213 of 350 shots (60.9 %); of those 213 the outcome (burst, fallen, points) agrees on 210
// (98.6 %). The floors sit a little under these figures: a rule changed on one side only (the group
// size, the neighbours, the hang, the points) takes the outcome below its floor; a change to the
// flight or the search of a cell, the landing.
constexpr double kLandingFloor = 58.0;
constexpr double kOutcomeFloor = 97.0;

TEST_F(PredictorAgreementTest, ThePredictorForeseesWhatTheGameDoesOnEveryShippedLevel) {
    int shots = 0, landed = 0, agreed = 0;
    std::ostringstream disagreements;
    for (int level = 1; level <= kLevels; ++level) {
        start(nullptr, level);
        run("play\nidle");
        // The engine's own sequence, the same on every machine: directions between 12 and 168 degrees,
        // the ones a finger on the screen can give.
        std::mt19937 random{std::uint32_t(level)};
        const auto angle = [&] { return 12 + 156 * double(random()) / 4294967296.0; };
        int levelShots = 0;
        for (int k = 0; k < kShotsPerLevel && playing() && ready(); ++k) {
            const double rad = angle() * std::numbers::pi / 180;
            Result foreseen, done;
            if (!shootOnce({float(std::cos(rad)), float(std::sin(rad))}, foreseen, done)) continue;
            ++levelShots;
            landed += foreseen.cell == done.cell;
            agreed += foreseen == done;
            if (foreseen == done) continue;
            disagreements << "level " << level << " shot " << k << ": foreseen " << describe(foreseen) << "; the game "
                          << describe(done) << "\n"
                          << detail_;
        }
        shots += levelShots;
        EXPECT_GT(levelShots, 0) << "level " << level << " took no shot";
    }
    ASSERT_GT(shots, 0);
    ASSERT_GT(landed, 0);
    const double landing = 100.0 * landed / shots, outcome = 100.0 * agreed / landed;
    std::cout << "the predictor foresaw the landing cell of " << landed << " of " << shots << " shots (" << landing
              << " %), and all of the outcome of " << agreed << " of those (" << outcome << " %)\n"
              << disagreements.str();
    EXPECT_GE(landing, kLandingFloor) << disagreements.str();
    EXPECT_GE(outcome, kOutcomeFloor) << disagreements.str();
}

} // namespace
