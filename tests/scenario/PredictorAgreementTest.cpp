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
#include "balls/bonus.h"
#include "board/Bug.h"
#include "board/Grid.h"
#include "board/creatorBall.h"
#include "core/Layers.h"
#include "platform/Random.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/view/Camera.h"
#include "play/BestShot.h"
#include "play/ShotPredictor.h"
#include "support/ShotFixture.h"

namespace {

using hexpop::ShotPredictor;

constexpr int kLevels = 100;      // the shipped levels
constexpr int kShotsPerLevel = 6; // from the start of each level, while it is being played
// Then two shots aimed where the rules are at their edge: the smallest burst the ball can make (a
// group just big enough), and the smallest fall. Random directions seldom make a group of just the
// size that bursts.
constexpr int kAimedShots = 2;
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
        int cell = -1;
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

    // Until the launcher is ready again and the field has settled, for some frames in a row: no sweep
    // of loose balls under way or about to start, and the field no longer being lifted (or turned).
    // The predictor sees the field where it stands; a shot taken while the lift still moves it flies
    // into a field that is somewhere else by the time the ball gets there. A round field that has
    // just burst balls is still in play while it looks for the last coloured ball, and its sweep
    // comes after that look has begun: the field has settled only once play has come back. A shot
    // that ends the level is watched until its sweep is over, and no longer: a won level then lets
    // its whole field fall.
    template <class Each> void settle(Each&& each) {
        const double until = e().time() + kSettleLimit;
        hx::Vec2 where = placesNow().front();
        for (int quiet = 0; quiet < kAfterReady && e().time() < until;) {
            runner_->advanceFrames(1);
            each();
            if (over() && !controller().destringAloneBall) break;
            const hx::Vec2 now = placesNow().front();
            const bool still = (now - where).length() <= 1e-4f;
            where = now;
            const bool settled = playing() && ready() && !controller().destringAloneBall && still;
            quiet = settled ? quiet + 1 : 0;
        }
    }
    hx::Vec2 foreseenStop_{0, 0}, gameStop_{0, 0};
    int spiders_ = 0; // spiders in the field when the shot was taken

    // Where the field and the spiders are: the first cell's place, then each spider's.
    static std::vector<hx::Vec2> placesNow() {
        std::vector<hx::Vec2> out;
        for (const hx::ObjectRef& cell : creatorBall::Instance->squares)
            if (hx::GameObject* c = cell.get()) {
                out.push_back(c->position().xy());
                break;
            }
        for (hx::GameObject* o : hx::Engine::current().liveObjects())
            if (o->activeInHierarchy() && o->getComponent<Bug>()) out.push_back(o->position().xy());
        return out;
    }
    static bool moved(const std::vector<hx::Vec2>& a, const std::vector<hx::Vec2>& b, std::size_t from,
                      std::size_t to) {
        if (a.size() != b.size()) return from != 0; // spiders came or went
        for (std::size_t i = from; i < std::min(to, a.size()); ++i)
            if ((a[i] - b[i]).length() > 1e-3f) return true;
        return false;
    }
    bool fieldMoved_ = false, spiderMoved_ = false;

    static int spidersNow() {
        int n = 0;
        if (hx::GameObject* places = hx::Engine::current().find(ObjectNames::Spiders))
            for (hx::GameObject* place : places->children()) n += place->childCount() > 0;
        return n;
    }
    bool ready() { return controller().readyToShoot(); }

    // The direction, of those the built-in player looks at, whose shot is foreseen to burst the
    // fewest balls (or to make the fewest fall), none when no shot bursts (or drops) anything.
    enum class Aim { SmallestBurst, SmallestFall };
    std::optional<hx::Vec2> aimed(Aim aim) {
        hx::GameObject* held = controller().catapultBall();
        if (!held) return std::nullopt;
        const hx::Vec2 from = held->position().xy();
        const ShotPredictor::Field field = ShotPredictor::capture();
        const ShotPredictor::Prepared prepared(field);
        std::optional<hx::Vec2> best;
        int fewest = 0;
        for (int i = 0; i <= 120; ++i) {
            const double rad = (12 + 156.0 * i / 120) * std::numbers::pi / 180;
            const hx::Vec2 dir{float(std::cos(rad)), float(std::sin(rad))};
            const std::optional<hx::Vec2> release = hexpop::BestShot::releasePoint(from, dir, screenHalf());
            if (!release) continue;
            const ShotPredictor::Landing landing = prepared.predict(from, dir, release->y > 0);
            if (landing.cell < 0) continue;
            const ShotPredictor::Outcome o = prepared.evaluate(landing.cell, held->tag());
            const int count = aim == Aim::SmallestBurst ? o.burst : o.dropped;
            if (count > 0 && (!best || count < fewest)) {
                best = dir;
                fewest = count;
            }
        }
        return best;
    }
    bool playing() { return state() == GameState::Playing; }
    // Won or lost. A round field's look for its last coloured ball is still play.
    bool over() { return state() == GameState::Win || state() == GameState::GameOver; }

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
        spiders_ = spidersNow();
        const std::vector<hx::Vec2> placesBefore = placesNow();
        fieldMoved_ = spiderMoved_ = false;
        bool placesSeen = false;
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
                if (!b->destroyPending()) balls.push_back({b->ref(), int(&cell - cells.data())});
        }
        // The pots score where a falling ball happens to land, which the predictor does not foresee.
        // So do the spiders a shot bounces off (what a spider pays is no rule of the field).
        for (hx::GameObject* o : e().liveObjects()) {
            if (auto* pot = o->getComponent<Pot>()) pot->score = 0;
            if (auto* spider = o->getComponent<Bug>()) spider->score = 0;
        }
        const hx::ObjectRef shot = held->ref();
        const int scoreBefore = mainscript::Score();
        const std::size_t bonusesBefore = eventsOf("bonus").size();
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
            if (done.cell >= 0 && !placesSeen) {
                placesSeen = true;
                const std::vector<hx::Vec2> placesThen = placesNow();
                fieldMoved_ = moved(placesBefore, placesThen, 0, 1);
                spiderMoved_ = moved(placesBefore, placesThen, 1, placesBefore.size());
            }
        };
        std::ostringstream line;
        line << "shoot " << release->x << " " << release->y;
        run(line.str());
        settle(look);
        if (!placesSeen) {
            const std::vector<hx::Vec2> placesThen = placesNow();
            fieldMoved_ = moved(placesBefore, placesThen, 0, 1);
            spiderMoved_ = moved(placesBefore, placesThen, 1, placesBefore.size());
        }
        Fate shotFate = fateOf(shot.get());
        if (shotFate == Fate::Burst && done.cell >= 0) ++done.burst;
        for (const Watched& w : balls) {
            done.burst += w.fate == Fate::Burst;
            done.fallen += w.fate == Fate::Fell;
        }
        done.points = mainscript::Score() - scoreBefore;
        // A flying bonus the shot takes pays too; where the bonuses fly is no rule of the field.
        const std::vector<nlohmann::json> bonuses = eventsOf("bonus");
        for (std::size_t i = bonusesBefore; i < bonuses.size(); ++i)
            if (ObjectNames::contains(bonuses[i].value("name", ""), ObjectNames::BonusScore))
                done.points -= bonus::kScorePoints;
        // A ball lost on both sides (a black hole, out below) is foreseen to score nothing.
        if (landing.cell < 0 && done.cell < 0) done.points = 0;
        std::ostringstream where;
        where << "    foreseen to stop at (" << landing.stop.x << ", " << landing.stop.y << "), came to rest at ("
              << mainscript::lastBall.x << ", " << mainscript::lastBall.y << ")\n";
        detail_ = where.str();
        foreseenStop_ = landing.stop;
        gameStop_ = mainscript::lastBall.xy();
        return true;
    }
};

// What kind of disagreement a shot is, and its cause as far as the test can tell.
enum class Cause {
    Search,  // both stopped at the same place, the cell the search found differs
    Contact, // the ball came to rest somewhere else than foreseen (where the touch was found)
    Field,   // the field moved (a lift, a round field's turn) between the look and the ball taking its cell
    Moving,  // a spider moved (came, went, or walked) while the ball flew
    Spider,  // one side lost the ball (or not) with spiders in the field
    Lost,    // one side lost the ball without spiders: a black hole, the bottom, the top of a round field
    Late,    // the same cell and as many balls gone, but some foreseen to burst fell: a big group bursts
             // ball by ball, and the sweep for loose balls may begin before its last ones burst
    Outcome, // the same cell, another burst, fall or score
};
constexpr const char* kCauseNames[] = {"cell search", "contact point", "field moved",    "spider moving",
                                       "spider",      "lost",          "burst too slow", "outcome"};
static_assert(std::size(kCauseNames) == std::size_t(Cause::Outcome) + 1, "a name for every cause");

// Measured over the 100 shipped levels (6 random and 2 aimed shots each while the level lasts, 453
// shots): the landing cell agrees on 437 (96.5 %); of those 437 the outcome (burst, fallen, points)
// agrees on 435 (99.5 %). What is left, by cause, is printed with every run. The run is the same
// on every machine (the directions and the game are seeded, the game afresh for every level), so
// the floors sit only a little under these figures, two shots each: a rule changed on one side only
// (the group size, the neighbours, the hang, the points) takes the outcome below its floor; a change
// to the flight or the search of a cell, the landing.
constexpr double kLandingFloor = 96.0;
constexpr double kOutcomeFloor = 99.0;

TEST_F(PredictorAgreementTest, ThePredictorForeseesWhatTheGameDoesOnEveryShippedLevel) {
    int shots = 0, landed = 0, agreed = 0;
    int burstAgreed = 0, fallenAgreed = 0, pointsAgreed = 0; // of the shots whose cell agrees
    int causes[std::size(kCauseNames)] = {};
    int flewOnMovingField = 0, landedOnMovingField = 0;
    std::ostringstream disagreements;
    for (int level = 1; level <= kLevels; ++level) {
        // Each level on its own seed: what one level's shots take from the game's dice leaves the
        // next level's colours as they were.
        hx::Random::shared().seed(std::uint32_t(level));
        start(nullptr, level);
        run("play\nidle");
        settle([] {});
        // The engine's own sequence, the same on every machine: directions between 12 and 168 degrees,
        // the ones a finger on the screen can give.
        std::mt19937 random{std::uint32_t(level)};
        const auto angle = [&] { return 12 + 156 * double(random()) / 4294967296.0; };
        int levelShots = 0;
        for (int k = 0; k < kShotsPerLevel + kAimedShots && playing() && ready(); ++k) {
            std::optional<hx::Vec2> dir;
            if (k < kShotsPerLevel) {
                const double rad = angle() * std::numbers::pi / 180;
                dir = hx::Vec2{float(std::cos(rad)), float(std::sin(rad))};
            } else {
                dir = aimed(k == kShotsPerLevel ? Aim::SmallestBurst : Aim::SmallestFall);
            }
            Result foreseen, done;
            if (!dir || !shootOnce(*dir, foreseen, done)) continue;
            ++levelShots;
            flewOnMovingField += fieldMoved_;
            if (fieldMoved_) landedOnMovingField += foreseen.cell == done.cell;
            const bool sameCell = foreseen.cell == done.cell;
            landed += sameCell;
            agreed += foreseen == done;
            if (sameCell) {
                burstAgreed += foreseen.burst == done.burst;
                fallenAgreed += foreseen.fallen == done.fallen;
                pointsAgreed += foreseen.points == done.points;
            }
            if (foreseen == done) continue;
            Cause cause = Cause::Outcome;
            if (sameCell && foreseen.burst > done.burst && foreseen.burst + foreseen.fallen == done.burst + done.fallen)
                cause = Cause::Late;
            if (!sameCell && fieldMoved_)
                cause = Cause::Field;
            else if (!sameCell && spiderMoved_)
                cause = Cause::Moving;
            else if (!sameCell && (foreseen.cell < 0 || done.cell < 0))
                cause = spiders_ > 0 ? Cause::Spider : Cause::Lost;
            else if (!sameCell)
                cause = (foreseenStop_ - gameStop_).length() <= 0.02f ? Cause::Search : Cause::Contact;
            ++causes[int(cause)];
            disagreements << "level " << level << " shot " << k << " (" << kCauseNames[int(cause)] << "): foreseen "
                          << describe(foreseen) << "; the game " << describe(done) << "\n"
                          << detail_;
        }
        shots += levelShots;
        EXPECT_GT(levelShots, 0) << "level " << level << " took no shot";
    }
    ASSERT_GT(shots, 0);
    ASSERT_GT(landed, 0);
    const double landing = 100.0 * landed / shots, outcome = 100.0 * agreed / landed;
    const auto percent = [](int part, int whole) { return 100.0 * part / whole; };
    std::cout << "the predictor foresaw the landing cell of " << landed << " of " << shots << " shots (" << landing
              << " %), and all of the outcome of " << agreed << " of those (" << outcome << " %)\n"
              << "  of the shots whose cell agrees: burst " << burstAgreed << " (" << percent(burstAgreed, landed)
              << " %), fallen " << fallenAgreed << " (" << percent(fallenAgreed, landed) << " %), points "
              << pointsAgreed << " (" << percent(pointsAgreed, landed) << " %)\n"
              << "  every shot, all four: " << agreed << " of " << shots << " (" << percent(agreed, shots) << " %)\n";
    std::cout
        << "  shots whose field moved before the ball took its cell (a lift, or a round field turning as it took it): "
        << flewOnMovingField << ", of them landed as foreseen " << landedOnMovingField << "\n";
    for (std::size_t c = 0; c < std::size(kCauseNames); ++c)
        std::cout << "  disagreements by cause, " << kCauseNames[c] << ": " << causes[c] << " ("
                  << percent(causes[c], shots) << " % of the shots)\n";
    std::cout << disagreements.str();
    EXPECT_GE(landing, kLandingFloor) << disagreements.str();
    EXPECT_GE(outcome, kOutcomeFloor) << disagreements.str();
}

} // namespace
