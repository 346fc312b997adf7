#include "host/GameLaunch.h"

#include <cstdio>
#include <iostream>

#include "core/GameSounds.h"
#include "host/AutoPlayer.h"
#include "host/LevelChecker.h"
#include "level/LevelData.h"

#include "platform/Engine.h"
#include "platform/JsonText.h"
#include "platform/Prefs.h"
#include "platform/Screenshot.h"
#include "platform/ScriptRunner.h"
#include "platform/TextAssets.h"
#include "platform/WebPage.h"
#include "platform/ads/AdsProvider.h"
#include "progress/InitScript.h"
#include "progress/PlayerKeys.h"
#include "scenes/ParticlesScene.h"
#include "scenes/Scenes.h"

namespace hexpop {

namespace {

void addAutoplayCommand(hx::ScriptRunner& runner, bool watchable) {
    runner.registerCommand(
        "autoplay", 0, 0,
        [&runner, watchable](const hx::ScriptCommand&, std::string* error) {
            AutoPlayer player(runner, watchable);
            AutoPlayer::Result result;
            if (!player.play(result, error)) return false;
            runner.out() << hx::jsonText(AutoPlayer::toJson(result)) << '\n';
            runner.out().flush();
            return true;
        },
        "autoplay");
}

int checkLevels(const LaunchOptions& options) {
    LevelChecker checker;
    std::string error;
    if ((!options.levelRange.empty() && !checker.parseRange(options.levelRange, &error)) ||
        (!options.seeds.empty() && !checker.parseSeedCount(options.seeds, &error)) ||
        (!options.winFloor.empty() && !checker.parseWinFloor(options.winFloor, &error)) ||
        (!options.jobs.empty() && !checker.parseJobs(options.jobs, &error))) {
        std::fprintf(stderr, "hexpop: %s\n", error.c_str());
        return 2;
    }
    if (options.jobs.empty()) checker.jobs = LevelChecker::everyCore();
    if (!options.levelFile.empty()) {
        if (!options.levelRange.empty()) {
            std::fprintf(stderr, "hexpop: --check-levels takes a range or --level-file, not both\n");
            return 2;
        }
        checker.levelFile = options.levelFile;
        if (options.level > 0) checker.fileLevel = options.level;
    }
    return checker.run(std::cout);
}

} // namespace

int launchGame(hx::AppConfig config, const LaunchOptions& options) {
    if (options.checkLevels) return checkLevels(options);
    int level = options.level;
    if (options.autoplay && level == 0 && options.levelFile.empty()) level = 1;
    if (!options.levelFile.empty()) {
        std::string why;
        const auto text = hx::TextAssets::readFile(options.levelFile, hx::TextAssets::kMaxLevelBytes, true, &why);
        if (!text) {
            std::fprintf(stderr, "hexpop: the level file is not played: %s\n", why.c_str());
            return 1;
        }
        if (level == 0) level = 1;
        config.inputFiles.push_back(options.levelFile);
        // The level scene finds the file under the level's usual name; its wins are not that level's.
        hx::TextAssets::setOverride(LevelData::LevelPath(level), *text, options.levelFile);
        InitScriptName::InitScript::OwnLevelFile = level;
    }
    if (options.particles) {
        // A designer's screen: its keys (R, + and -) are development keys.
        config.startScene = std::string(kParticlesScene);
        config.dev = true;
    } else if (level > 0)
        config.startScene = SceneNames::Game;
    else if (!options.scene.empty())
        config.startScene = options.scene;
    hx::AdsProvider::setEnabled(!options.noAds);
    // The built-in player's one-line script is held in memory: no file is left behind if the run is killed.
    // In a page the player is a routine of the level instead (see PagePlayer).
    const bool pagePlayer = options.autoplay && !config.headless && hx::WebPage::isPage();
    if (options.autoplay && !pagePlayer) config.scriptText = "autoplay\n";
    const bool watchable = options.autoplay && !config.headless;
    InstallGameSounds(); // before the sound device opens and starts making the clips
    return hx::AppHost::run(
        config,
        [level, pagePlayer](hx::Engine& engine) {
            // Opening a level directly writes the choice as the level map would.
            if (level > 0) {
                hx::Prefs::setInt(PlayerKeys::OpenLevel, level);
                hx::Prefs::save();
            }
            registerScenes(engine);
            if (pagePlayer) {
                hx::GameObject& player = engine.create("PagePlayer");
                engine.dontDestroyOnLoad(player);
                player.addComponent<PagePlayer>();
            }
            // Screenshots are named by the level in play, or by the screen.
            hx::Screenshot::label() = [&engine]() -> std::string {
                return engine.sceneName() == SceneNames::Game
                           ? "level-" + std::to_string(hx::Prefs::getInt(PlayerKeys::OpenLevel, 1))
                           : engine.sceneName();
            };
        },
        [autoplay = options.autoplay, watchable](hx::ScriptRunner& runner) {
            addGameCommands(runner);
            if (autoplay) addAutoplayCommand(runner, watchable);
        });
}

} // namespace hexpop
