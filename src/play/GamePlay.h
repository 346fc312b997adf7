#pragma once
#include <string_view>

#include "core/GameState.h"
#include "platform/GameObject.h"

// The state of the level in progress and the sequences a change of state sets off: the pre-level
// panel, the short wait after a dialog closes, and the winning and losing sequences. The decisions
// to win or lose are the controller's; this carries them out and stores the result of a won level.
class GamePlay : public hx::ComponentOf<GamePlay, hx::Behaviour> {
public:
    static GamePlay* Instance;
    // The state of the level in play; BlockedGame when there is none.
    static GameState Status() { return Instance ? Instance->GameStatus() : GameState::BlockedGame; }

    bool winStarted = false; // the winning sequence has begun; never cleared within a level
    int gemsEarned = 0;      // gems the won level gave for its first-time stars (the win dialog shows them)

    GameState GameStatus() const { return gameStatus; }
    // Applies the entry rules of the new state, then stores it.
    void GameStatus(GameState value);
    // Stores the state without any entry rule (the controller's BlockedGame at scene start).
    void GameStatusDirect(GameState value);

    // Shows "PreTutorial" under "Canvas".
    void ShowPreTutorial();

    void awake() override;
    void update() override;    // development keys
    void onDisable() override; // a level left during its winning sequence keeps what it has won by then
    void onDestroy() override;
    int executionOrder() const override { return 10; } // starts before the controller and the builder

private:
    void record(GameState value);
    hx::Routine waitAfterClose();
    hx::Routine losing();
    hx::Routine winning();
    void developmentKeys();
    void storeWin(bool atTheWin);

    int winLevel_ = 0;
    int winStars_ = 0;
    bool winOpen_ = false; // won, and the sequence's final result not stored yet

    GameState gameStatus = GameState::Playing;
    hx::RoutineId waitRoutine_;
};
