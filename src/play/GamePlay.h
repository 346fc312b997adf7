#pragma once
#include "core/GameState.h"
#include "platform/GameObject.h"

// The state of the level in progress. The entry rules of each state (panels, the winning and losing
// sequences) are added with the shot cycle; for now entering a state records it and shows the
// pre-level panel.
class GamePlay : public hx::ComponentOf<GamePlay, hx::Behaviour> {
public:
    static GamePlay* Instance;

    GameState GameStatus() const { return gameStatus; }
    void GameStatus(GameState value);

    void awake() override;
    int executionOrder() const override { return 10; } // starts before the controller and the builder

private:
    GameState gameStatus = GameState::Playing;
};
