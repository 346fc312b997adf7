#pragma once
// The level scene with a small hand-made field for the boost and special-ball tests: balls by cell,
// the level started up to its pre-level panel or into play through the script runner.
#include <string>
#include <vector>

#include "balls/ball.h"
#include "core/GameState.h"
#include "support/ShotFixture.h"

namespace special {

struct Cell {
    int row, col, value;
};

constexpr int kBlue = 1, kGreen = 2, kRed = 3, kViolet = 4, kYellow = 5, kCentre = 7;
constexpr int kLight = 8, kCloud = 9, kRainbow = 10, kBlackHole = 11, kAnimal = 12;

// A hanging level (animals mode: no target stars) with these cells and nothing else.
inline std::string level(const std::vector<Cell>& cells, int moves = 10, int mode = 2) {
    scenario::Rows rows(12, std::vector<int>(11, 0));
    for (const Cell& c : cells) rows[std::size_t(c.row)][std::size_t(c.col)] = c.value;
    return scenario::tileMapLevel({{"GM", std::to_string(mode)},
                                   {"LMT", std::to_string(moves)},
                                   {"STAR1", "50"},
                                   {"STAR2", "100"},
                                   {"STAR3", "200"}},
                                  rows);
}

class FieldTest : public scenario::ShotTest {
protected:
    // Builds the field and waits for the pre-level panel (no launcher ball yet).
    void field(const std::vector<Cell>& cells, int moves = 10, int mode = 2) {
        start(level(cells, moves, mode));
        for (int i = 0; i < 900 && state() != GameState::PreTutorial; ++i) frames(1);
        ASSERT_EQ(state(), GameState::PreTutorial);
    }
    // Builds the field and starts play; the launcher ball is ready.
    void playing(const std::vector<Cell>& cells, int moves = 10, int mode = 2) {
        start(level(cells, moves, mode));
        run("play\nidle 10");
        ASSERT_EQ(state(), GameState::Playing);
    }
    bool gone(int row, int col) {
        hx::GameObject* held = heldAt(row, col);
        if (!held || held->destroyPending() || held->layer() != 9) return true;
        auto* b = held->getComponent<ball>();
        return b && (b->Destroyed() || b->falling);
    }
    hx::GameObject* slotBall(const hx::ObjectRef& slot) { return slot.get()->getComponent<Grid>()->Busy(); }
    ball& launcherBall() {
        hx::GameObject* held = slotBall(controller().boxCatapult);
        if (!held) throw std::runtime_error("no launcher ball");
        return *held->getComponent<ball>();
    }
    int popupsOf(int value) {
        int n = 0;
        for (const auto& ev : eventsOf("popup")) n += ev.value("value", -1) == value;
        return n;
    }
    // The world point straight above the launcher ball at height y, and the point of a cell.
    hx::Vec2 cellPoint(int row, int col) { return builder().GetSquare(row, col)->position().xy(); }
    std::string shootAt(hx::Vec2 p) { return "shoot " + std::to_string(p.x) + " " + std::to_string(p.y); }
};

} // namespace special
