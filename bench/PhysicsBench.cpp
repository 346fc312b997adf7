/*
 * Times physics queries and steps on fields of circles laid out in staggered rows. Each benchmark
 * builds its own engine and objects, and those with a placed field run one untimed frame first, so
 * that initial setup stays out of the figures. The queries then leave the field as it is, while
 * the step benchmarks run whole engine frames of one fixed time step, with the field still, moved
 * through its parent, or replaced by falling bodies.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace hx;

namespace {

constexpr float kPitchX = 0.67f, kPitchY = 0.58f;

Vec2 cellPlace(int row, int col) {
    return {float(col) * kPitchX + (row % 2 ? 0.33f : 0.f), -float(row) * kPitchY};
}

// A field of placed balls under one parent, as the game keeps them.
GameObject& field(Engine& e, int rows, int cols, int layer) {
    GameObject& parent = e.create("-Ball");
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            GameObject& b = e.create("ball", &parent);
            b.setLayer(layer);
            // The place is relative to the parent, which is why the moving benchmarks can shift or
            // turn the whole field by changing the parent alone.
            b.setLocalPosition(cellPlace(r, c));
            b.addComponent<CircleCollider2D>().setRadius(0.3f);
        }
    return parent;
}

void OverlapCircleAmong800Static(benchmark::State& state) {
    Engine e;
    field(e, 73, 11, 9); // 803 balls
    e.frame(Engine::kFixedDeltaTime);
    std::vector<Collider2D*> out;
    out.reserve(16);
    int i = 0;
    long found = 0;
    for (auto _ : state) {
        // Rows 1 to 70 and columns 1 to 9 leave out the border, so each query has a full ring of
        // neighbours. Neighbours lie about 0.67 away, within the 0.45 + 0.3 = 0.75 at which the
        // circles touch, so a query should find seven balls: the one at its centre and six around
        // it.
        Vec2 at = cellPlace(1 + i % 70, 1 + i % 9);
        found += Physics2D::overlapCircleAll(at, 0.45f, Physics2D::layerMask(9), out);
        benchmark::DoNotOptimize(out.data());
        ++i;
    }
    // An average per query, so it does not depend on how many iterations were run.
    state.counters["results"] = double(found) / double(state.iterations());
}
BENCHMARK(OverlapCircleAmong800Static);

void StepWith400FallingCircles(benchmark::State& state) {
    Engine e;
    auto& floor = e.create("floor");
    // The floor's top is at -59.5, far below the lowest starting row at -20.88, so the balls have
    // a long free fall before they reach it.
    floor.setLocalPosition({3.5f, -60});
    floor.addComponent<BoxCollider2D>().setSize({20, 1});
    std::vector<GameObject*> balls;
    for (int i = 0; i < 400; ++i) {
        GameObject& b = e.create("ball");
        b.setLayer(13);
        b.addComponent<CircleCollider2D>().setRadius(0.3f);
        b.addComponent<Rigidbody2D>();
        balls.push_back(&b);
    }
    // Puts the balls back on the grid and replaces their velocity, which also discards the speed
    // gained in falling. Sideways speeds cycle through -2, -1, 0 and 1, so neighbours drift into
    // each other and make contacts.
    auto reset = [&] {
        for (int i = 0; i < 400; ++i) {
            balls[i]->setPosition(cellPlace(i / 11, i % 11));
            balls[i]->getComponent<Rigidbody2D>()->setVelocity({float(i % 4) - 2, 0});
        }
    };
    reset();
    int n = 0;
    for (auto _ : state) {
        // The reset comes before every 100th step, with the clock stopped so that moving 400 balls
        // is not counted as stepping.
        if (++n % 100 == 0) { // keep them falling rather than piled up
            state.PauseTiming();
            reset();
            state.ResumeTiming();
        }
        e.frame(Engine::kFixedDeltaTime);
    }
}
BENCHMARK(StepWith400FallingCircles)->Unit(benchmark::kMicrosecond);

// The baseline for the moving fields below: the same 803 balls, but nothing changes between
// frames.
void StepWithStillField800(benchmark::State& state) {
    Engine e;
    field(e, 73, 11, 9);
    e.frame(Engine::kFixedDeltaTime);
    for (auto _ : state) e.frame(Engine::kFixedDeltaTime);
}
BENCHMARK(StepWithStillField800)->Unit(benchmark::kMicrosecond);

// Each timed step first moves the field a little.
template <class Move> void stepMovingField(benchmark::State& state, Engine& e, Move move) {
    for (auto _ : state) {
        move();
        e.frame(Engine::kFixedDeltaTime);
    }
}

void StepWithMovingField800(benchmark::State& state) {
    Engine e;
    GameObject& f = field(e, 73, 11, 9);
    e.frame(Engine::kFixedDeltaTime);
    float y = 0;
    // The offset accumulates, so the parent gets a new position at every step; after 100 steps it
    // is 1 unit up.
    stepMovingField(state, e, [&] { f.setLocalPosition({0, y += 0.01f}); });
}
BENCHMARK(StepWithMovingField800)->Unit(benchmark::kMicrosecond);

// The round field turns a little every frame: every ball's world transform and static body follow.
void StepWithTurningField800(benchmark::State& state) {
    Engine e;
    GameObject& f = field(e, 73, 11, 9);
    e.frame(Engine::kFixedDeltaTime);
    float deg = 0;
    // The turn is about the parent's origin, where the first ball sits, so distant balls travel
    // furthest. A full turn takes 1440 steps.
    stepMovingField(state, e, [&] { f.setLocalRotation(deg += 0.25f); });
}
BENCHMARK(StepWithTurningField800)->Unit(benchmark::kMicrosecond);

// A scrolling field of switched-off cells (the grid): each step they only learn that they moved.
void StepWithScrollingSwitchedOffCells800(benchmark::State& state) {
    Engine e;
    GameObject& f = field(e, 73, 11, 10);
    e.frame(Engine::kFixedDeltaTime);
    // The shapes are switched off after a first frame with them on, and a second untimed frame
    // follows, so the switch itself is not measured.
    for (auto* cell : f.children()) cell->getComponent<CircleCollider2D>()->setEnabled(false);
    e.frame(Engine::kFixedDeltaTime);
    float y = 0;
    stepMovingField(state, e, [&] { f.setLocalPosition({0, y += 0.01f}); });
}
BENCHMARK(StepWithScrollingSwitchedOffCells800)->Unit(benchmark::kMicrosecond);

void LinecastAcross70x11Field(benchmark::State& state) {
    Engine e;
    field(e, 70, 11, 9);
    e.frame(Engine::kFixedDeltaTime);
    std::vector<RaycastHit2D> hits;
    hits.reserve(256);
    long found = 0;
    for (auto _ : state) {
        // The line runs from below the left edge to above the right edge of a field about 7 wide
        // and 40 high, so it crosses many rows and collects many hits.
        found += Physics2D::linecastAll({-1, -42}, {8, 2}, Physics2D::layerMask(9), hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = double(found) / double(state.iterations());
}
BENCHMARK(LinecastAcross70x11Field);

void AimLineFirstHit(benchmark::State& state) {
    Engine e;
    field(e, 70, 11, 9);
    e.frame(Engine::kFixedDeltaTime);
    // The lowest balls reach down to about -40.3, so the line crosses empty space for nearly half
    // its length before it meets the field. No layer mask is passed here.
    for (auto _ : state) benchmark::DoNotOptimize(Physics2D::linecast({3, -45}, {3.5f, -35}));
}
BENCHMARK(AimLineFirstHit);

} // namespace
