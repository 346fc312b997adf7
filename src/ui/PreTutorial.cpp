#include "ui/PreTutorial.h"

#include <algorithm>

#include "core/Gettext.h"
#include "core/ModeGame.h"
#include "core/SoundBase.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/anim/Tween.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "ui/AnimationManager.h"
#include "ui/Tutorial.h"

namespace {

constexpr float kWindowStartScale = 0.6f;

// `translate`: the text is the English of a marked string; otherwise it is already in the player's
// language. The label wraps a goal too long for one line by itself.
void setText(hx::GameObject* o, const std::string& text, bool translate = false) {
    if (auto* t = o ? o->getComponent<hx::UiText>() : nullptr) {
        t->text = text;
        t->translate = translate;
    }
}

} // namespace

std::string PreTutorial::pictureFor(int mode) const {
    return mode >= 0 && std::size_t(mode) < pictures.size() ? pictures[std::size_t(mode)] : std::string();
}

std::string PreTutorial::goalFor(int mode) {
    const std::optional<ModeGame> m = Modes::fromInt(mode);
    if (!m) return {};
    std::string goal(Modes::goalText(*m));
    return goal.empty() ? N_("Free the animals") : goal;
}

bool PreTutorial::call(std::string_view operation) {
    if (operation != "Stop") return false;
    Stop();
    return true;
}

void PreTutorial::onEnable() {
    hx::GameObject& o = gameObject();
    if (SoundBase::Instance && !SoundBase::Instance->swish.empty())
        SoundBase::Instance->PlayOneShot(SoundBase::Instance->swish[0], 1);
    const int mode = int(LevelData::mode);
    if (hx::GameObject* picture = o.findChild(imagePath))
        if (auto* image = picture->getComponent<hx::UiImage>()) {
            const std::string sprite = pictureFor(mode);
            if (!sprite.empty()) {
                image->sprite = sprite;
                image->setNativeSize();
            }
        }
    const int level = mainscript::Instance ? mainscript::Instance->currentLevel : 1;
    setText(o.findChild(titlePath), hexpop::formatted(_("Level {}"), level));
    setText(o.findChild(goalPath), goalFor(mode), true);
    const int moves = int(LevelData::LimitAmount.get());
    setText(o.findChild(movesPath), hexpop::countText("{} move", "{} moves", moves));
    if (hx::GameObject* window = o.findChild(windowPath)) {
        window->setLocalScale({kWindowStartScale, kWindowStartScale, 1});
        hx::Tween::scaleTo(*window, {1, 1, 1}, kOpenSeconds, hx::Ease::OutBack);
    }
}

void PreTutorial::Stop() {
    hx::GameObject& o = gameObject();
    if (!o.activeInHierarchy()) return;
    if (SoundBase::Instance && SoundBase::Instance->swish.size() > 1)
        SoundBase::Instance->PlayOneShot(SoundBase::Instance->swish[1]);
    if (hx::GameObject* window = o.findChild(windowPath)) {
        hx::Tween::stopAll(*window);
        window->setLocalScale({1, 1, 1});
    }
    o.setActive(false);
    // The level's help page comes once, right before the first shot; play starts when it closes.
    hx::GameObject* parent = o.parent();
    hx::GameObject* page = parent ? parent->findChild(tutorialName) : nullptr;
    auto* tutorial = page ? page->getComponent<Tutorial>() : nullptr;
    const int level = mainscript::Instance ? mainscript::Instance->currentLevel : 0;
    if (tutorial && !tutorial->chosen() && Tutorial::PageFor(level) >= 0) {
        AnimationManager::Show(*page);
        return;
    }
    if (GamePlay::Instance) GamePlay::Instance->GameStatus(GameState::Playing);
}
