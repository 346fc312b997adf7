/*
 * Plays level files without a window and turns the outcomes into a table and an exit code. The
 * parse functions turn text options into the level range, the seeds and the win floor, and run
 * then works with whatever those fields hold. For each level, run resets the level statics, loads
 * the file, copies the figures it wants to print, and plays the level once per seed in a new
 * engine. The copying comes first because playing uses the same process-wide statics. Wins and
 * moves left are gathered over the seeds into one row, and broken files or levels under the floor
 * decide the exit code.
 */
#include "host/LevelChecker.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <map>
#include <memory>
#include <sstream>

#include "core/ModeGame.h"
#include "host/AutoPlayer.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/ScriptRunner.h"
#include "platform/TextAssets.h"
#include "play/GamePlay.h"
#include "play/LevelState.h"
#include "play/mainscript.h"
#include "progress/PlayerKeys.h"
#include "scenes/Scenes.h"

namespace hexpop {

namespace {

// Accepts the text only if the whole of it is one number of at least 1. "12a" fails because the
// parse stops before the end, "0" and "-3" fail the lower bound, and empty or overflowing text
// sets ec. out may already be written when the result is false, so callers must look at the result
// first.
bool parseNumber(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size() && out >= 1;
}

// The level numbers with a file under Levels/, in order.
std::vector<int> levelNumbers() {
    std::vector<int> out;
    std::error_code ec;
    const auto folder = hx::TextAssets::root() / "Levels";
    // With ec passed in, a folder that does not exist gives an empty loop instead of an exception,
    // and run then reports that there is nothing to check.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const auto name = entry.path().filename().string();
        int n = 0;
        // The stem must be a bare number: "12.tmx" gives 12, while "12-old.tmx" is passed over.
        if (entry.path().extension() == ".tmx" && parseNumber(entry.path().stem().string(), n)) out.push_back(n);
    }
    // A directory is listed in no particular order. Sorting the numbers instead of the names puts
    // 2 before 10.
    std::sort(out.begin(), out.end());
    return out;
}

// Plays one level with one seed and returns false with *error set when the scene does not load or
// the player gives up with an error. A lost game is not an error: it comes back in result. The
// memory store must be chosen before OpenLevel is written, so that the level number goes there and
// not to the stored preferences.
bool playOnce(int level, std::uint64_t seed, AutoPlayer::Result& result, std::string* error) {
    LevelState::ResetProcess();
    hx::Prefs::useMemoryStore();
    hx::Random::shared().seed(seed);
    hx::Prefs::setInt(PlayerKeys::OpenLevel, level);
    bool ok = false;
    {
        // The inner block ends the engine's life before the second ResetProcess, so the scene is
        // gone when the process state is reset. The runner and the player refer to the engine and
        // are declared after it, which means they are destroyed first.
        hx::Engine engine;
        engine.setHeadless(true);
        registerScenes(engine);
        if (!engine.loadSceneNow(std::string(SceneNames::Game))) {
            *error = "the level scene could not be loaded";
        } else {
            // Takes the script runner's output and is then dropped, which keeps it out of the
            // table.
            std::ostringstream quiet;
            hx::ScriptRunner runner(engine, quiet);
            addGameCommands(runner);
            AutoPlayer player(runner, false);
            ok = player.play(result, error);
        }
    }
    LevelState::ResetProcess();
    return ok;
}

} // namespace

bool LevelChecker::parseSeedCount(const std::string& text, std::string* error) {
    int n = 0;
    if (!parseNumber(text, n) || n > 1000) {
        *error = "expected a number of seeds from 1 to 1000, got '" + text + "'";
        return false;
    }
    // The old list is replaced only after the text has passed, so a refused text leaves the seeds
    // as they were. "3" gives 1, 2, 3.
    seeds.clear();
    for (int i = 1; i <= n; ++i) seeds.push_back(std::uint64_t(i));
    return true;
}

bool LevelChecker::parseWinFloor(const std::string& text, std::string* error) {
    int n = 0;
    // Zero needs its own branch because parseNumber refuses anything below 1. A floor of 0
    // switches the check off, since no count of wins lies below it.
    if (text == "0") {
        winFloor = 0;
        return true;
    }
    if (!parseNumber(text, n) || n > 100) {
        *error = "expected a win-rate floor in percent from 0 to 100, got '" + text + "'";
        return false;
    }
    winFloor = n;
    return true;
}

bool LevelChecker::parseRange(const std::string& text, std::string* error) {
    const auto dash = text.find('-');
    int a = 0, b = 0;
    // A single number sets both ends through the comma expression: "5" gives 5 to 5. Otherwise the
    // text is cut at the first dash, so "3-" and "-5" fail on an empty half and "3-7-9" fails on
    // "7-9".
    bool ok = dash == std::string::npos ? parseNumber(text, a) && (b = a, true)
                                        : parseNumber(std::string_view(text).substr(0, dash), a) &&
                                              parseNumber(std::string_view(text).substr(dash + 1), b);
    if (!ok || b < a) {
        *error = "expected a level number or a range like 3-7, got '" + text + "'";
        return false;
    }
    // Both ends are at least 1 here, so a parsed range cannot produce the 0 that stands for an
    // open end in last.
    first = a;
    last = b;
    return true;
}

int LevelChecker::run(std::ostream& out) {
    std::vector<int> numbers;
    for (int n : levelNumbers())
        if (n >= first && (last == 0 || n <= last)) numbers.push_back(n);
    if (numbers.empty()) {
        out << "no level files in " << (hx::TextAssets::root() / "Levels").string() << " for that range\n";
        return 1;
    }
    int broken = 0, belowFloor = 0, designWarnings = 0;
    out << fmt::format("{:>5}  {:<9} {:<22} {:>4}  {:>10}  {:>16}  {:>5}  {:<20} {:>4} {:>5}\n", "level", "mode",
                       "results", "wins", "moves left", "score", "stars", "STAR1/2/3", "LMT", "left%");
    for (int n : numbers) {
        // A file that omits a key inherits the value loaded before it. Without the reset, a level
        // lacking STAR1 would be judged and printed with the previous level's threshold.
        LevelData::ResetStatics();
        if (!LevelData::LoadDataFromXML(n)) {
            ++broken;
            out << fmt::format("{:>5}  BROKEN: {}\n", n, LevelData::lastError());
            continue;
        }
        // Warnings are the designer's to weigh: the level is still played and does not fail the check.
        const std::vector<std::string> warnings = LevelData::DesignWarnings();
        designWarnings += int(warnings.size());
        const std::string mode(Modes::name(LevelData::mode));
        const std::string stars = fmt::format("{}/{}/{}", LevelData::star1, LevelData::star2, LevelData::star3);
        const int limit = int(LevelData::LimitAmount.get());
        std::string results, moves, scores, starsGot;
        std::vector<int> movesLeft;
        int wins = 0;
        for (std::uint64_t seed : seeds) {
            AutoPlayer::Result r;
            std::string error;
            const std::string sep = results.empty() ? "" : " ";
            // A seed that ends in an error adds nothing to the moves, scores or stars, but it
            // still counts in seeds.size(): two wins and one error make 2/3. Its message is
            // printed above the level's row, which is written after the last seed.
            if (!playOnce(n, seed, r, &error)) {
                results += sep + "error";
                out << fmt::format("{:>5}  seed {}: {}\n", n, seed, error);
                continue;
            }
            wins += r.result == "win";
            results += sep + r.result;
            moves += (moves.empty() ? "" : " ") + std::to_string(r.movesLeft);
            // Moves left in a lost game are shown in the table but enter the median as 0.
            movesLeft.push_back(r.result == "win" ? r.movesLeft : 0);
            scores += (scores.empty() ? "" : " ") + std::to_string(r.score);
            starsGot += std::to_string(r.stars);
        }
        // The median share of the moves a seed leaves over (a lost or unfinished seed leaves none): how
        // much room the level gives, the measure of its difficulty next to the win rate.
        int leftShare = 0;
        // The list is empty when no seed could be played, and a limit of 0 would be divided by
        // below.
        if (!movesLeft.empty() && limit > 0) {
            std::sort(movesLeft.begin(), movesLeft.end());
            const std::size_t m = movesLeft.size();
            // With 0, 6 and 10 moves left of 40 the median is 6, which gives 15 %. With 0, 4, 6
            // and 10 it is the mean of 4 and 6, so 5 of 40 or 12.5 %, rounded to 13.
            const double median = m % 2 ? movesLeft[m / 2] : (movesLeft[m / 2 - 1] + movesLeft[m / 2]) / 2.0;
            leftShare = int(std::lround(100.0 * median / limit));
        }
        // Wins per seed in whole percent, compared exactly: 16 of 20 is 80 %.
        const bool below = wins * 100 < winFloor * int(seeds.size());
        belowFloor += below;
        out << fmt::format("{:>5}  {:<9} {:<22} {:>2}/{}  {:>10}  {:>16}  {:>5}  {:<20} {:>4} {:>4}%{}\n", n, mode,
                           results, wins, seeds.size(), moves, scores, starsGot, stars, limit, leftShare,
                           below ? fmt::format("  BELOW the {} % floor", winFloor) : "");
        for (const std::string& w : warnings) out << fmt::format("{:>5}  design warning: {}\n", n, w);
        // Playing takes time, so each finished level is pushed out before the next one starts.
        out.flush();
    }
    if (broken) out << broken << " broken level file" << (broken == 1 ? "" : "s") << "\n";
    if (designWarnings)
        out << designWarnings << " design warning" << (designWarnings == 1 ? "" : "s") << " (the levels are played)\n";
    if (belowFloor)
        out << belowFloor << " level" << (belowFloor == 1 ? " is" : "s are") << " won by fewer than " << winFloor
            << " % of the seeds\n";
    // Design warnings do not enter the exit code. A seed that ended in an error affects it only
    // through the win it did not bring.
    return broken || belowFloor ? 1 : 0;
}

} // namespace hexpop
