#include "scenes/AdActions.h"

#include <filesystem>
#include <string>
#include <vector>

#include "app/AdsScript.h"
#include "core/BoostType.h"
#include "core/Gettext.h"
#include "core/ObjectNames.h"
#include "core/SceneNames.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/TextAssets.h"
#include "platform/map/LevelMap.h"
#include "play/GamePlay.h"
#include "progress/InitScript.h"
#include "progress/PlayerKeys.h"
#include "scenes/MapScene.h"
#include "scenes/SceneKit.h"
#include "ui/AnimationManager.h"
#include "ui/BoostShop.h"

namespace hexpop {

namespace {

constexpr int kMaxLevels = 999;

int& pendingMapLevel() {
    static int level = 0;
    return level;
}

// The modes of the shipped levels, read once a run (entry 0 unused).
const std::vector<Target>& levelTargets() {
    static std::vector<Target> targets;
    if (targets.empty()) targets = shippedLevelTargets();
    return targets;
}

int levelCount() {
    int n = 0;
    const std::filesystem::path root = hx::TextAssets::root();
    for (int k = 1; k <= kMaxLevels; ++k) {
        bool found = false;
        for (const char* ext : {".tmx", ".txt", ""}) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(root / (LevelData::LevelPath(k) + ext), ec)) found = true;
        }
        if (!found) break;
        n = k;
    }
    return n;
}

bool won(int level) {
    return hx::Prefs::getInt(PlayerKeys::StarsKey(level), 0) > 0;
}

bool open(int level) {
    return level == 1 || (level > 1 && won(level - 1));
}

// The map at `level`: on the map its play dialog opens at once (unless a dialog is up); from elsewhere
// the map loads and opens it as it starts.
void openOnMap(int level) {
    if (level < 1) return;
    hx::Engine& e = hx::Engine::current();
    if (e.sceneName() != SceneNames::Map) {
        pendingMapLevel() = level;
        e.loadScene(SceneNames::Map);
        return;
    }
    hx::GameObject* canvas = e.find(ObjectNames::Canvas);
    if (canvas)
        for (hx::GameObject* d : canvas->children())
            if (d->getComponent<AnimationManager>() && d->activeSelf() && AnimationManager::IsOpen(*d)) return;
    if (auto* map = e.findObjectOfType<hx::LevelMap>()) map->scrollTo(level);
    // As a tap on the level's button picks it, but from the ad's button, wherever the pointer rests.
    auto* init = InitScriptName::InitScript::Instance.get();
    hx::GameObject* menu = canvas ? canvas->findChild(ObjectNames::MenuPlay) : nullptr;
    if (!init || !menu) return;
    hx::Prefs::setInt(PlayerKeys::OpenLevel, level);
    hx::Prefs::save();
    if (std::size_t(level) < init->targets.size()) init->currentTarget = init->targets[std::size_t(level)];
    AnimationManager::Show(*menu);
}

// The boost shop waits for the level to be under way (the ad may show over the pre-level panel).
class BoostShopOpener : public hx::ComponentOf<BoostShopOpener, hx::Behaviour> {
public:
    void update() override {
        if (gameObject().engine().sceneName() != SceneNames::Game) {
            hx::Engine::current().destroy(gameObject());
            return;
        }
        if (!GamePlay::Instance || GamePlay::Instance->GameStatus() != GameState::Playing) return;
        hx::GameObject* canvas = gameObject().engine().find(ObjectNames::Canvas);
        hx::GameObject* shop = canvas ? canvas->findChild(ObjectNames::BoostShop) : nullptr;
        if (auto* b = shop ? shop->getComponent<BoostShop>() : nullptr) b->SetBoost(BoostType::FireBallBoost);
        hx::Engine::current().destroy(gameObject());
    }
};

void onAdAction(const std::string& action) {
    hx::Engine& e = hx::Engine::current();
    if (action == "boosts") {
        if (e.sceneName() == SceneNames::Game) kit::object(e, "AdBoostShopOpener").addComponent<BoostShopOpener>();
    } else if (action == "map") {
        openOnMap(highestOpenLevel());
    } else if (action == "round") {
        openOnMap(openRoundLevel());
    }
}

// Opens the level an ad asked for once the map has started (after its dialogs and player state).
class AdLevelOpener : public hx::ComponentOf<AdLevelOpener, hx::Behaviour> {
public:
    void start() override {
        const int level = pendingMapLevel();
        pendingMapLevel() = 0;
        if (level >= 1) openOnMap(level);
    }
};

} // namespace

int highestOpenLevel() {
    const int count = int(levelTargets().size()) - 1;
    int best = 1;
    for (int n = 2; n <= count; ++n)
        if (open(n)) best = n;
    return best;
}

int openRoundLevel() {
    const auto& targets = levelTargets();
    int highest = 0;
    for (int n = 1; n < int(targets.size()); ++n) {
        if (targets[std::size_t(n)] != Target::Cherry || !open(n)) continue;
        if (!won(n)) return n;
        highest = n;
    }
    return highest;
}

void buildAdLevelOpener(hx::Engine& e) {
    kit::object(e, "AdLevelOpener").addComponent<AdLevelOpener>();
}

void fillHouseAds(AdsScript& ads) {
    const int levels = levelCount();
    // TRANSLATORS: the game's ads for its own levels and boosts.
    const std::string many =
        levels > 0 ? countText("{} level to pop!", "{} levels to pop!", levels) : std::string(_("Levels to pop!"));
    ads.bannerCreatives = {{"ad_banner_levels", levels > 0
                                                    ? countText("{} level on the map!", "{} levels on the map!", levels)
                                                    : std::string(_("Levels on the map!"))},
                           {"ad_banner_boosts", N_("Fire ball: burn through!")}};
    ads.interstitialCreatives = {
        {"ad_round_levels", N_("Round levels that turn!"), N_("Rescue the Big Cherry Monster"), "round", N_("Play!")},
        {"ad_boosts", N_("Boost your shots!"), N_("Fire balls and colour bombs"), "boosts", N_("Get a boost")},
        {"ad_map", many, N_("How many stars can you win?"), "map", N_("Play!")}};
    ads.look = {N_("Ad"), "button_green", "icon_close"};
    ads.openRoundLevel = [] { return openRoundLevel(); };
    hx::AdsProvider::setActionHandler(onAdAction);
}

} // namespace hexpop
