#pragma once
// What the whole-game benchmarks share: a clean slate of the game's statics between runs.
#include <cstdint>
#include <memory>
#include <string>

#include "core/GameState.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/TextAssets.h"
#include "play/GamePlay.h"
#include "play/LevelState.h"
#include "scenes/Scenes.h"

namespace bench {

// An animals level whose first `rows` rows (all 70 by default) hold balls of five colours, mixed so that
// a shot bursts small groups and frees the balls hanging under them.
inline std::string fullLevel(int rows = 70) {
    std::string out = "<?xml version=\"1.0\"?>\n<map width=\"11\" height=\"70\">\n <properties>\n"
                      "  <property name=\"GM\" value=\"2\"/>\n  <property name=\"LMT\" value=\"40\"/>\n"
                      "  <property name=\"COLORS\" value=\"5\"/>\n </properties>\n <layer><data>\n";
    for (int i = 0; i < LevelData::cellCount; ++i) {
        const int row = i / LevelData::columns;
        out += "<tile gid=\"" + std::to_string(row < rows ? 1 + (i * 7 + row) % 5 : 0) + "\"/>";
    }
    return out + "\n </data></layer>\n</map>\n";
}

// A new engine with the game's scenes, on a clean slate of statics and the shared random seeded; level 1
// is `level1` when given. The clean slate drops every text override, so the level goes in after it.
inline std::unique_ptr<hx::Engine> freshGame(std::uint64_t seed, const std::string& level1 = {}) {
    LevelState::ResetProcess();
    if (!level1.empty()) hx::TextAssets::setOverride("Levels/1", level1);
    hx::Random::shared().seed(seed);
    auto engine = std::make_unique<hx::Engine>();
    hexpop::registerScenes(*engine);
    return engine;
}

// Builds the level scene and runs it until the pre-level panel; false when it never gets there.
inline bool startLevel(hx::Engine& engine) {
    if (!engine.loadSceneNow("game")) return false;
    for (int i = 0; i < 900 && (!GamePlay::Instance || GamePlay::Instance->GameStatus() != GameState::PreTutorial); ++i)
        engine.frame(1.f / 60);
    return GamePlay::Instance && GamePlay::Instance->GameStatus() == GameState::PreTutorial;
}

inline GameState gameState() {
    return GamePlay::Status();
}

} // namespace bench
