#include "host/GameLaunch.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "host/AutoPlayer.h"
#include "host/LevelChecker.h"
#include "level/LevelData.h"

#include "platform/Prefs.h"
#include "platform/ScriptRunner.h"
#include "platform/TextAssets.h"
#include "progress/PlayerKeys.h"
#include "scenes/Scenes.h"

namespace hexpop {

namespace {

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// A one-line script that hands the run to the built-in player, removed when the run ends.
class AutoplayScript {
public:
    AutoplayScript() {
        path_ = std::filesystem::temp_directory_path() / ("hexpop-autoplay-" + std::to_string(::getpid()) + ".txt");
        std::ofstream out(path_);
        out << "autoplay\n";
        ok_ = bool(out);
    }
    ~AutoplayScript() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    AutoplayScript(const AutoplayScript&) = delete;
    AutoplayScript& operator=(const AutoplayScript&) = delete;
    bool ok() const { return ok_; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    bool ok_ = false;
};

void addAutoplayCommand(hx::ScriptRunner& runner, bool watchable) {
    runner.registerCommand(
        "autoplay", 0, 0,
        [&runner, watchable](const hx::ScriptCommand&, std::string* error) {
            AutoPlayer player(runner, watchable);
            AutoPlayer::Result result;
            if (!player.play(result, error)) return false;
            runner.out() << AutoPlayer::toJson(result).dump() << '\n';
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
        (!options.winFloor.empty() && !checker.parseWinFloor(options.winFloor, &error))) {
        std::fprintf(stderr, "hexpop: %s\n", error.c_str());
        return 2;
    }
    return checker.run(std::cout);
}

} // namespace

int launchGame(hx::AppConfig config, const LaunchOptions& options) {
    if (options.checkLevels) return checkLevels(options);
    int level = options.level;
    if (options.autoplay && level == 0 && options.levelFile.empty()) level = 1;
    if (!options.levelFile.empty()) {
        std::string text;
        if (!readFile(options.levelFile, text)) {
            std::fprintf(stderr, "hexpop: cannot read the level file %s\n", options.levelFile.c_str());
            return 1;
        }
        if (level == 0) level = 1;
        // The level scene finds the file under the level's usual name.
        hx::TextAssets::setOverride(LevelData::LevelPath(level), text);
    }
    if (level > 0) config.startScene = SceneNames::Game;
    std::unique_ptr<AutoplayScript> autoplay;
    if (options.autoplay) {
        autoplay = std::make_unique<AutoplayScript>();
        if (!autoplay->ok()) {
            std::fprintf(stderr, "hexpop: cannot write the autoplay script %s\n", autoplay->path().c_str());
            return 1;
        }
        config.script = autoplay->path();
    }
    const bool watchable = options.autoplay && !config.headless;
    return hx::AppHost::run(
        config,
        [level](hx::Engine& engine) {
            // Opening a level directly writes the choice as the level map would.
            if (level > 0) {
                hx::Prefs::setInt(PlayerKeys::OpenLevel, level);
                hx::Prefs::save();
            }
            registerScenes(engine);
        },
        [autoplay = options.autoplay, watchable](hx::ScriptRunner& runner) {
            addGameCommands(runner);
            if (autoplay) addAutoplayCommand(runner, watchable);
        });
}

} // namespace hexpop
