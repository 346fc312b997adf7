#include "play/GamePlay.h"

#include "core/ObjectNames.h"
#include "platform/Engine.h"

GamePlay* GamePlay::Instance = nullptr;

void GamePlay::awake() { Instance = this; }

void GamePlay::GameStatus(GameState value) {
    gameStatus = value;
    hx::Engine& e = gameObject().engine();
    e.events().add("state", {{"state", GameStates::name(value)}});
    if (value == GameState::PreTutorial)
        if (auto* canvas = e.find(ObjectNames::Canvas))
            if (auto* panel = canvas->findChild(ObjectNames::PreTutorial)) panel->setActive(true);
}
