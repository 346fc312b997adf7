/*
 * Shows one help page at a time in a dialog and picks which one from the level. In the game scene
 * the level must have a page of its own, or play starts and the dialog hides itself; in other
 * scenes the nearest page at or below the stored open level is used. Page changes go through
 * ShowPage(), which keeps the index in range and refreshes the text, picture, number and arrows
 * together.
 */
#include "ui/Tutorial.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/SceneNames.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "progress/PlayerKeys.h"

namespace {

// The level of each page, in page order.
constexpr std::array<int, Tutorial::kPages> kLevels{1, 2, 3, 4, 5, 6, 7, 8, 11, 15, 17, 26, 41};

// Titles and texts are the English of marked strings, shown in the player's language.
void setText(const hx::ObjectRef& ref, const std::string& text, bool translate = true) {
    // An unset reference or an object without a text label is passed over, which is what makes the
    // optional labels optional.
    if (hx::GameObject* o = ref.get())
        if (auto* t = o->getComponent<hx::UiText>()) {
            t->text = text;
            t->translate = translate;
        }
}

void warnShort(hx::Engine& e, const char* what, std::size_t size) {
    const std::string message = std::string("the help pages have ") + std::to_string(size) + " " + what + " for " +
                                std::to_string(Tutorial::kPages) + " pages";
    std::fprintf(stderr, "hexpop: %s\n", message.c_str());
    e.events().add("warning", {{"source", "Tutorial"}, {"message", message}});
}

} // namespace

// Exact matches only: level 11 gives page 8, level 9 gives -1.
int Tutorial::PageFor(int level) {
    for (int i = 0; i < kPages; ++i)
        if (kLevels[std::size_t(i)] == level) return i;
    return -1;
}

int Tutorial::LevelOf(int page) {
    return page >= 0 && page < kPages ? kLevels[std::size_t(page)] : 0;
}

int Tutorial::PageUpTo(int level) {
    int found = 0;
    // Relies on kLevels ascending, since the last match wins: level 9 gives page 7, the page of
    // level 8. A level below 1 gives page 0.
    for (int i = 0; i < kPages; ++i)
        if (kLevels[std::size_t(i)] <= level) found = i;
    return found;
}

void Tutorial::ShowPage(int index) {
    // The clamp lets NextPage() and PrevPage() step blindly: from page 12 the next index, 13,
    // comes back as 12.
    page_ = std::clamp(index, 0, kPages - 1);
    const std::size_t i = std::size_t(page_);
    // A list that is too short leaves the former content in place and reports a warning instead of
    // reading past its end.
    if (i < labels.size())
        setText(label, labels[i]);
    else
        warnShort(gameObject().engine(), "texts", labels.size());
    if (hx::GameObject* o = picture.get())
        if (auto* image = o->getComponent<hx::UiImage>()) {
            if (i < pictures.size())
                image->sprite = pictures[i];
            else
                warnShort(gameObject().engine(), "pictures", pictures.size());
        }
    if (i < titles.size()) setText(title, titles[i]);
    // Counted from 1 for the player and kept out of translation: index 2 reads "3 / 13".
    setText(pageNumber, std::to_string(page_ + 1) + " / " + std::to_string(kPages), false);
    if (hx::GameObject* o = previous.get()) o->setActive(page_ > 0);
    if (hx::GameObject* o = next.get()) o->setActive(page_ < kPages - 1);
}

bool Tutorial::call(std::string_view operation) {
    if (operation == "NextPage") {
        NextPage();
        return true;
    }
    if (operation == "PrevPage") {
        PrevPage();
        return true;
    }
    return false;
}

void Tutorial::onEnable() {
    hx::Engine& e = gameObject().engine();
    if (e.sceneName() != SceneNames::Game) {
        // The map's book opens at the level the player is on.
        ShowPage(PageUpTo(hx::Prefs::getInt(PlayerKeys::OpenLevel, 1)));
        return;
    }
    if (chosen_) return; // opened again in the same level: the page stays as it was left
    // Set before the page is looked up, so a level without a page also starts play from here only
    // once.
    chosen_ = true;
    // Without a mainscript the level is 0, which has no page, so play starts at once.
    const int level = mainscript::Instance ? mainscript::Instance->currentLevel : 0;
    const int index = PageFor(level);
    if (index >= 0) {
        ShowPage(index);
        return;
    }
    // Nothing new in this level: play at once, and the dialog goes (after this frame's enabling).
    if (GamePlay::Instance) GamePlay::Instance->GameStatus(GameState::Playing);
    hidePending_ = true;
}

void Tutorial::update() {
    if (!hidePending_) return;
    // Cleared before hiding, so that one request hides the dialog once and a later opening stays
    // up.
    hidePending_ = false;
    gameObject().setActive(false);
}
