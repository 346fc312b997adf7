/*
 * Sets up a level button once, at start, from the stored scores and stars, and passes a click on
 * to InitScript. Later changes of the stored progress do not reach a button that has already
 * started.
 */
#include "ui/Level.h"

#include <string>

#include <fmt/format.h>

#include "platform/Prefs.h"
#include "platform/anim/TextMesh.h"
#include "platform/ui/UiText.h"
#include "progress/InitScript.h"
#include "progress/PlayerKeys.h"
#include "ui/LevelProgress.h"

void Level::start() {
    if (hx::Prefs::getInt(PlayerKeys::ScoreKey(number - 1), 0) > 0) {
        if (hx::GameObject* lock = lockimage.get()) lock->setActive(false);
        if (hx::GameObject* l = label.get()) {
            const std::string text = std::to_string(number);
            if (auto* t = l->getComponent<hx::UiText>()) t->text = text;
            if (auto* t = l->getComponent<hx::TextMesh>()) t->text = text;
        }
    }
    // Stars are only switched on, never off, so they must begin hidden: a result of 2 shows
    // "Star1" and "Star2" and leaves "Star3" alone.
    const int stars = LevelProgress::StarsOf(number);
    for (int k = 1; k <= stars; ++k)
        if (hx::GameObject* star = gameObject().findChild(fmt::format("Star{}", k))) star->setActive(true);
}

void Level::StartLevel() {
    if (auto* init = InitScriptName::InitScript::Instance.get()) init->OnLevelClicked(number);
}

bool Level::call(std::string_view operation) {
    if (operation != "StartLevel") return false;
    StartLevel();
    return true;
}
