// The rotating round field: the size and sign of a turn from where a ball settled, the smooth swing
// towards the new orientation, and shots on a shipped round level that turn the field while every
// ball stays in its cell.
#include <cmath>
#include <numbers>

#include "balls/ball.h"
#include "board/LockLevelRounded.h"
#include "core/Layers.h"
#include "core/ModeGame.h"
#include "core/ObjectNames.h"
#include "host/AutoPlayer.h"
#include "support/ShotFixture.h"

namespace {

using scenario::Properties;
using scenario::Rows;

constexpr double kPi = std::numbers::pi;

// ---------------------------------------------------------------- the size of a turn

// The unsigned angle between two directions, in degrees, worked out from their own headings.
double headingGap(hx::Vec2 a, hx::Vec2 b) {
    double gap = std::abs(std::atan2(a.y, a.x) - std::atan2(b.y, b.x)) * 180 / kPi;
    return gap > 180 ? 360 - gap : gap;
}

TEST(RoundBoardTurnTest, AQuarterOfTheAngleBetweenTheShotAndTheRadiusSignedBySide) {
    struct Case {
        const char* name;
        hx::Vec2 launcher, pivot, p;
        double expected; // degrees, positive clockwise
    };
    const hx::Vec2 pivot{0, 3};
    const double c60 = std::cos(kPi / 3), s60 = std::sin(kPi / 3);
    const Case cases[] = {
        {"straight below the pivot, shot straight at it", {0, -4.85f}, pivot, {0, 1}, 0},
        {"grazing at right angles to the radius, right", {2, -5}, pivot, {2, 3}, -22.5},
        {"grazing at right angles to the radius, left", {-2, -5}, pivot, {-2, 3}, 22.5},
        {"exactly above the pivot counts as left, and is the largest turn", {0, -4.85f}, pivot, {0, 4}, 45},
        {"the shot's line 120 degrees off the radius, right",
         {float(1 - 5 * c60), float(3 + 5 * s60)},
         pivot,
         {1, 3},
         -30},
        {"a hit on the pivot itself has no radius", {1, -4}, pivot, pivot, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(LockLevelRounded::turnFor(c.launcher, c.pivot, c.p), c.expected, 1e-3);
    }
}

TEST(RoundBoardTurnTest, NeverMoreThanFortyFiveDegreesAndTheSignFollowsTheSide) {
    const hx::Vec2 launcher{0, -4.85f}, pivot{0.4f, 3};
    int checked = 0;
    for (float x = -4; x <= 4; x += 0.25f)
        for (float y = -4; y <= 6; y += 0.25f) {
            const hx::Vec2 p{x, y};
            if ((p - pivot).length() < 1e-3f || (p - launcher).length() < 1e-3f) continue;
            const float turn = LockLevelRounded::turnFor(launcher, pivot, p);
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_NEAR(std::abs(turn), headingGap(launcher - p, p - pivot) / 4, 1e-3);
            EXPECT_LE(std::abs(turn), 45.f);
            if (x > pivot.x)
                EXPECT_LE(turn, 0.f);
            else
                EXPECT_GE(turn, 0.f);
            ++checked;
        }
    EXPECT_GT(checked, 1000); // the grid is really walked
}

// ---------------------------------------------------------------- the swing

// The rule as quaternions, written out: rotations about the view axis, the short way (the second
// one's sign flipped on a negative dot product), blended linearly and normalised.
double quaternionStep(double from, double to, double t) {
    const double a = from * kPi / 360, b = to * kPi / 360; // half angles
    double w2 = std::cos(b), z2 = std::sin(b);
    const double w1 = std::cos(a), z1 = std::sin(a);
    if (w1 * w2 + z1 * z2 < 0) {
        w2 = -w2;
        z2 = -z2;
    }
    const double w = (1 - t) * w1 + t * w2, z = (1 - t) * z1 + t * z2;
    const double len = std::hypot(w, z);
    double deg = 2 * std::atan2(z / len, w / len) * 180 / kPi;
    while (deg > 180) deg -= 360;
    while (deg <= -180) deg += 360;
    return deg;
}

double angleGap(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return std::abs(d);
}

TEST(RoundBoardSwingTest, OneStepIsTheNormalisedBlendOfTheTwoRotations) {
    const double pairs[][2] = {{0, 10},     {0, -45}, {30, -15},   {170, -170},
                               {-120, 100}, {5, 5},   {-179, 179}, {90, -90.5}};
    const double fractions[] = {0, 1.0 / 60, 0.25, 0.5, 0.9, 1};
    for (const auto& pr : pairs)
        for (double t : fractions) {
            SCOPED_TRACE(testing::Message() << pr[0] << " -> " << pr[1] << " at " << t);
            const double got = LockLevelRounded::approach(float(pr[0]), float(pr[1]), float(t));
            EXPECT_LT(angleGap(got, quaternionStep(pr[0], pr[1], t)), 1e-3);
            EXPECT_GT(got, -180.0);
            EXPECT_LE(got, 180.0);
        }
    // Half way is the bisector, taken the short way round.
    EXPECT_LT(angleGap(LockLevelRounded::approach(170, -170, 0.5f), 180), 1e-3);
    EXPECT_LT(angleGap(LockLevelRounded::approach(-40, 20, 0.5f), -10), 1e-3);
}

TEST(RoundBoardSwingTest, FrameByFrameItCoversAboutSixtyThreePercentInTheFirstSecond) {
    struct Case {
        float turn;
        int frames;
        double low, high; // share of the turn covered
    };
    // 1 - (1 - 1/60)^60 is 0.635, ^120 is 0.867.
    const Case cases[] = {{-22.5f, 60, 0.62, 0.65}, {45, 60, 0.62, 0.65}, {10, 120, 0.85, 0.88}, {45, 120, 0.85, 0.88}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.turn << " over " << c.frames);
        float now = 0, lastStep = 1e9f;
        for (int i = 0; i < c.frames; ++i) {
            const float next = LockLevelRounded::approach(now, c.turn, 1.f / 60);
            const float step = std::abs(next - now);
            EXPECT_LT(step, lastStep) << "it slows down as it gets there";
            lastStep = step;
            now = next;
        }
        const double share = now / c.turn;
        EXPECT_GT(share, c.low);
        EXPECT_LT(share, c.high);
    }
}

// ---------------------------------------------------------------- the component in the level scene

std::string smallRoundLevel() {
    Rows rows(10);
    rows[7] = {0, 0, 0, 0, 3, 3};
    rows[8] = {0, 0, 0, 0, 1, 7, 1};
    rows[9] = {0, 0, 0, 0, 5, 5};
    Properties props = {{"GM", "1"}, {"LMT", "30"}, {"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}};
    return scenario::tileMapLevel(props, rows);
}

class RoundBoardTest : public scenario::ShotTest {
protected:
    LockLevelRounded& field() {
        LockLevelRounded* f = LockLevelRounded::Instance;
        EXPECT_NE(f, nullptr);
        if (!f) throw std::runtime_error("no round field");
        EXPECT_EQ(&f->gameObject(), &named(ObjectNames::Meshes));
        return *f;
    }
    hx::Vec2 pivot() { return named(ObjectNames::Meshes).position().xy(); }
    hx::Vec2 launcher() { return controller().boxCatapult.get()->position().xy(); }
    float orientation() { return named(ObjectNames::Meshes).rotation(); }
    int turnSounds() { return countOf(sounds(), "kreakWheel"); }
    // Runs frames until the field has settled on its target (at most `seconds` of game time).
    void settle(double seconds = 20) {
        for (int i = 0; i < int(seconds * 60) && std::abs(field().remaining()) > 1e-4f; ++i) frames(1);
    }
};

TEST_F(RoundBoardTest, AHitStraightBelowThePivotGivesNoTurnButPlaysTheSound) {
    start(smallRoundLevel());
    run("play\nidle");
    const hx::Vec2 from = launcher(), centre = pivot();
    ASSERT_GT(centre.y, from.y);
    const int before = turnSounds();
    // On the line from the launcher to the pivot, just short of it.
    const hx::Vec2 p = from + (centre - from) * 0.8f;
    field().Rotate(p, p);
    EXPECT_FLOAT_EQ(field().angle, 0);
    EXPECT_EQ(turnSounds(), before + 1);
    frames(60);
    EXPECT_NEAR(orientation(), 0, 1e-4);
    EXPECT_FALSE(field().turning());
}

TEST_F(RoundBoardTest, ASideAndItsSignTurnTheFieldThatWayAtFullVolume) {
    struct Case {
        const char* name;
        float dx, dy;   // the hit, from the pivot
        bool clockwise; // as the player sees it: a negative turn of the transforms
    };
    const Case cases[] = {
        {"right of the pivot turns it anticlockwise", 1.2f, -0.5f, false},
        {"left of the pivot turns it clockwise", -1.2f, -0.5f, true},
        {"exactly above the pivot counts as left", 0, 1.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(smallRoundLevel());
        run("play\nidle");
        const hx::Vec3 p{pivot().x + c.dx, pivot().y + c.dy, 0};
        field().Rotate(p, p);
        const float expected = LockLevelRounded::turnFor(launcher(), pivot(), p.xy());
        EXPECT_FLOAT_EQ(field().angle, expected);
        EXPECT_LE(std::abs(field().angle), 45.f);
        EXPECT_GT(std::abs(field().angle), 1.f);
        EXPECT_NEAR(field().newRot, -expected, 1e-4);
        frames(60); // one second of frames: about 63 % of the turn
        EXPECT_NEAR(orientation() / -expected, 0.635, 0.015);
        settle();
        EXPECT_NEAR(orientation(), -expected, 1e-3);
        EXPECT_EQ(orientation() < 0, c.clockwise) << orientation();
        int turns = 0;
        for (const auto& ev : eventsOf("sound"))
            if (ev.value("clip", "") == "kreakWheel") {
                ++turns;
                EXPECT_DOUBLE_EQ(ev.value("volume", 0.0), 1.0);
            }
        EXPECT_EQ(turns, 1);
        engine_.reset();
        EXPECT_EQ(LockLevelRounded::Instance, nullptr) << "the handle goes with its scene";
    }
}

TEST_F(RoundBoardTest, TwoQuickHitsOnTheSameSideAddUp) {
    start(smallRoundLevel());
    run("play\nidle");
    const hx::Vec3 p{pivot().x - 1.5f, pivot().y - 0.6f, 0};
    field().Rotate(p, p);
    const float first = field().newRot;
    ASSERT_LT(first, -1.f); // clockwise
    frames(6);
    const float midway = orientation();
    ASSERT_LT(midway, 0.f);
    ASSERT_GT(midway, first) << "the first swing is under way, not done";
    field().Rotate(p, p);
    const float second = field().newRot;
    // From where the field is now, not from where it was heading.
    EXPECT_NEAR(second, midway - field().angle, 1e-4);
    EXPECT_LT(second, first) << "the second hit turns it further the same way";
    settle();
    EXPECT_NEAR(orientation(), second, 1e-3);
    EXPECT_EQ(turnSounds(), 2);
}

TEST_F(RoundBoardTest, AVerticalLevelHasNoRoundField) {
    start(smallRoundLevel());
    ASSERT_NE(LockLevelRounded::Instance, nullptr);
    engine_.reset();
    Rows rows = {{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2}};
    start(scenario::tileMapLevel({{"GM", "0"}, {"LMT", "30"}}, rows));
    run("play\nidle");
    EXPECT_EQ(LockLevelRounded::Instance, nullptr);
    EXPECT_EQ(named(ObjectNames::Meshes).getComponent<LockLevelRounded>(), nullptr);
    EXPECT_DOUBLE_EQ(dumpNow().value("field_angle", -1.0), 0.0);
}

// ---------------------------------------------------------------- shots on a shipped round level

// Every ball's offset from its own cell, in the field's frame: zero when the ball sits in its cell.
float worstOffsetFromCells(std::vector<hx::GameObject*> balls) {
    float worst = 0;
    for (hx::GameObject* b : balls) {
        auto* behaviour = b->getComponent<ball>();
        hx::GameObject* cell = behaviour ? behaviour->mesh.get() : nullptr;
        if (!cell || b->layer() != Layers::Ball) continue;
        worst = std::max(worst, hx::Vec2::distance(b->position().xy(), cell->position().xy()));
    }
    return worst;
}

TEST_F(RoundBoardTest, ShotsOnAShippedRoundLevelTurnTheFieldAndEveryBallKeepsItsCell) {
    start(nullptr, 33); // a round level of four rings
    ASSERT_EQ(LevelData::mode, ModeGame::Rounded);
    run("play\nidle");
    ASSERT_EQ(state(), GameState::Playing);
    EXPECT_LT(worstOffsetFromCells(fieldBalls()), 1e-3f);

    // The cells' places in the field's own frame, to see that they turn as one piece.
    hx::GameObject& meshes = named(ObjectNames::Meshes);
    std::vector<std::pair<hx::GameObject*, hx::Vec3>> cells;
    for (const auto& ref : builder().squares)
        if (hx::GameObject* c = ref.get()) cells.push_back({c, meshes.inverseTransformPoint(c->position())});

    float lastAngle = orientation();
    double moves = dumpNow().value("moves", 0.0);
    for (int shot = 0; shot < 3; ++shot) {
        SCOPED_TRACE(shot);
        const auto aim = hexpop::BestShot::choose();
        ASSERT_TRUE(aim.has_value());
        const auto dumps =
            run("shoot " + std::to_string(aim->release.x) + " " + std::to_string(aim->release.y) + "\nidle\ndump");
        ASSERT_EQ(dumps.size(), 1u);
        const nlohmann::json& d = dumps[0];
        int turns = 0;
        for (const auto& ev : d.at("events")) turns += ev.value("clip", "") == "kreakWheel";
        EXPECT_EQ(turns, 1) << "the shot ball settled and turned the field";
        EXPECT_EQ(d.value("moves", 0.0), moves - 1) << "the shot was played";
        moves = d.value("moves", 0.0);
        // `idle` waits for the swing as well as for the shot.
        EXPECT_LE(std::abs(field().remaining()), LockLevelRounded::kSettledDegrees);
        EXPECT_NEAR(d.value("field_angle", 1000.0), orientation(), 1e-3);
        EXPECT_GT(angleGap(orientation(), lastAngle), std::abs(field().angle) * 0.9 - 1e-3);
        lastAngle = orientation();

        for (const auto& [cell, local] : cells) {
            const hx::Vec3 now = meshes.inverseTransformPoint(cell->position());
            EXPECT_NEAR(now.x, local.x, 1e-3);
            EXPECT_NEAR(now.y, local.y, 1e-3);
        }
        EXPECT_LT(worstOffsetFromCells(fieldBalls()), 0.01f) << "a ball left its cell";
        // The dump's ball positions are the turned ones.
        for (const auto& b : d.at("field")) {
            const int row = b.value("row", -1), col = b.value("col", -1);
            if (row < 0) continue;
            hx::GameObject* cell = builder().squares.at(std::size_t(col + creatorBall::columns * row)).get();
            ASSERT_NE(cell, nullptr);
            EXPECT_NEAR(b.value("x", 0.0), cell->position().x, 0.02);
            EXPECT_NEAR(b.value("y", 0.0), cell->position().y, 0.02);
        }
        if (state() != GameState::Playing) break;
    }
    EXPECT_GT(std::abs(orientation()), 0.5f) << "three shots left the field where it was";
}

} // namespace
