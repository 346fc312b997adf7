/*
 * Shows the stored best score of the level held under the OpenLevel key. The label is looked up
 * afresh on each enable and its text emptied on disable.
 */
#include "ui/Offlineleadboard.h"

#include <string>

#include "platform/Prefs.h"
#include "platform/ui/UiText.h"
#include "progress/PlayerKeys.h"

void Offlineleadboard::onEnable() {
    hx::GameObject* score = gameObject().findChild("Slot/Score");
    label = score ? score->getComponent<hx::UiText>() : nullptr;
    if (!label) return;
    const int level = hx::Prefs::getInt(PlayerKeys::OpenLevel, 0);
    label->text = std::to_string(hx::Prefs::getInt(PlayerKeys::ScoreKey(level), 0));
}

void Offlineleadboard::onDisable() {
    if (label) label->text.clear();
}
