#pragma once
#include <string>
#include <vector>

#include "core/BoostType.h"
#include "core/Target.h"
#include "platform/GameObject.h"

namespace InitScriptName {

// What the player owns beyond one level: lives, gems, the three boost counts and the life timer.
// Lives, gems, the timer and the exit time are process-wide statics that carry over from scene to
// scene; they are mirrored in the preference store. This is the only code that changes lives, gems
// and boost counts. It also sets up a fresh installation, applies the stored volumes when a scene
// starts and takes the choice of a level on the map.
class InitScript : public hx::ComponentOf<InitScript, hx::Behaviour> {
public:
    static hx::Ref<InitScript> Instance; // the one that started last; none once its object is gone
    static int Lifes;
    static int CapOfLife;
    static int Gems;
    static float RestLifeTimer;    // seconds until the next life
    static std::string DateOfExit; // ISO 8601 local date and time, or empty when unknown
    // The number under which a level file of the player's own is played (--level-file), or 0: a win
    // of that level stores no stars, score or gems, so the shipped level's progress stays as it is.
    static int OwnLevelFile;

    // Back to the values of a fresh process (tests, and tools that run several games in one process).
    static void ResetStatics();

    // Boost counts as last read from the store; change them only through BuyBoost and SpendBoost.
    int FiveBallsBoost = 0;
    int ColorBallBoost = 0;
    int FireBallBoost = 0;
    std::vector<Target> targets; // target kind per level number (entry 0 unused); scene data
    Target currentTarget = Target::Top;

    void AddGems(int count);
    void SpendGems(int count); // no balance check: callers check that the player can pay
    void RestoreLifes();
    void AddLife(int count);
    int GetLife();
    void SpendLife(int count);
    void BuyBoost(BoostType boostType, int count, int price);
    void SpendBoost(BoostType boostType);
    void ReloadBoosts();
    // Stores a won level in one transaction: its stars and best score where they are higher than
    // stored, a gem for each star won for the first time, and (lifeBack) the life spent on starting
    // it. Returns the gems earned. Called again with a higher result only raises what was stored.
    static int StoreWin(int level, int stars, int score, bool lifeBack);
    // The level-map component's level-selected handler.
    void OnLevelClicked(int level);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onApplicationPause(bool paused) override;

    // The stored music and effects volumes (0 or 1) applied to "Music" and the effects holder.
    static void applyVolumes(hx::Engine& engine);

private:
    void writeLeavingState(bool always, bool withDate);
};

} // namespace InitScriptName
