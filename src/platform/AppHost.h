#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hx {

class Engine;
class ScriptRunner;

struct AppConfig {
    bool headless = false;
    std::uint64_t seed = 1;
    std::optional<std::filesystem::path> profileDir; // where the preference store lives
    std::optional<std::filesystem::path> script;     // headless script
    std::optional<std::string> scriptText;           // a script given as text (before `script`)
    bool dev = false;                                // development keys
    int width = 540, height = 960;                   // window / screenshot size in pixels
    bool sizeGiven = false; // the size came from the command line: the window opens at it (fitted to the display)
    std::string title = "Hexpop";
    std::string startScene;                          // empty: build index 0
    double headlessSeconds = 10;                     // a headless run without a script runs this long
    std::optional<std::filesystem::path> recordFile; // --record: write the run's input to this file
    std::optional<std::filesystem::path> replayFile; // --replay: play a recorded run back headless
    std::vector<std::filesystem::path> inputFiles;   // other files the run reads (a level file): never recorded over
};

// Runs the game: opens the preference store, builds the engine and its systems (window or headless),
// lets the game register its scenes and script commands, loads the first scene and runs the loop.
// Returns the process exit code.
class AppHost {
public:
    using SceneSetup = std::function<void(Engine&)>;
    using RunnerSetup = std::function<void(ScriptRunner&)>;
    static int run(const AppConfig& config, SceneSetup registerScenes, RunnerSetup extendRunner = {});

    // Opens (or creates) the store under dir, installs it in Prefs; prints what it had to do.
    static bool openPreferences(const std::optional<std::filesystem::path>& dir, std::string* error);
};

} // namespace hx
