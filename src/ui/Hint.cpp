#include "ui/Hint.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "board/creatorBall.h"
#include "core/SceneNames.h"
#include "core/SoundBase.h"
#include "platform/Engine.h"
#include "play/BestShot.h"
#include "play/DrawLine.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "progress/InitScript.h"

using InitScriptName::InitScript;

Hint* Hint::Instance = nullptr;

namespace {

constexpr float kPulsePerSecond = 3;

// A ball waits in the launcher, nothing flies or settles, and a round field stands still: the
// field the hint reads is the one the next shot meets.
bool readyToShoot() {
    mainscript* c = mainscript::Instance;
    if (!c || mainscript::StopControl || GamePlay::Status() != GameState::Playing) return false;
    return c->readyToShoot();
}

DrawLine* aimLine(hx::Engine& e) {
    return e.findObjectOfType<DrawLine>();
}

void click() {
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShot(SoundBase::Instance->click);
}

} // namespace

void Hint::awake() {
    Instance = this;
}

void Hint::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Hint::start() {
    refreshPrice();
    if (hx::GameObject* m = marker.get()) m->setActive(false);
}

bool Hint::call(std::string_view operation) {
    if (operation != "ShowHint") return false;
    ShowHint();
    return true;
}

void Hint::ShowHint() {
    // While a hint shows, or a shot is on its way, the button does nothing and costs nothing.
    if (showing() || !readyToShoot()) return;
    click();
    const std::optional<hexpop::BestShot::Aim> best = hexpop::BestShot::choose();
    if (!best) return; // nothing the ball can reach: no hint, nothing paid
    if (freeUsed_) {
        if (InitScript::Gems < kPrice) {
            lackOfGems();
            return;
        }
        InitScript* init = InitScript::Instance.get();
        if (!init) {
            std::fprintf(stderr, "hexpop: there is no player state to pay the hint with; nothing was spent\n");
            return;
        }
        init->SpendGems(kPrice);
    }
    freeUsed_ = true;
    refreshPrice();
    aim_ = best->release;
    until_ = gameObject().engine().time() + kSeconds;
    landing_ = best->release;
    if (creatorBall* builder = creatorBall::Instance)
        if (best->cell >= 0 && std::size_t(best->cell) < builder->squares.size())
            if (hx::GameObject* cell = builder->squares[std::size_t(best->cell)].get())
                landing_ = cell->position().xy();
    if (hx::GameObject* m = marker.get()) {
        m->setPosition({landing_.x, landing_.y, m->position().z});
        m->setActive(true);
    }
    if (DrawLine* line = aimLine(gameObject().engine())) line->guide = aim_;
    gameObject().engine().events().add("hint", {{"x", aim_->x}, {"y", aim_->y}, {"cell", best->cell}});
}

void Hint::update() {
    if (!showing()) return;
    hx::Engine& e = gameObject().engine();
    // Gone when its time is up, when the shot leaves or play stops.
    if (e.time() >= until_ || !readyToShoot()) {
        clear();
        return;
    }
    if (hx::GameObject* m = marker.get()) {
        // The ring breathes so the eye finds it; it also follows a field that moves.
        const float s = 1 + 0.12f * std::sin(float(e.time()) * kPulsePerSecond * 2 * 3.14159265f);
        m->setLocalScale({s, s, 1});
    }
}

void Hint::clear() {
    aim_.reset();
    if (hx::GameObject* m = marker.get()) m->setActive(false);
    if (DrawLine* line = aimLine(gameObject().engine())) line->guide.reset();
}

void Hint::refreshPrice() {
    if (hx::GameObject* o = freeLabel.get()) o->setActive(!freeUsed_);
    if (hx::GameObject* o = priceTag.get()) o->setActive(freeUsed_);
}

void Hint::lackOfGems() {
    if (hx::GameObject* line = notEnough.get()) {
        // Shown afresh, so its timer to hide again starts over.
        line->setActive(false);
        line->setActive(true);
    }
}

void Hint::addDumpFields(nlohmann::json& d) {
    hx::Engine* e = hx::Engine::currentOrNull();
    if (!e || e->sceneName() != SceneNames::Game) return;
    const Hint* h = Instance;
    if (h && h->aim_)
        d["hint"] = {std::round(double(h->aim_->x) * 1000) / 1000, std::round(double(h->aim_->y) * 1000) / 1000};
    else
        d["hint"] = nullptr;
}
