#pragma once
#include <map>

#include "core/BallColor.h"
#include "platform/GameObject.h"

// The level controller. This first part reads which level to play and holds the statics the board
// builder reads; the shot cycle, colours in play and field upkeep come with their own code.
class mainscript : public hx::ComponentOf<mainscript, hx::Behaviour> {
public:
    static mainscript* Instance;
    static std::map<int, BallColor> colorsDict; // colours still in play, keyed 0, 1, 2, ...
    static int stage;

    int currentLevel = 1;
    int Score = 0;

    void awake() override;   // scene start, step A
    void start() override;   // scene start, step B
    int executionOrder() const override { return 20; }

    // Links neighbouring balls: built with the field upkeep; a no-op until then.
    void connectNearBallsGlobal() {}
    // Refreshes colorsDict from the field: built with the shot cycle; until then the table keeps the
    // level palette so new balls take level colours.
    void GetColorsInGame();
};
