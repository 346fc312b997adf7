/*
 * Turns launch options into a running app: it loads an optional level file, picks the start scene
 * and hands AppHost the callbacks that register scenes and script commands. An unreadable level
 * file ends the launch with 1 before the app runs.
 */
#include "app/GameLaunch.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/Prefs.h"
#include "platform/ScriptRunner.h"
#include "platform/TextAssets.h"
#include "scenes/Scenes.h"

namespace hexpop {

namespace {

// Reads the bytes unchanged in binary mode; if the file cannot be opened, out keeps its old value.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

} // namespace

int launchGame(hx::AppConfig config, const LaunchOptions& options) {
    int level = options.level;
    if (!options.levelFile.empty()) {
        std::string text;
        if (!readFile(options.levelFile, text)) {
            std::fprintf(stderr, "hexpop: cannot read the level file %s\n", options.levelFile.c_str());
            return 1;
        }
        // A file given without a level number plays as level 1, so this must come before the
        // override name, then "Levels/1", and the scene choice below.
        if (level == 0) level = 1;
        // The level scene finds the file under the level's usual name.
        hx::TextAssets::setOverride("Levels/" + std::to_string(level), text);
    }
    if (level > 0) config.startScene = kGameSceneName;
    return hx::AppHost::run(
        config,
        [level](hx::Engine& engine) {
            // Opening a level directly writes the choice as the level map would.
            if (level > 0) {
                hx::Prefs::setInt("OpenLevel", level);
                hx::Prefs::save();
            }
            registerScenes(engine);
        },
        [](hx::ScriptRunner& runner) { addGameCommands(runner); });
}

} // namespace hexpop
