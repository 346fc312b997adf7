#include "ui/Counter.h"

#include <algorithm>
#include <charconv>

#include "core/GameState.h"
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
    const int counted = c ? c->TargetCounter1() : 0;
    switch (LevelData::mode) {
    case ModeGame::Vertical:
        return std::to_string(std::clamp(counted, 0, 6)) + "/6";
    case ModeGame::Rounded:
        return std::to_string(std::clamp(counted, 0, 1)) + "/1";
    default:
        return std::to_string(counted) + "/" + std::to_string(c ? c->TotalTargets : 0);
    }
}

std::string Counter::MovesText(float moves) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, moves);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(int(moves));
}

void Counter::start() {
    label = gameObject().getComponent<hx::UiText>();
}

void Counter::update() {
    if (!label) return;
    const std::string& name = gameObject().name();
    InitScript* init = InitScript::Instance.get();
    if (name == "Moves") {
        const float moves = LevelData::LimitAmount.get();
        label->text = MovesText(moves);
        warnOfLastMoves(moves);
    }
    if (name == "Scores" || name == "Score") label->text = std::to_string(mainscript::Score());
    if (name == "Level") label->text = std::to_string(hx::Prefs::getInt(PlayerKeys::OpenLevel, 0));
    if (name == "Target") label->text = TargetProgress();
    if (name == "Lifes") label->text = std::to_string(init ? init->GetLife() : InitScript::Lifes);
    if (name == "Gems") label->text = std::to_string(InitScript::Gems);
    if (name == "5BallsBoost") label->text = GetPlus(init ? init->FiveBallsBoost : 0);
    if (name == "ColorBallBoost") label->text = GetPlus(init ? init->ColorBallBoost : 0);
    if (name == "FireBallBoost") label->text = GetPlus(init ? init->FireBallBoost : 0);
    if (name == "TargetDescription") label->text = GetTarget();
}

// Only during play: a paused level or an open dialog does not nag. The red stays once set.
void Counter::warnOfLastMoves(float moves) {
    const GamePlay* play = GamePlay::Instance;
    if (moves > kLastMoves || !play || play->GameStatus() != GameState::Playing) return;
    label->color = kWarningRed;
    auto* pulse = gameObject().getComponent<hx::Animation>();
    if (!pulse || pulse->isPlaying()) return;
    pulse->play();
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShot(SoundBase::Instance->alert);
}
