#include "ui/Button.h"

#include "play/GamePlay.h"
#include "progress/GameSeams.h"

void Button::OnClick() {
    if (gameObject().name() != "Change") return;
    if (!GamePlay::Instance || GamePlay::Instance->GameStatus() != GameState::Playing) return;
    // The swap lives with the level controller once it is built; until then the hook notes the call.
    if (GameSeams::changeBoost) GameSeams::changeBoost();
}

bool Button::call(std::string_view operation) {
    if (operation != "OnClick") return false;
    OnClick();
    return true;
}
