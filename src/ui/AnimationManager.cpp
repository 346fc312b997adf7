/*
 * Runs the pop-up dialogs: it grows and shrinks their windows, fades their backdrops, and carries
 * out what their buttons ask for. A press arrives as an operation name in `call`, which finds the
 * handler. Many handlers then choose by the dialog's own object name, since one component serves
 * them all. Opening goes through `Show`, `onEnable` and `prepareShown` to `OnFinished`, while
 * closing goes through `startClosing` to `HideNow`. The flag `closing_` ties the two together:
 * while it is set, presses do nothing and the dialog counts as closed, and clearing it calls off
 * the pending hide. Purchases check the gems and the player state before anything is spent.
 */
#include "ui/AnimationManager.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/AdsScript.h"
#include "core/Gettext.h"
#include "core/ObjectNames.h"
#include "core/SceneNames.h"
#include "core/SoundBase.h"
#include "level/LevelData.h"
#include "platform/Browser.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/anim/Tween.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "progress/InitScript.h"
#include "progress/PlayerKeys.h"
#include "ui/BoostShop.h"

using InitScriptName::InitScript;

namespace {

// The price label swings sideways for this long when gems are short; `kShakePixels` is the widest
// the swing may get, and it shrinks from there to nothing.
constexpr float kShakeSeconds = 0.36f;
constexpr float kShakePixels = 12;
// An opening window grows from 0.6 to full size, while a closing one shrinks only to 0.75 before
// it is hidden.
constexpr float kWindowStartScale = 0.6f;
constexpr float kWindowEndScale = 0.75f;

// Scene data that does not fit (a price that is not a number, a dialog that is missing): told on
// stderr and in the event log; the handler then does nothing.
void warn(const std::string& message) {
    // stderr gets the message even when no engine is running; the event log needs one, hence the
    // null check below.
    std::fprintf(stderr, "hexpop: %s\n", message.c_str());
    if (auto* engine = hx::Engine::currentOrNull())
        engine->events().add("warning", {{"source", "AnimationManager"}, {"message", message}});
}

// Silent when there is no SoundBase or the clip name is empty, so callers need not check the clip
// they pass.
void playEffect(std::string_view clip) {
    if (SoundBase::Instance && !clip.empty()) SoundBase::Instance->PlayOneShot(clip);
}

void click() {
    if (SoundBase::Instance) playEffect(SoundBase::Instance->click);
}

// Accepts text that is one whole number once the spaces around it are gone: " 12 " gives 12, while
// "12 gems", "+5", an empty text or a value too large for an int give false.
bool parseInt(std::string_view text, int& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

// A boost named by its number ("1") or by its name ("ColorBallBoost").
bool parseBoost(std::string_view text, BoostType& out) {
    // The position of a name is its number and is cast straight to BoostType, so this order must
    // match the enum's values: "ColorBallBoost" is found at 1 and becomes BoostType(1).
    static constexpr std::string_view names[] = {"FiveBallsBoost", "ColorBallBoost", "FireBallBoost"};
    // Stays -1 when the text is neither a number nor a known name, which the range check below
    // turns into a refusal.
    int n = -1;
    if (!parseInt(text, n))
        for (int i = 0; i < 3; ++i)
            if (text == names[i]) n = i;
    if (n < 0 || n > 2) return false;
    out = BoostType(n);
    return true;
}

int boostCount(const InitScript& init, BoostType type) {
    switch (type) {
    case BoostType::FiveBallsBoost:
        return init.FiveBallsBoost;
    case BoostType::ColorBallBoost:
        return init.ColorBallBoost;
    case BoostType::FireBallBoost:
        return init.FireBallBoost;
    }
    // Reached only by a value outside the three cases; counting it as none owned sends `useBoost`
    // to the shop instead of spending.
    return 0;
}

// With no GamePlay object the answer is Playing, so a caller that needs a real level must test the
// instance itself, as `useBoost` does.
GameState state() {
    return GamePlay::Instance ? GamePlay::Instance->GameStatus() : GameState::Playing;
}

// A missing object or one without a UiText is passed over quietly, so callers can hand in the
// result of `findChild` unchecked.
void setText(hx::GameObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->getComponent<hx::UiText>()) {
        t->text = text;
        t->translate = false; // numbers, or words already in the player's language
    }
}

// The first object of that name at or below `o`, depth first (the price sits on the buy button).
hx::GameObject* findBelow(hx::GameObject* o, std::string_view name) {
    // The null check lets callers pass `window()` directly, which is null for a dialog without an
    // "Image" child.
    if (!o) return nullptr;
    if (o->name() == name) return o;
    for (hx::GameObject* c : o->children())
        if (hx::GameObject* found = findBelow(c, name)) return found;
    return nullptr;
}

bool inLevel(const hx::Engine& e) {
    return e.sceneName() == SceneNames::Game;
}

} // namespace

// --- showing and hiding ----------------------------------------------------------------------------

void AnimationManager::Show(hx::GameObject& dialog) {
    auto* manager = dialog.getComponent<AnimationManager>();
    // An object that is still active gets no new `onEnable` from `setActive(true)`, so the opening
    // has to be started by hand. `prepareShown` also clears `closing_`, and the old shrink's
    // completion checks that flag before it hides anything.
    if (manager && manager->closing_ && dialog.activeSelf()) {
        // Still shrinking away: open it again from the start.
        manager->prepareShown();
        return;
    }
    // Activation is what starts the normal opening: `onEnable` plays the sound and calls
    // `prepareShown`. An object without an AnimationManager simply appears.
    dialog.setActive(true);
}

// Ends a dialog at once, with no shrinking. It also serves plain objects, which have no manager
// and are only switched off.
void AnimationManager::HideNow(hx::GameObject& dialog) {
    if (auto* manager = dialog.getComponent<AnimationManager>()) manager->closing_ = false;
    dialog.setActive(false);
}

// A dialog that is still shrinking counts as closed although it is active, so a settings button
// pressed at that moment opens the menu again rather than closing it twice.
bool AnimationManager::IsOpen(const hx::GameObject& dialog) {
    if (!dialog.activeInHierarchy()) return false;
    auto* manager = dialog.getComponent<AnimationManager>();
    return !manager || !manager->closing_;
}

bool AnimationManager::IsDialog(const hx::GameObject& object) {
    auto* manager = object.getComponent<AnimationManager>();
    return manager && manager->dialog;
}

// The part that scales is the child named "Image"; the dialog's own object carries the backdrop,
// which fades but keeps its size. Null when there is no such child, and then opening and closing
// happen without animation.
hx::GameObject* AnimationManager::window() const {
    return gameObject().findChild("Image");
}

// Looks the canvas up by name on each call and gives null if either the canvas or the child is
// missing, so callers must check the result.
hx::GameObject* AnimationManager::canvasChild(std::string_view name) const {
    hx::GameObject* canvas = gameObject().engine().find(ObjectNames::Canvas);
    return canvas ? canvas->findChild(name) : nullptr;
}

// Every dialog orders an interstitial when its scene starts. The map's own trigger shows the one that
// loaded during the last scene first (it starts earlier), so entering the map can still show an ad.
void AnimationManager::start() {
    if (auto* ads = AdsScript::instance.get()) ads->RequestInterstitial();
}

void AnimationManager::onEnable() {
    // The first swish belongs to opening; `CloseMenu` plays the second one when the list has it.
    if (PlayOnEnable && SoundBase::Instance && !SoundBase::Instance->swish.empty())
        playEffect(SoundBase::Instance->swish[0]);
    prepareShown();
}

void AnimationManager::onDisable() {
    // Puts back whatever the dialog changed while it was open, however it was closed: the window
    // it covered, the price label caught in mid-shake, and its own window's scale. Without the
    // last step a window that closed at 0.75 would keep that size for an opening that is not
    // animated.
    closing_ = false;
    if (hx::GameObject* covered = coveredWindow_.get()) covered->setActive(true);
    coveredWindow_ = {};
    if (hx::GameObject* o = shakeTarget_.get()) o->setLocalPosition(shakeRest_);
    shakeTarget_ = {};
    if (hx::GameObject* w = window()) {
        hx::Tween::stopAll(*w);
        w->setLocalScale({1, 1, 1});
    }
}

// What a dialog shows as it opens, then the opening itself.
void AnimationManager::prepareShown() {
    // Besides marking the dialog as open, this makes a shrink still under way harmless, because
    // its completion hides the dialog only while the flag is set.
    closing_ = false;
    hx::GameObject& o = gameObject();
    const std::string& name = o.name();
    if (hx::GameObject* w = window()) {
        if (name == ObjectNames::MenuPlay) {
            // The chosen level's stored stars.
            const int level = hx::Prefs::getInt(PlayerKeys::OpenLevel, 0);
            // With 2 stars stored, Star1 and Star2 are switched on and Star3 off. Each star is set
            // either way, since the dialog may have shown another level before.
            const int stars = hx::Prefs::getInt(PlayerKeys::StarsKey(level), 0);
            for (int i = 1; i <= 3; ++i)
                if (auto* s = w->findChild("Star" + std::to_string(i))) s->setActive(i <= stars);
        } else if (name == ObjectNames::MenuComplete) {
            // Stars and score arrive when the opening ends.
            for (int i = 1; i <= 3; ++i)
                if (auto* s = w->findChild("Star" + std::to_string(i))) s->setActive(false);
            // A placeholder until `countScore` runs, so the score of an earlier opening does not
            // show while the window grows.
            setText(w->findChild("Scores"), "0");
            // The line is shown only when gems were earned, and counts as zero gems when there is
            // no GamePlay.
            const int gems = GamePlay::Instance ? GamePlay::Instance->gemsEarned : 0;
            if (auto* line = w->findChild("GemsWon")) {
                line->setActive(gems > 0);
                setText(line->findChild("Text"), hexpop::countText("+{} gem", "+{} gems", gems));
            }
        }
        if (auto* lack = w->findChild("NotEnough")) lack->setActive(false);
    }
    // A shop reopened while it was closing still holds the window it covered, so the search is
    // skipped then. `onDisable` gives the window back.
    if (name == ObjectNames::LiveShop && !coveredWindow_.get()) {
        // The play dialog under the shop would show its ribbon above the shop's: it waits out of sight.
        if (hx::GameObject* play = canvasChild(ObjectNames::MenuPlay); play && play->activeSelf())
            if (hx::GameObject* under = play->findChild("Image"); under && under->activeSelf()) {
                under->setActive(false);
                coveredWindow_ = under->ref();
            }
    }

    if (auto* panel = o.getComponent<hx::UiPanel>()) {
        // The full alpha is read once, with a negative value meaning "not read yet". Reading it
        // again on a later opening would pick up the faded value left by the last closing, and the
        // backdrop would stay invisible.
        if (backdropAlpha_ < 0) backdropAlpha_ = panel->color.a;
        panel->color.a = animateOpening ? 0.f : backdropAlpha_;
    }
    fadeStart_ = o.engine().time();
    hx::GameObject* w = window();
    // With nothing to animate, the opening is over at once, and `OnFinished` must still run to set
    // the target or start the stars.
    if (!animateOpening || !w) {
        OnFinished();
        return;
    }
    w->setLocalScale({kWindowStartScale, kWindowStartScale, 1});
    // The completion is given by name; "OnFinished" is also in the table in `call`, so the method
    // and both strings must be renamed together.
    hx::Tween::scaleTo(*w, {1, 1, 1}, kOpenSeconds, hx::Ease::OutBack, {this, "OnFinished"});
}

void AnimationManager::startClosing() {
    hx::GameObject& o = gameObject();
    // A dialog that is already hidden has nothing to close. `CloseMenu` relies on this after
    // `ShowGameOver` has hidden the dialog.
    if (!o.activeSelf()) return;
    hx::GameObject* w = window();
    if (!animateOpening || !w) {
        HideNow(o);
        return;
    }
    closing_ = true;
    fadeStart_ = o.engine().time();
    // The completion may run after this component is gone or the dialog has been reopened. The
    // reference then gives null or `closing_` is false, and nothing is hidden.
    hx::Ref<AnimationManager> self(this);
    hx::Tween::scaleTo(*w, {kWindowEndScale, kWindowEndScale, 1}, kCloseSeconds, hx::Ease::InQuad,
                       hx::TweenCompletion([self] {
                           if (AnimationManager* m = self.get(); m && m->closing_) HideNow(m->gameObject());
                       }));
}

void AnimationManager::update() {
    auto* panel = gameObject().getComponent<hx::UiPanel>();
    // A negative alpha means no opening has recorded the backdrop's colour yet, so there is
    // nothing to fade to.
    if (!panel || backdropAlpha_ < 0 || !animateOpening) return;
    const float span = closing_ ? kCloseSeconds : kOpenSeconds;
    float t = float((gameObject().engine().time() - fadeStart_) / span);
    t = std::clamp(t, 0.f, 1.f);
    // Halfway through opening, a backdrop with a full alpha of 0.62 stands at 0.31. The clamp
    // keeps it at 0.62 after the opening and at 0 once the closing time is up.
    panel->color.a = backdropAlpha_ * (closing_ ? 1 - t : t);
}

// --- handlers --------------------------------------------------------------------------------------

bool AnimationManager::call(std::string_view op) {
    // A closing dialog takes no more presses; the names it knows are still its own.
    hx::Engine& e = gameObject().engine();
    // There may be no UI system and no pressed button, as when a handler is called by code rather
    // than a click; the argument is then empty and `pressed` null.
    hx::UiSystem* ui = e.findSystem<hx::UiSystem>();
    const std::string arg = ui ? std::string(ui->clickArgument()) : std::string();
    const hx::UiButton* pressed = ui ? ui->clickedButton() : nullptr;

    struct Plain {
        std::string_view name;
        void (AnimationManager::*handler)();
    };
    // Handlers that take no argument need only a row here. Those that use the argument or the
    // pressed button have their own branch further down.
    static constexpr Plain plain[] = {
        {"Play", &AnimationManager::Play},
        {"Retry", &AnimationManager::Retry},
        {"CloseMenu", &AnimationManager::CloseMenu},
        {"Next", &AnimationManager::Next},
        {"ShowGameOver", &AnimationManager::ShowGameOver},
        {"BuyLifeShop", &AnimationManager::BuyLifeShop},
        {"FiveBallsBoost", &AnimationManager::FiveBallsBoost},
        {"ColorBallBoost", &AnimationManager::ColorBallBoost},
        {"FireBallBoost", &AnimationManager::FireBallBoost},
        {"Info", &AnimationManager::Info},
        {"PlayTutorial", &AnimationManager::PlayTutorial},
        {"Quit", &AnimationManager::Quit},
        {"menuload", &AnimationManager::menuload},
        {"PlaySoundButton", &AnimationManager::PlaySoundButton},
        {"OnFinished", &AnimationManager::OnFinished},
    };
    for (const auto& p : plain)
        if (op == p.name) {
            // `OnFinished` is let through because it makes its own check of `closing_`. The true
            // below means the name is known, even if the press was ignored.
            if (!closing_ || op == "OnFinished") (this->*p.handler)();
            return true;
        }

    if (op == "BuyLife") {
        if (closing_) return true;
        // The price is read from the button's child, so a call without a live button has no price
        // to charge.
        if (!pressed || !pressed->attached()) {
            warn("BuyLife needs the pressed button (its child \"Price\" holds the price)");
            return true;
        }
        BuyLife(pressed->gameObject());
        return true;
    }
    if (op == "OpenBoostShop") {
        BoostType type;
        if (!parseBoost(arg, type)) {
            warn("OpenBoostShop needs a boost type, got \"" + arg + "\"");
            return true;
        }
        if (!closing_) OpenBoostShop(type);
        return true;
    }
    if (op == "BuyBoost") {
        // "type price", as a button of the scene data may give it; the shop's own button goes
        // through BoostShop, which knows the shown boost.
        std::istringstream in(arg);
        std::string typeText, priceText;
        in >> typeText >> priceText;
        BoostType type;
        int price = 0;
        // An argument of "1 10" means ColorBallBoost for 10 gems. One that does not parse is
        // answered with false, unlike the other branches, which warn and still claim the name.
        if (!parseBoost(typeText, type) || !parseInt(priceText, price)) return false;
        if (!closing_) BuyBoost(type, price);
        return true;
    }
    if (op == "ShowSettings") {
        // Children of the canvas are tried before the rest of the scene, so a menu on the canvas
        // wins over another object of the same name.
        hx::GameObject* menu = arg.empty() ? nullptr : canvasChild(arg);
        if (!menu && !arg.empty()) menu = e.find(arg);
        if (!menu) {
            warn("ShowSettings found no menu object \"" + arg + "\"");
            return true;
        }
        if (!closing_) ShowSettings(menu);
        return true;
    }
    if (op == "SoundOff" || op == "MusicOff") {
        // The switch's "off" marker: the path given, else the pressed switch's first child.
        hx::GameObject* marker = nullptr;
        // A given path is tried under the pressed switch and then in the whole scene. The first
        // child is used only when no path was given, so a wrong path leads to the warning and not
        // to a different marker.
        if (!arg.empty()) marker = pressed && pressed->attached() ? pressed->gameObject().findChild(arg) : nullptr;
        if (!marker && !arg.empty()) marker = e.find(arg);
        if (!marker && arg.empty() && pressed && pressed->attached() && pressed->gameObject().childCount() > 0)
            marker = pressed->gameObject().child(0);
        if (!marker) {
            warn(std::string(op) + " found no \"off\" marker");
            return true;
        }
        if (!closing_) (op == "SoundOff" ? SoundOff(*marker) : MusicOff(*marker));
        return true;
    }
    if (op == "ad") {
        if (!closing_) ad(arg);
        return true;
    }
    return false;
}

void AnimationManager::Play() {
    hx::Engine& e = gameObject().engine();
    const std::string& name = gameObject().name();
    if (auto* ads = AdsScript::instance.get()) {
        // Where the player goes next: into the level, on in it after more moves, or to the map.
        AdsScript::Place next = AdsScript::Place::Here;
        if (name == ObjectNames::MenuPlay || name == ObjectNames::MenuPreGameOver) next = AdsScript::Place::Level;
        if (name == ObjectNames::MenuGameOver || name == "PlayMain") next = AdsScript::Place::Map;
        ads->CompletePanalAds(next);
    }
    click();
    InitScript* init = InitScript::Instance.get();
    if (name == ObjectNames::MenuPreGameOver) {
        // Twelve more moves for twelve gems.
        if (InitScript::Gems < kMovesOfferGems) {
            lackOfGems(findBelow(window(), "Price"));
            return;
        }
        if (!init) {
            warn("there is no player state to pay the moves with; nothing was spent");
            return;
        }
        init->SpendGems(kMovesOfferGems);
        LevelData::LimitAmount += float(kMovesOfferMoves);
        // The status changes as the window starts to shrink, without waiting for the shrink to
        // end.
        if (GamePlay::Instance) GamePlay::Instance->GameStatus(GameState::WaitAfterClose);
        startClosing();
    } else if (name == ObjectNames::MenuGameOver || name == "PlayMain") {
        e.loadScene(SceneNames::Map);
    } else if (name == ObjectNames::MenuPlay) {
        startLevel();
    }
}

// The level in "OpenLevel": a life is spent and the level loads; with no lives the life shop opens.
bool AnimationManager::startLevel() {
    if (InitScript::Lifes < 1) {
        BuyLifeShop();
        return false;
    }
    // The life is taken before the level loads, and `Quit` hands one back when the player leaves
    // the level.
    if (InitScript* init = InitScript::Instance.get()) init->SpendLife(1);
    gameObject().engine().loadScene(SceneNames::Game);
    return true;
}

void AnimationManager::Retry() {
    click();
    startLevel();
}

void AnimationManager::CloseMenu() {
    click();
    hx::Engine& e = gameObject().engine();
    const std::string& name = gameObject().name();
    // Closing the offer of more moves means declining it: the game-over dialog opens and this one
    // is hidden at once. The `startClosing` at the end then finds it inactive and returns.
    if (name == ObjectNames::MenuPreGameOver) ShowGameOver();
    if (name == ObjectNames::MenuComplete || name == ObjectNames::MenuGameOver) e.loadScene(SceneNames::Map);
    // Only a paused level is moved on. A status set by the caller beforehand, such as Playing in
    // `PlayTutorial`, is not Pause and is left alone.
    if (inLevel(e) && GamePlay::Instance && GamePlay::Instance->GameStatus() == GameState::Pause)
        GamePlay::Instance->GameStatus(GameState::WaitAfterClose);
    if (SoundBase::Instance && SoundBase::Instance->swish.size() > 1) playEffect(SoundBase::Instance->swish[1]);
    startClosing();
}

void AnimationManager::Next() {
    click();
    CloseMenu();
}

void AnimationManager::ShowGameOver() {
    if (SoundBase::Instance) playEffect(SoundBase::Instance->gameOver);
    if (hx::GameObject* over = canvasChild(ObjectNames::MenuGameOver))
        Show(*over);
    else
        warn("there is no game-over dialog to show");
    // Runs even when the game-over dialog is missing, after the warning, so this dialog goes away
    // in either case.
    HideNow(gameObject());
}

void AnimationManager::BuyLifeShop() {
    click();
    // With lives already at the cap there is nothing to refill, so the press only clicks.
    if (InitScript::Lifes >= InitScript::CapOfLife) return;
    if (hx::GameObject* shop = canvasChild(ObjectNames::LiveShop))
        Show(*shop);
    else
        warn("there is no life shop to show");
}

void AnimationManager::BuyLife(hx::GameObject& button) {
    click();
    hx::GameObject* priceObject = button.findChild("Price");
    auto* label = priceObject ? priceObject->getComponent<hx::UiText>() : nullptr;
    int price = 0;
    // The price charged is the text the player sees, so the label must hold a bare number such as
    // "12". A negative one is refused because it would pass the gem check below.
    if (!label || !parseInt(label->text, price) || price < 0) {
        warn("the life refill button \"" + button.name() + "\" has no plain price; nothing was bought");
        return;
    }
    if (InitScript::Gems < price) {
        lackOfGems(priceObject);
        return;
    }
    InitScript* init = InitScript::Instance.get();
    if (!init) {
        warn("there is no player state to pay the lives with; nothing was spent");
        return;
    }
    init->SpendGems(price);
    init->RestoreLifes();
    // Closing comes last, after the lives are paid for and refilled; the refusals above return
    // early and keep the shop open.
    CloseMenu();
}

void AnimationManager::useBoost(BoostType type) {
    // Only in play: a shop or another dialog holding the level leaves the buttons dead.
    if (!GamePlay::Instance || state() != GameState::Playing) return;
    click();
    InitScript* init = InitScript::Instance.get();
    // One owned boost is enough to use it directly; with none, the same button leads to the shop
    // for that type.
    if (init && boostCount(*init, type) >= 1) {
        if (state() == GameState::Playing) init->SpendBoost(type);
        return;
    }
    OpenBoostShop(type);
}

void AnimationManager::OpenBoostShop(BoostType type) {
    click();
    hx::GameObject* shop = canvasChild(ObjectNames::BoostShop);
    // The shop is told which boost to offer through its BoostShop component, so a dialog of the
    // right name without that component is treated as missing.
    auto* behaviour = shop ? shop->getComponent<BoostShop>() : nullptr;
    if (!behaviour) {
        warn("there is no boost shop to open");
        return;
    }
    behaviour->SetBoost(type);
}

void AnimationManager::BuyBoost(BoostType type, int price) {
    click();
    if (InitScript::Gems < price) {
        click();
        lackOfGems(findBelow(window(), "Price"));
        return;
    }
    InitScript* init = InitScript::Instance.get();
    if (!init) {
        warn("there is no player state to pay the boost with; nothing was spent");
        return;
    }
    // One boost is bought and spent straight away, so a purchase takes effect without a second
    // press on the boost button.
    init->BuyBoost(type, 1, price);
    init->SpendBoost(type);
    CloseMenu();
}

void AnimationManager::ShowSettings(hx::GameObject* menu) {
    click();
    if (!menu) return;
    // Works as a toggle. A menu with its own AnimationManager shrinks away, while a plain object
    // is just switched off.
    if (IsOpen(*menu)) {
        if (auto* m = menu->getComponent<AnimationManager>())
            m->startClosing();
        else
            menu->setActive(false);
    } else {
        Show(*menu);
    }
}

namespace {

// A switch: a hidden marker means the channel was on; it goes off and the marker shows.
int flipSwitch(hx::GameObject& marker, hx::AudioSource* source, std::string_view key) {
    // The marker's state before the press decides the new volume: a visible "off" marker gives
    // volume 1 and is hidden, a hidden one gives 0 and is shown. The same 1 or 0 goes to the
    // preferences, so it is kept even when there is no audio source to set.
    const int volume = marker.activeSelf() ? 1 : 0;
    marker.setActive(volume == 0);
    if (source) source->setVolume(float(volume));
    hx::Prefs::setInt(key, volume);
    hx::Prefs::save();
    return volume;
}

} // namespace

void AnimationManager::SoundOff(hx::GameObject& marker) {
    flipSwitch(marker, SoundBase::Instance ? SoundBase::Instance->source() : nullptr, PlayerKeys::Sound);
}

void AnimationManager::MusicOff(hx::GameObject& marker) {
    hx::GameObject* music = gameObject().engine().find(ObjectNames::Music);
    flipSwitch(marker, music ? music->getComponent<hx::AudioSource>() : nullptr, PlayerKeys::Music);
}

void AnimationManager::Info() {
    const std::string& scene = gameObject().engine().sceneName();
    const bool onMap = scene == SceneNames::Map || scene == SceneNames::Menu;
    const std::string_view wanted = onMap ? std::string_view("Tutorial") : ObjectNames::PreTutorial;
    const std::string_view other = onMap ? ObjectNames::PreTutorial : std::string_view("Tutorial");
    // A scene that stands in for the map (the start screen) has only the help pages.
    hx::GameObject* page = canvasChild(wanted);
    // Falls back to the other help page if the wanted one is not on this canvas, and warns only
    // when both are missing.
    if (!page) page = canvasChild(other);
    if (page)
        Show(*page);
    else
        warn("there is no \"" + std::string(wanted) + "\" page to show");
}

void AnimationManager::PlayTutorial() {
    // The help page's button: play starts and the page goes.
    if (GamePlay::Instance) GamePlay::Instance->GameStatus(GameState::Playing);
    CloseMenu();
}

void AnimationManager::Quit() {
    hx::Engine& e = gameObject().engine();
    if (inLevel(e)) {
        // The life spent on starting the level comes back.
        if (InitScript* init = InitScript::Instance.get()) init->AddLife(1);
        e.loadScene(SceneNames::Map);
    } else {
        e.quit();
    }
}

void AnimationManager::menuload() {
    // Build index 0 is the title screen.
    gameObject().engine().loadScene(0);
}

void AnimationManager::ad(const std::string& address) {
    if (!hx::Browser::open(address)) warn("the address \"" + address + "\" cannot be opened");
}

void AnimationManager::PlaySoundButton() {
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShot(SoundBase::Instance->click, 1);
}

void AnimationManager::OnFinished() {
    hx::GameObject& o = gameObject();
    // The dialog may have been hidden or begun closing before its opening finished; targets, stars
    // and score are then left alone.
    if (!o.activeInHierarchy() || closing_) return;
    if (o.name() == ObjectNames::MenuPlay) {
        if (InitScript* init = InitScript::Instance.get()) {
            const int level = hx::Prefs::getInt(PlayerKeys::OpenLevel, 0);
            // The stored level number is checked against the list from both sides; outside it, the
            // current target stays as it was.
            if (level >= 0 && std::size_t(level) < init->targets.size())
                init->currentTarget = init->targets[std::size_t(level)];
        }
    } else if (o.name() == ObjectNames::MenuComplete) {
        // The two routines run side by side, so the score counts up while the stars land.
        startRoutine(showStars());
        startRoutine(countScore());
    }
}

hx::Routine AnimationManager::showStars() {
    hx::GameObject* w = window();
    const int stars = mainscript::Instance ? mainscript::Instance->stars : 0;
    // At most three stars are shown, whatever the level reports. With 2 stars, Star1 appears at
    // once and its hit sounds at 0.5 s, just as Star2 appears; the second hit follows at 1 s.
    for (int i = 1; i <= stars && i <= 3; ++i) {
        if (hx::GameObject* star = w ? w->findChild("Star" + std::to_string(i)) : nullptr) {
            star->setActive(true);
            // Lands with a little bounce.
            star->setLocalScale({1.8f, 1.8f, 1});
            hx::Tween::scaleTo(*star, {1, 1, 1}, 0.3f, hx::Ease::OutBack);
        }
        co_await hx::WaitSeconds{0.5f};
        if (SoundBase::Instance) playEffect(SoundBase::Instance->hit);
    }
}

hx::Routine AnimationManager::countScore() {
    hx::GameObject* w = window();
    hx::GameObject* label = w ? w->findChild("Scores") : nullptr;
    const int score = mainscript::Score();
    int counter = 0;
    // Shows one step per wait, starting at 0, so even a score of 0 is written once.
    while (counter <= score) {
        setText(label, std::to_string(counter));
        co_await hx::WaitSeconds{0.00001f};
        counter += kScoreStep;
    }
    // The steps need not land on the score exactly, so the true value is written at the end.
    setText(label, std::to_string(score));
}

// --- too few gems ----------------------------------------------------------------------------------

void AnimationManager::lackOfGems(hx::GameObject* price) {
    // A shake still under way ends at its rest place first, so shakes never drift.
    if (hx::GameObject* old = shakeTarget_.get()) old->setLocalPosition(shakeRest_);
    // The old routine must stop before a new one starts, or both would move the label from the
    // same rest position.
    stopRoutine(shakeRoutine_);
    shakeTarget_ = {};
    if (price) {
        shakeTarget_ = price->ref();
        // Read only after the label has been put back above. Taken in mid-shake, say 7 pixels to
        // the right, that offset would become the new rest place.
        shakeRest_ = price->localPosition();
        shakeRoutine_ = startRoutine(shake());
    }
    if (hx::GameObject* w = window())
        if (hx::GameObject* line = w->findChild("NotEnough")) {
            // Shown afresh, so its timer to hide again starts over.
            line->setActive(false);
            line->setActive(true);
        }
}

hx::Routine AnimationManager::shake() {
    const double start = gameObject().engine().time();
    for (;;) {
        hx::GameObject* o = shakeTarget_.get();
        // The target is looked up anew each frame, so the shake ends quietly if the label is gone
        // or `onDisable` has cleared it.
        if (!o) co_return;
        const float t = float(gameObject().engine().time() - start);
        if (t >= kShakeSeconds) break;
        const float fade = 1 - t / kShakeSeconds;
        // Seven swings a second under a fading width: at 0.18 s the fade is 0.5, so the label
        // moves at most 6 pixels to either side. In 0.36 s that makes about two and a half swings.
        const float dx = kShakePixels * fade * std::sin(t * 2 * 3.14159265f * 7);
        o->setLocalPosition({shakeRest_.x + dx, shakeRest_.y, shakeRest_.z});
        co_await hx::NextFrame{};
    }
    if (hx::GameObject* o = shakeTarget_.get()) o->setLocalPosition(shakeRest_);
    shakeTarget_ = {};
}
