#include "ui/Button.h"

#include "play/GamePlay.h"
#include "play/mainscript.h"

void Button::OnClick() {
    if (gameObject().name() != "Change") return;
    if (!GamePlay::Instance || GamePlay::Instance->GameStatus() != GameState::Playing) return;
    if (mainscript::Instance) mainscript::Instance->ChangeBoost();
}

bool Button::call(std::string_view operation) {
    if (operation != "OnClick") return false;
    OnClick();
    return true;
}
