// The controller's spawners of flying bonuses and butterflies.
#include "balls/bonus.h"
#include "balls/creatorButterFly.h"
#include "core/GameState.h"
#include "core/ObjectNames.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"

namespace {

struct Interval {
    int lowest, highest; // whole seconds, both included
};

} // namespace

// Once the level is being played, and only in a level whose file asks for them.
void mainscript::startBonusSpawners() {
    if (LevelData::bonuses != 1 || GamePlay::Status() != GameState::Playing) return;
    bonusSpawnersStarted_ = true;
    startRoutine(bonusSpawner(Flyer::Liana));
    startRoutine(bonusSpawner(Flyer::Score));
    startRoutine(bonusSpawner(Flyer::ButterFly));
}

// Waits a whole number of seconds of play (time in any other state does not count), sends one out,
// and again, until the level is won. Every draw comes from the bonuses' own random stream.
hx::Routine mainscript::bonusSpawner(Flyer what) {
    const Interval every = what == Flyer::Liana   ? Interval{30, 119}
                           : what == Flyer::Score ? Interval{5, 19}
                                                  : Interval{5, 9};
    hx::Engine& e = gameObject().engine();
    for (;;) {
        const float wait = float(bonus::random().range(every.lowest, every.highest + 1));
        float played = 0;
        while (played < wait) {
            co_await hx::NextFrame{};
            const GameState s = GamePlay::Status();
            if (s == GameState::Win) co_return;
            if (s == GameState::Playing) played += e.deltaTime();
        }
        if (what == Flyer::Liana)
            SpawnBonusLiana();
        else if (what == Flyer::Score)
            SpawnBonusScore();
        else
            SpawnButterFly();
    }
}

hx::GameObject* mainscript::SpawnBonusLiana() {
    hx::GameObject* tmpl = BonusLiana.get();
    return tmpl ? &gameObject().engine().instantiate(*tmpl) : nullptr;
}

hx::GameObject* mainscript::SpawnBonusScore() {
    hx::GameObject* tmpl = BonusScore.get();
    return tmpl ? &gameObject().engine().instantiate(*tmpl) : nullptr;
}

hx::GameObject* mainscript::SpawnButterFly() {
    hx::GameObject* creator = gameObject().engine().find(ObjectNames::Creator);
    auto* spawner = creator ? creator->getComponent<creatorButterFly>() : nullptr;
    if (!spawner) return nullptr;
    revertButterFly = -revertButterFly;
    return spawner->createButterFly(revertButterFly);
}
