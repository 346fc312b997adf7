/*
 * Fills and opens the dialog shown before a level, then hands over to the help page or to play.
 * onEnable reads the mode, level, goal and move limit, writes the labels, paints the level's ball
 * colours over the picture and starts the opening animation. Stop reverses this: it ends the
 * animation, hides the dialog and either shows the tutorial page or sets the game to Playing. The
 * static helpers work out the texts and sprites for a mode and hold no state.
 */
#include "ui/PreTutorial.h"

#include <algorithm>

#include "core/BallColor.h"
#include "core/Gettext.h"
#include "core/ModeGame.h"
#include "core/SoundBase.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/anim/Tween.h"
#include "platform/render/ArtLibrary.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "ui/AnimationManager.h"
#include "ui/PreviewBalls.h"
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

std::vector<std::string> PreTutorial::previewSprites(int mode, const std::vector<std::string>& levelColours) {
    std::vector<std::string> sprites;
    // An unknown mode or a level without colours gives an empty list, which paintPreview takes as
    // no balls to draw. The check on levelColours also keeps the modulo below from dividing by
    // zero.
    if (mode < 0 || std::size_t(mode) >= std::size(kPreviewBalls) || levelColours.empty()) return sprites;
    for (const PreviewBall& b : kPreviewBalls[std::size_t(mode)])
        sprites.push_back(b.colour < 0 ? "target_star" : levelColours[std::size_t(b.colour) % levelColours.size()]);
    return sprites;
}

void PreTutorial::paintPreview(hx::GameObject& picture, int mode) {
    std::vector<std::string> colours;
    for (const auto& [key, colour] : LevelData::colorsDict) {
        std::string sprite = BallColors::spriteName(colour);
        if (!sprite.empty()) colours.push_back(std::move(sprite));
    }
    const std::vector<std::string> sprites = previewSprites(mode, colours);
    const auto* rect = picture.getComponent<hx::UiRect>();
    const auto* shown = picture.getComponent<hx::UiImage>();
    const hx::Vec2 size = rect ? rect->size() : hx::Vec2{0, 0};
    // The table is in the picture's own pixels; the image is drawn at its rectangle's size.
    const auto art = shown ? hx::ArtLibrary::nativeSize(shown->sprite) : std::nullopt;
    // Scale from the picture's pixels to its drawn size, by height: art 400 high drawn at 200
    // gives 0.5. With no known art size the table is used unscaled.
    const float scale = art && art->y > 0 ? size.y / art->y : 1.f;
    // Goes through every possible ball, not just those of this mode, so that surplus ones are made
    // transparent.
    for (std::size_t i = 0; i < kMostPreviewBalls; ++i) {
        hx::GameObject* o = picture.findChild("Ball" + std::to_string(i));
        auto* image = o ? o->getComponent<hx::UiImage>() : nullptr;
        auto* r = o ? o->getComponent<hx::UiRect>() : nullptr;
        if (!image || !r) continue;
        // Drawn or not by its alpha alone: showing and hiding would be logged as events of play.
        image->color.a = i < sprites.size() ? 1.f : 0.f;
        if (i >= sprites.size()) continue;
        const PreviewBall& b = kPreviewBalls[std::size_t(mode)][i];
        image->sprite = sprites[i];
        // The table counts from the top left with y down, the anchored position from the centre
        // with y up. In a 300 by 200 picture at scale 0.5, a ball at (100, 40) lands at (50 - 150,
        // 100 - 20) = (-100, 80).
        r->setAnchoredPosition({b.x * scale - size.x / 2, size.y / 2 - b.y * scale});
        r->setSize({2 * b.r * scale, 2 * b.r * scale});
    }
}

std::string PreTutorial::goalFor(int mode) {
    const std::optional<ModeGame> m = Modes::fromInt(mode);
    if (!m) return {};
    std::string goal(Modes::goalText(*m));
    // The goal stays in English here, N_ only marking the string for the catalogue; onEnable
    // passes it with translate set, so the label does the lookup.
    return goal.empty() ? N_("Free the animals") : goal;
}

std::string PreTutorial::countsFor(int mode, int goal) {
    const std::optional<ModeGame> m = Modes::fromInt(mode);
    if (!m) return {};
    switch (*m) {
    case ModeGame::Vertical:
        return hexpop::countText("Clear {} cell of the top row", "Clear {} cells of the top row", goal);
    case ModeGame::Rounded:
        return _("Free the Big Cherry Monster");
    case ModeGame::Animals:
        return hexpop::countText("Free {} animal", "Free {} animals", goal);
    }
    return {};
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
                // Must come before paintPreview, which reads the rectangle's size to place the
                // balls.
                image->setNativeSize();
            }
            // Without a picture for the mode, -1 makes the preview empty, so no balls are drawn
            // over a picture they do not belong to.
            paintPreview(*picture, sprite.empty() ? -1 : mode);
        }
    const int level = mainscript::Instance ? mainscript::Instance->currentLevel : 1;
    setText(o.findChild(titlePath), hexpop::formatted(_("Level {}"), level));
    setText(o.findChild(goalPath), goalFor(mode), true);
    const int goal = mainscript::Instance ? mainscript::Instance->GoalSize() : 0;
    setText(o.findChild(countsPath), countsFor(mode, goal));
    const int moves = int(LevelData::LimitAmount.get());
    setText(o.findChild(movesPath), hexpop::countText("{} move", "{} moves", moves));
    if (hx::GameObject* window = o.findChild(windowPath)) {
        // The small scale is set first, as the tween grows the window from there to full size.
        window->setLocalScale({kWindowStartScale, kWindowStartScale, 1});
        hx::Tween::scaleTo(*window, {1, 1, 1}, kOpenSeconds, hx::Ease::OutBack);
    }
}

void PreTutorial::Stop() {
    hx::GameObject& o = gameObject();
    // A second call on a closed dialog ends here, so it cannot play the sound or start the game
    // again.
    if (!o.activeInHierarchy()) return;
    if (SoundBase::Instance && SoundBase::Instance->swish.size() > 1)
        SoundBase::Instance->PlayOneShot(SoundBase::Instance->swish[1]);
    if (hx::GameObject* window = o.findChild(windowPath)) {
        // Closing may come before the opening animation ends. The tween is stopped first so that
        // it cannot overwrite the full scale set next.
        hx::Tween::stopAll(*window);
        window->setLocalScale({1, 1, 1});
    }
    o.setActive(false);
    // The level's help page comes once, right before the first shot; play starts when it closes.
    hx::GameObject* parent = o.parent();
    hx::GameObject* page = parent ? parent->findChild(tutorialName) : nullptr;
    auto* tutorial = page ? page->getComponent<Tutorial>() : nullptr;
    const int level = mainscript::Instance ? mainscript::Instance->currentLevel : 0;
    // The page is shown only if none has been chosen yet and this level has one; a negative
    // PageFor means no page, and play starts at once.
    if (tutorial && !tutorial->chosen() && Tutorial::PageFor(level) >= 0) {
        AnimationManager::Show(*page);
        return;
    }
    if (GamePlay::Instance) GamePlay::Instance->GameStatus(GameState::Playing);
}
