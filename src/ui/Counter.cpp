/*
 * Turns the name of a scene object into the kind of number its label shows, then writes that
 * number as text on each update. start fetches the label, update maps the name through showsFor
 * and caches the answer, and one switch reads the value from the level data, the preferences,
 * mainscript or InitScript. The text helpers are static and keep nothing between calls. Only the
 * moves case goes further, into warnOfLastMoves, which touches colour, animation and sound.
 */
#include "ui/Counter.h"

#include <algorithm>
#include <charconv>

#include "core/GameState.h"
#include "core/Gettext.h"
#include "core/ModeGame.h"
#include "core/SoundBase.h"
#include "core/Target.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/anim/Animation.h"
#include "platform/ui/UiText.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "progress/InitScript.h"
#include "progress/PlayerKeys.h"
#include "ui/TargetIcon.h"

using InitScriptName::InitScript;

namespace {

// The limit is inclusive: exactly 5 moves left already warn, 5.5 do not.
constexpr float kLastMoves = 5;
constexpr hx::Color kWarningRed{1, 0, 0, 1};

} // namespace

std::string Counter::GetPlus(int boostCount) {
    return boostCount < 1 ? "+" : std::to_string(boostCount);
}

std::string Counter::GetTarget() {
    // Target kinds 0 and 1 mirror the modes Vertical and Rounded; any other kind has no text.
    return std::string(Targets::goalText(Target(TargetIcon::targetKind())));
}

std::string Counter::TargetProgress() {
    const mainscript* c = mainscript::Instance;
    // Without a mainscript the count is 0, so the label reads "0/6", "0/1" or "0/0" depending on
    // the mode.
    const int counted = c ? c->TargetCounter1() : 0;
    switch (LevelData::mode) {
    case ModeGame::Vertical:
        // The total is fixed in this mode, so the count is clamped to it: a counter of 8 shows
        // "6/6", not "8/6".
        return std::to_string(std::clamp(counted, 0, 6)) + "/6";
    case ModeGame::Rounded:
        return std::to_string(std::clamp(counted, 0, 1)) + "/1";
    default:
        return std::to_string(counted) + "/" + std::to_string(c ? c->TotalTargets : 0);
    }
}

std::string Counter::MovesText(float moves) {
    char buf[32];
    // With no format given, to_chars writes the shortest text that reads back as the same float:
    // 7.0 gives "7", 2.5 gives "2.5". It adds no terminating zero, so the string is built up to
    // end.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, moves);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(int(moves));
}

void Counter::start() {
    label = gameObject().getComponent<hx::UiText>();
}

Counter::Shows Counter::showsFor(const std::string& name) {
    if (name == "Moves") return Shows::Moves;
    if (name == "Scores" || name == "Score") return Shows::Score;
    if (name == "Level") return Shows::Level;
    if (name == "LevelTitle") return Shows::LevelTitle;
    if (name == "Target") return Shows::Target;
    if (name == "Lifes") return Shows::Lifes;
    if (name == "Gems") return Shows::Gems;
    if (name == "5BallsBoost") return Shows::FiveBalls;
    if (name == "ColorBallBoost") return Shows::ColorBall;
    if (name == "FireBallBoost") return Shows::FireBall;
    if (name == "TargetDescription") return Shows::Goal;
    return Shows::Nothing;
}

void Counter::update() {
    if (!label) return;
    const std::string& name = gameObject().name();
    // The string comparisons run only after a rename; on other frames the cached kind goes
    // straight to the switch.
    if (name != shownFor_) {
        shows_ = showsFor(name);
        shownFor_ = name;
    }
    InitScript* init = InitScript::Instance.get();
    switch (shows_) {
    case Shows::Moves: {
        const float moves = LevelData::LimitAmount.get();
        label->text = MovesText(moves);
        warnOfLastMoves(moves);
        break;
    }
    case Shows::Score:
        label->text = std::to_string(mainscript::Score());
        break;
    case Shows::Level:
        label->text = std::to_string(hx::Prefs::getInt(PlayerKeys::OpenLevel, 0));
        break;
    case Shows::LevelTitle: { // "Level 7", in the word order of the player's language
        std::string title = hexpop::formatted(_("Level {}"), hx::Prefs::getInt(PlayerKeys::OpenLevel, 0));
        if (label->text != title) label->text = std::move(title);
        // The title is already in the player's language, so the label must not treat it as English
        // text to look up.
        label->translate = false;
        break;
    }
    case Shows::Target:
        label->text = TargetProgress();
        break;
    case Shows::Lifes:
        label->text = std::to_string(init ? init->GetLife() : InitScript::Lifes);
        break;
    case Shows::Gems:
        label->text = std::to_string(InitScript::Gems);
        break;
    case Shows::FiveBalls:
        label->text = GetPlus(init ? init->FiveBallsBoost : 0);
        break;
    case Shows::ColorBall:
        label->text = GetPlus(init ? init->ColorBallBoost : 0);
        break;
    case Shows::FireBall:
        label->text = GetPlus(init ? init->FireBallBoost : 0);
        break;
    case Shows::Goal:
        label->text = GetTarget(); // the English goal, shown in the player's language
        label->translate = true;
        break;
    case Shows::Nothing:
        break;
    }
}

// Only during play: a paused level or an open dialog does not nag. The red stays once set.
void Counter::warnOfLastMoves(float moves) {
    const GamePlay* play = GamePlay::Instance;
    if (moves > kLastMoves || !play || play->GameStatus() != GameState::Playing) return;
    label->color = kWarningRed;
    auto* pulse = gameObject().getComponent<hx::Animation>();
    // This runs every frame, so without the isPlaying test the animation and the sound would
    // restart each time. A label without an Animation turns red but makes no sound.
    if (!pulse || pulse->isPlaying()) return;
    pulse->play();
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShot(SoundBase::Instance->alert);
}
