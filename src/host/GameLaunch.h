#pragma once
#include <string>

#include "platform/AppHost.h"

namespace hexpop {

struct LaunchOptions {
    int level = 0;            // open this level directly (0: start at the start screen)
    std::string levelFile;    // play this level file
    bool autoplay = false;    // the built-in player plays the level
    bool checkLevels = false; // check the level files and let the built-in player try each
    std::string levelRange;   // for checkLevels: "N" or "N-M"; empty: every file
    std::string seeds;        // for checkLevels: play seeds 1 to this many; empty: the checker's 20
    std::string winFloor;     // for checkLevels: the percentage of seeds a level must win; empty: 80
    std::string jobs;         // for checkLevels: levels checked at once; empty: one per core
    std::string scene;        // open this scene first ("map"); a level given wins
    bool noAds = false;       // the advertising layer shows nothing
    bool particles = false;   // open the particle preview
};

// Registers the game's scenes and script commands and runs the host.
int launchGame(hx::AppConfig config, const LaunchOptions& options);

} // namespace hexpop
