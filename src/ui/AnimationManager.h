#pragma once
#include <string>
#include <string_view>

#include "core/BoostType.h"
#include "platform/GameObject.h"

// The behaviour of every dialog under "Canvas". Its handlers are bound to the dialog's buttons by name;
// each one looks at the name of the dialog it sits on and acts accordingly, so one class serves the
// play dialog, the win dialog, the offer of more moves, the game-over dialog, the shops and settings.
//
// A dialog is a full-screen backdrop (its own panel, faded in) holding its window, the child "Image",
// which pops in with a scale tween; the tween's end calls OnFinished. Closing shrinks the window and
// fades the backdrop before the dialog is hidden; from the moment it closes it takes no more clicks.
class AnimationManager : public hx::ComponentOf<AnimationManager, hx::Behaviour> {
public:
    static constexpr int kMovesOfferGems = 12;  // price of the offer of more moves
    static constexpr int kMovesOfferMoves = 12; // moves it adds
    static constexpr float kOpenSeconds = 0.28f;
    static constexpr float kCloseSeconds = 0.16f;
    static constexpr int kScoreStep = 500; // the win dialog's score counts up by this much a frame

    bool PlayOnEnable = true;   // play the opening sound when the dialog is shown
    bool animateOpening = true; // pop the window in and fade the backdrop (off for the canvas itself)
    // A dialog of its own; off for a handler that sits on a single button (the title's Play), which is
    // never a dialog on screen.
    bool dialog = true;

    // --- handlers ------------------------------------------------------------------------------
    void Play();
    // The game-over dialog's Retry: the same level again, as the play dialog starts it (a life is
    // spent; with none left the life shop opens).
    void Retry();
    void CloseMenu();
    void Next();
    void ShowGameOver();
    void BuyLifeShop();
    void BuyLife(hx::GameObject& button);
    void FiveBallsBoost() { useBoost(BoostType::FiveBallsBoost); }
    void ColorBallBoost() { useBoost(BoostType::ColorBallBoost); }
    void FireBallBoost() { useBoost(BoostType::FireBallBoost); }
    void OpenBoostShop(BoostType boostType);
    void BuyBoost(BoostType boostType, int price);
    void ShowSettings(hx::GameObject* menu);
    void SoundOff(hx::GameObject& marker);
    void MusicOff(hx::GameObject& marker);
    void Info();
    void PlayTutorial();
    void Quit();
    void menuload();
    void ad(const std::string& address);
    void PlaySoundButton();
    void OnFinished();

    // Buttons call the handlers by name; the pressed button's argument carries a handler's parameter
    // (a boost type, "type price", the name of a menu object, the path of a switch's marker, an address).
    bool call(std::string_view operation) override;

    // Shows a dialog (with its opening), taking back a close of it that is still under way.
    static void Show(hx::GameObject& dialog);
    // Hides a dialog at once, without its closing animation.
    static void HideNow(hx::GameObject& dialog);
    // Whether the dialog is on screen and not closing: what the player can act on.
    static bool IsOpen(const hx::GameObject& dialog);
    // Whether the object carries a dialog's handler (not a single button's).
    static bool IsDialog(const hx::GameObject& object);
    bool closing() const { return closing_; }

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void useBoost(BoostType boostType);
    bool startLevel();
    void lackOfGems(hx::GameObject* price);
    void startClosing();
    void prepareShown();
    hx::GameObject* window() const;
    hx::GameObject* canvasChild(std::string_view name) const;
    hx::Routine showStars();
    hx::Routine countScore();
    hx::Routine shake();

    bool closing_ = false;
    double fadeStart_ = 0;
    float backdropAlpha_ = -1;  // the backdrop's alpha as laid out, taken on the first show
    hx::ObjectRef shakeTarget_; // the price being shaken, and where it rests
    hx::Vec3 shakeRest_;
    hx::RoutineId shakeRoutine_;
    hx::ObjectRef coveredWindow_; // the play dialog's window, kept out of sight behind the life shop
};
