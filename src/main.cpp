// The hexpop program: windowed play by default, headless runs for tests and tools.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "host/GameLaunch.h"
#include "platform/AppHost.h"
#include "platform/Compat.h"
#include "platform/DataDir.h"

namespace {

// Whole numbers on the command line are decimal, as in scripts: "010" is ten, "0x1F" is refused
// (left alone, the option parser would read them as octal and hexadecimal).
CLI::Validator decimal() {
    // The function rewrites the text in place, so it has to be attached with transform. CLI11
    // takes an empty result as success and any other text as the error message; the checks in main
    // follow the same convention.
    return CLI::Validator(
        [](std::string& text) {
            long long v = 0;
            // Parsing has to reach the end of the text: "0x1F" stops after the 0 and "12abc" after
            // the 12, so both are refused. A leading "+" is refused too.
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (text.empty() || ec != std::errc{} || p != text.data() + text.size())
                return "a whole number in decimal digits is needed, got '" + text + "'";
            text = std::to_string(v);
            return std::string();
        },
        "DECIMAL");
}

} // namespace

// Declares the options, parses them, finds the data folder and hands both settings objects to
// launchGame. Returns 0 after --version, 1 without a data folder, and otherwise what launchGame
// returns.
int main(int argc, char** argv) {
    CLI::App cli{"Hexpop, a bubble shooter.", "hexpop"};
    // The options below write straight into these objects and strings while parsing, so they have
    // to outlive the parse. Values left at their defaults mean that the option was not given.
    hx::AppConfig cfg;
    hexpop::LaunchOptions launch;
    std::string profile, script, seed;
    bool version = false;
    cli.add_flag("--headless", cfg.headless, "Run without a window or sound device, at a fixed 1/60 s per frame");
    // Read as text and checked here: a negative or too large seed must be refused, not wrapped.
    cli.add_option("--seed", seed, "Seed of the random source, 0 to 18446744073709551615 (same seed, same game)")
        ->check([](const std::string& text) {
            // For an unsigned target from_chars takes no minus sign and reports a value that does
            // not fit: "-1" and "18446744073709551616" both end in the message below.
            std::uint64_t v = 0;
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec == std::errc{} && p == text.data() + text.size()) return std::string();
            return "the seed must be a whole number from 0 to 18446744073709551615, got '" + text + "'";
        });
    cli.add_option("--profile", profile, "Folder of the preference store (default: $XDG_DATA_HOME/hexpop)")
        ->check([](const std::string& text) {
            return text.empty() ? std::string("the profile folder must be named; leave --profile out for the default")
                                : std::string();
        });
    cli.add_option("--script", script, "Run the commands of this script file")->check(CLI::ExistingFile);
    cli.add_flag("--dev", cfg.dev, "Allow the development keys");
    // CLI11 runs a transform before the checks, so the range test sees the rewritten text: "010"
    // arrives there as "10" and opens level 10.
    cli.add_option("--level", launch.level, "Open this level directly")
        ->transform(decimal())
        ->check(CLI::Range(1, 9999));
    cli.add_option("--level-file", launch.levelFile, "Play this level file (a tile map, as in data/Levels)")
        ->check(CLI::ExistingFile);
    cli.add_option("--seconds", cfg.headlessSeconds, "Headless without a script: game seconds to run")
        ->check([](const std::string& text) {
            // from_chars also reads "inf" and "nan" as doubles, which the conditions below refuse.
            // Exponents are fine: "1e3" gives 1000 seconds.
            double v = 0;
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec == std::errc{} && p == text.data() + text.size() && std::isfinite(v) && v > 0 && v <= 1e7)
                return std::string();
            return "the seconds must be a number above 0 and up to 10000000, got '" + text + "'";
        });
    cli.add_option("--width", cfg.width, "Window width in pixels")->transform(decimal())->check(CLI::Range(200, 4000));
    cli.add_option("--height", cfg.height, "Window height in pixels")
        ->transform(decimal())
        ->check(CLI::Range(200, 4000));
    // The names are compared exactly, so "Map" is refused.
    cli.add_option("--scene", launch.scene, "Open this scene first: start, map or game")
        ->check(CLI::IsMember({"start", "map", "game"}));
    cli.add_flag("--no-ads", launch.noAds, "Show no ads");
    cli.add_flag("--particles", launch.particles,
                 "The particle preview: every effect in turn; Left/Right effect, Up/Down setting, +/- change, "
                 "R reset, Tab emitter");
    cli.add_flag("--autoplay", launch.autoplay, "The built-in player plays the level (--level, default 1)");
    // The value may be left out, so an empty range does not tell "check all" from "not asked for".
    // That is why launch.checkLevels is set from the option count further down.
    cli.add_option("--check-levels", launch.levelRange,
                   "Check the level files N-M (default all), or the file of --level-file, and let the built-in "
                   "player try each; headless")
        ->expected(0, 1);
    cli.add_option("--seeds", launch.seeds,
                   "With --check-levels: play each level with seeds 1 to N (default 1-20, the seeds the levels "
                   "are tuned on)");
    cli.add_option("--jobs", launch.jobs,
                   "With --check-levels: check this many levels at once, each in a process of its own (default: "
                   "one per core)");
    cli.add_option("--win-floor", launch.winFloor,
                   "With --check-levels: fail when a level wins fewer than this percentage of its seeds (default 80)");
    std::string record, replay;
    // The file to record may not exist yet, so its name is not checked here, while the one to
    // replay has to be there.
    cli.add_option("--record", record, "Write the run's input to this file");
    cli.add_option("--replay", replay, "Play a recorded run back, headless")->check(CLI::ExistingFile);
    std::string data;
    // No check is attached: DataDir::locate decides whether a folder will do, and --version can
    // still answer when it will not.
    cli.add_option("--data", data,
                   "The game's data folder (default: found next to the program; also $HEXPOP_DATA_DIR)");
    cli.add_flag("--version", version, "Print the version and the data folder in use, and exit");
    cli.footer("Examples:\n"
               "  hexpop                                   play in a window\n"
               "  hexpop --level 12                        open level 12 directly\n"
               "  hexpop --scene map --no-ads              open on the level map, without ads\n"
               "  hexpop --level-file my.tmx               play a level file of your own\n"
               "  hexpop --width 720 --height 1280         a window of this size\n"
               "  hexpop --autoplay --level 3              watch the built-in player play level 3\n"
               "  hexpop --particles                       look at the particle effects and tune them\n"
               "  hexpop --headless --particles --script p.txt  the preview headless (`screenshot p.png`)\n"
               "  hexpop --headless --level 1 --script s.txt  run a script without a window\n"
               "  hexpop --headless --seconds 5 --seed 7   run 5 game seconds and print the dump\n"
               "  hexpop --check-levels 1-20               check level files 1 to 20\n"
               "  hexpop --check-levels --level-file my.tmx  check a level of your own before it joins the rest\n"
               "  hexpop --record run.rec                  record the input of a run\n"
               "  hexpop --replay run.rec                  play the recording back, headless\n"
               "  hexpop --profile /tmp/p --dev            a scratch store and the development keys\n"
               "  hexpop --data /usr/share/hexpop --version  the version and the data folder");
    // On a parse error, and for --help, this macro prints the text and returns from main, so the
    // code below sees only accepted options.
    CLI11_PARSE(cli, argc, argv);

    // --data wins over HEXPOP_DATA_DIR, and an empty variable counts as unset. With neither, the
    // override stays empty and locate goes by the program's own place.
    std::optional<std::filesystem::path> dataOverride;
    if (!data.empty())
        dataOverride = data;
    else if (const char* env = std::getenv("HEXPOP_DATA_DIR"); env && *env)
        dataOverride = env;
    std::string why;
    auto dataDir = hx::DataDir::locate(dataOverride, hx::DataDir::executable(argc > 0 ? argv[0] : nullptr), &why);
    // Answered before the missing folder is treated as an error, so --version works without game
    // data and then prints "(none found)".
    if (version) {
        std::printf("hexpop %s\ndata: %s\n", HEXPOP_VERSION, dataDir ? dataDir->c_str() : "(none found)");
        return 0;
    }
    if (!dataDir) {
        std::fprintf(stderr, "hexpop: %s\n", why.c_str());
        return 1;
    }
    hx::DataDir::use(*dataDir);
    // Counts the options instead of comparing sizes, so asking for exactly the default size still
    // counts as asking. One of the two is enough. AppHost::run passes the answer on to GameWindow.
    cfg.sizeGiven = cli.count("--width") > 0 || cli.count("--height") > 0;
    // The check has already accepted this text, so the result needs no test here. Without --seed,
    // cfg.seed keeps its default.
    if (!seed.empty()) std::from_chars(seed.data(), seed.data() + seed.size(), cfg.seed);
    if (cli.count("--profile")) cfg.profileDir = profile;
    // These stay unset when no name was given, because AppHost::run chooses the kind of run by
    // whether they are set: a script drives the frames even in a window, and a replay switches
    // recording off.
    if (!script.empty()) cfg.script = script;
    if (!record.empty()) cfg.recordFile = record;
    if (!replay.empty()) cfg.replayFile = replay;
    launch.checkLevels = cli.count("--check-levels") > 0;
    return hexpop::launchGame(cfg, launch);
}
