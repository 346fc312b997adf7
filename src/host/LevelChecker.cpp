/*
 * Checks levels by loading each one and letting the built-in player play it once per seed, then
 * prints the findings and turns them into an exit code. run collects the level numbers, or reads a
 * single given file, and passes them to checkLevel, either directly or in forked children through
 * checkInProcesses. checkLevel loads the level for its warnings and figures, then calls playOnce
 * for each seed, which builds a new headless engine. Level and play state is static and shared by
 * the whole process, so the order of resets matters, and levelFileText_ must be filled before
 * checkLevel runs on a given file.
 */
#include "host/LevelChecker.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <functional>
#include <map>
#include <memory>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

// Accepts only a whole string that is a number of at least 1. "12a" fails because parsing stops
// before the end; an empty string, "0", "-3" and a number too large for int fail as well.
bool parseNumber(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size() && out >= 1;
}

// The level numbers with a file under Levels/, in order.
std::vector<int> levelNumbers() {
    std::vector<int> out;
    std::error_code ec;
    const auto folder = hx::TextAssets::root() / "Levels";
    // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception, and run then reports that there are no level files.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const auto name = entry.path().filename().string();
        int n = 0;
        // The name without its extension must be a number: "12.tmx" counts as level 12, while
        // "12b.tmx" and "map.tmx" are skipped.
        if (entry.path().extension() == ".tmx" && parseNumber(entry.path().stem().string(), n)) out.push_back(n);
    }
    // Directory entries come in no particular order, and the table relies on this one.
    std::sort(out.begin(), out.end());
    return out;
}

// Plays one seed from a clean start. Returns false with *error set when the scene does not load;
// otherwise the player's own verdict on whether it could play is returned, and a lost game is not
// an error.
bool playOnce(int level, std::uint64_t seed, const std::function<void()>& prepare, AutoPlayer::Result& result,
              std::string* error) {
    LevelState::ResetProcess();
    prepare();
    // The memory store is chosen before OpenLevel is written below, so the level number goes
    // there. Store, seed and level are all set before the engine exists, so the scene starts with
    // them in place.
    hx::Prefs::useMemoryStore();
    hx::Random::shared().seed(seed);
    hx::Prefs::setInt(PlayerKeys::OpenLevel, level);
    bool ok = false;
    {
        // The inner block destroys the player, the runner and the engine before the statics are
        // reset for the next seed.
        hx::Engine engine;
        engine.setHeadless(true);
        registerScenes(engine);
        if (!engine.loadSceneNow(std::string(SceneNames::Game))) {
            *error = "the level scene could not be loaded";
        } else {
            // Script output goes into this buffer, which nobody reads, so it does not mix with the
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

std::vector<std::uint64_t> LevelChecker::defaultSeeds() {
    std::vector<std::uint64_t> out;
    for (int i = 1; i <= kDefaultSeeds; ++i) out.push_back(std::uint64_t(i));
    return out;
}

int LevelChecker::everyCore() {
    // hardware_concurrency may return 0 when the count is unknown; the result is then 1.
    return std::max(1, int(std::thread::hardware_concurrency()));
}

// Like the other parse methods, this one changes the checker only on success, so a refused text
// leaves the earlier setting as it was.
bool LevelChecker::parseJobs(const std::string& text, std::string* error) {
    int n = 0;
    if (!parseNumber(text, n) || n > 256) {
        *error = "expected a number of jobs from 1 to 256, got '" + text + "'";
        return false;
    }
    jobs = n;
    return true;
}

bool LevelChecker::parseSeedCount(const std::string& text, std::string* error) {
    int n = 0;
    if (!parseNumber(text, n) || n > 1000) {
        *error = "expected a number of seeds from 1 to 1000, got '" + text + "'";
        return false;
    }
    seeds.clear();
    for (int i = 1; i <= n; ++i) seeds.push_back(std::uint64_t(i));
    return true;
}

bool LevelChecker::parseWinFloor(const std::string& text, std::string* error) {
    int n = 0;
    // Zero needs its own case because parseNumber refuses anything below 1. Only the exact text
    // "0" is taken: "00" is refused.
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
    // Without a dash the comma expression copies a into b, so "5" becomes 5 to 5. With one, the
    // text is split at the first dash: "3-7" gives 3 and 7, while "-5", "3-" and "3-7-9" fail
    // because one part is no number.
    bool ok = dash == std::string::npos ? parseNumber(text, a) && (b = a, true)
                                        : parseNumber(std::string_view(text).substr(0, dash), a) &&
                                              parseNumber(std::string_view(text).substr(dash + 1), b);
    // A reversed range such as "7-3" is refused here. Both ends are at least 1, so a parsed range
    // never sets last to 0, which means no upper end.
    if (!ok || b < a) {
        *error = "expected a level number or a range like 3-7, got '" + text + "'";
        return false;
    }
    first = a;
    last = b;
    return true;
}

namespace {

constexpr int kFewestMoves = 10; // even a level won in three shots gives room to look around

// The p-th percentile (0..100), linear between the two nearest ranks.
double percentile(std::vector<int> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // For 20 values and p = 85, x is 19 * 85 / 100 = 16.15, so the result lies 15 % of the way
    // from v[16] to v[17]. When x is whole, lo and hi are the same and nothing is added.
    const double x = double(v.size() - 1) * p / 100.0;
    const auto lo = std::size_t(std::floor(x)), hi = std::size_t(std::ceil(x));
    return v[lo] + (v[hi] - v[lo]) * (x - double(lo));
}

// Thresholds from the winning scores, as the level tool sets them for the shipped levels: one star a
// quarter below the lowest win (a win always earns it), two and three at the 50th and 85th percentile.
std::array<int, 3> suggestedStars(const std::vector<int>& winningScores) {
    // Rounds down to a multiple of 10, but never below 10. The list must not be empty, since the
    // lowest score is read through min_element.
    auto round10 = [](double x) { return std::max(10, int(x / 10.0) * 10); };
    const int s1 = round10(0.75 * *std::min_element(winningScores.begin(), winningScores.end()));
    // Each threshold is kept at least 10 above the one before, so they rise even when the scores
    // are alike: if every win scored 1000, the result is 750/1000/1010.
    const int s2 = std::max(round10(percentile(winningScores, 50)), s1 + 10);
    const int s3 = std::max(round10(percentile(winningScores, 85)), s2 + 10);
    return {s1, s2, s3};
}

// Writes all of `text` to the descriptor, through short writes and interrupts.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // A pipe may take only part of the text in one call, so the loop goes on from what was
        // accepted.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

} // namespace

// Puts the given file's text in place of the asset at fileLevel's path, so the normal loading code
// reads it. Does nothing when the levels come from the folder.
void LevelChecker::useLevelFileText() const {
    if (!levelFile.empty()) hx::TextAssets::setOverride(LevelData::LevelPath(fileLevel), levelFileText_);
}

// Loads the level once to judge the file, plays it with every seed and builds the text and counts
// of its report. It prints nothing itself, so it works the same in this process and in a child.
LevelChecker::LevelReport LevelChecker::checkLevel(int n) const {
    LevelReport report;
    std::string& out = report.text;
    LevelData::ResetStatics();
    useLevelFileText();
    if (!LevelData::LoadDataFromXML(n)) {
        report.broken = 1;
        out += fmt::format("{:>5}  BROKEN: {}\n", n, LevelData::lastError());
        return report;
    }
    // Warnings are the designer's to weigh: the level is still played and does not fail the check.
    const std::vector<std::string> warnings = LevelData::DesignWarnings();
    report.designWarnings = int(warnings.size());
    // Mode, stars and limit are copied before the first seed is played, because the plays share
    // LevelData's statics.
    const std::string mode(Modes::name(LevelData::mode));
    const std::string stars = fmt::format("{}/{}/{}", LevelData::star1, LevelData::star2, LevelData::star3);
    const int limit = int(LevelData::LimitAmount.get());
    std::string results, moves, scores, starsGot, errors;
    std::vector<int> movesLeft, movesUsed, winningScores;
    int wins = 0;
    for (std::uint64_t seed : seeds) {
        AutoPlayer::Result r;
        std::string error;
        const std::string sep = results.empty() ? "" : " ";
        if (!playOnce(
                n, seed, [this] { useLevelFileText(); }, r, &error)) {
            // A seed that could not be played shows as "error" and adds nothing to the moves,
            // score and stars columns. It still counts in seeds.size(), so it lowers the win rate.
            results += sep + "error";
            errors += fmt::format("{:>5}  seed {}: {}\n", n, seed, error);
            continue;
        }
        const bool won = r.result == "win";
        wins += won;
        results += sep + r.result;
        moves += (moves.empty() ? "" : " ") + std::to_string(r.movesLeft);
        movesLeft.push_back(won ? r.movesLeft : 0);
        if (won) {
            // With a limit of 40 and 12 moves left, the win used 28. Only wins are collected here,
            // as the suggestions below are drawn from them.
            movesUsed.push_back(limit - r.movesLeft);
            winningScores.push_back(r.score);
        }
        scores += (scores.empty() ? "" : " ") + std::to_string(r.score);
        starsGot += std::to_string(r.stars);
    }
    out += errors;
    // The median share of the moves a seed leaves over (a lost or unfinished seed leaves none): how
    // much room the level gives, the measure of its difficulty next to the win rate.
    int leftShare = 0;
    if (!movesLeft.empty() && limit > 0) {
        std::sort(movesLeft.begin(), movesLeft.end());
        const std::size_t m = movesLeft.size();
        // An even count takes the mean of the two middle values: 0, 8, 10 and 14 moves left give
        // 9, which of a limit of 40 is 22.5 and is shown as 23 %.
        const double median = m % 2 ? movesLeft[m / 2] : (movesLeft[m / 2 - 1] + movesLeft[m / 2]) / 2.0;
        leftShare = int(std::lround(100.0 * median / limit));
    }
    // Wins per seed in whole percent, compared exactly: 16 of 20 is 80 %.
    const bool below = wins * 100 < winFloor * int(seeds.size());
    report.belowFloor = below;
    // The column widths match those of the heading printed in run; change both together.
    out += fmt::format("{:>5}  {:<9} {:<22} {:>2}/{}  {:>10}  {:>16}  {:>5}  {:<20} {:>4} {:>4}%{}\n", n, mode, results,
                       wins, seeds.size(), moves, scores, starsGot, stars, limit, leftShare,
                       below ? fmt::format("  BELOW the {} % floor", winFloor) : "");
    for (const std::string& w : warnings) out += fmt::format("{:>5}  design warning: {}\n", n, w);
    // This counts the level, not its seeds: three seeds with errors still give 1.
    report.failed = int(!errors.empty());
    if (levelFile.empty()) return report;

    // A designer's own file: what the run suggests for its moves and stars.
    const int need = int(std::ceil(double(winFloor) * double(seeds.size()) / 100.0));
    // The check for an empty list matters with a floor of 0, where need is 0 and the code below
    // would read from a list without wins.
    if (movesUsed.empty() || int(movesUsed.size()) < need) {
        out += fmt::format("{:>5}  suggested LMT: none from this run: {} of {} seeds won with {} moves, {} needed "
                           "for the {} % floor (give it more moves and check again)\n",
                           n, movesUsed.size(), seeds.size(), limit, need, winFloor);
    } else {
        std::sort(movesUsed.begin(), movesUsed.end());
        // Enough for the floor's share of the seeds (every seed and a little room when the floor is 100 %).
        const int enough = need >= int(seeds.size()) ? movesUsed.back() + std::max(2, (movesUsed.back() + 9) / 10)
                                                     : movesUsed[std::size_t(std::max(need, 1) - 1)];
        // The player does not look at the moves it has left, so a seed plays about the same shots with
        // fewer: it still wins when it used no more than it is given.
        out += fmt::format("{:>5}  suggested LMT: {} (about the fewest with which {} of the {} seeds win; the winning "
                           "seeds used {} to {} of its {} moves, {} in the median)\n",
                           n, std::max(enough, kFewestMoves), need, seeds.size(), movesUsed.front(), movesUsed.back(),
                           limit, int(std::lround(percentile(movesUsed, 50))));
    }
    // Star thresholds need just one win, so they can be suggested even when no move limit was.
    if (!winningScores.empty()) {
        const auto s = suggestedStars(winningScores);
        out += fmt::format("{:>5}  suggested STAR1/2/3: {}/{}/{} (from {} winning scores)\n", n, s[0], s[1], s[2],
                           winningScores.size());
    }
    return report;
}

std::vector<LevelChecker::LevelReport> LevelChecker::checkInProcesses(const std::vector<int>& numbers,
                                                                      std::ostream& out) const {
    // Each level in a child process of its own: it plays the level with this process's statics as
    // they stand, writes its report to a pipe and ends; the rows are printed in level order.
    struct Child {
        pid_t pid = -1;
        int fd = -1;
        std::size_t index = 0;
        std::string data;
    };
    std::vector<LevelReport> reports(numbers.size());
    std::vector<bool> done(numbers.size(), false);
    std::vector<Child> running;
    std::size_t next = 0, printed = 0;
    out.flush();
    // Called once a child's pipe has ended or failed. Collects the exit status, so no zombie
    // process remains, and turns the received text into a report.
    auto finish = [&](Child& c) {
        int status = 0;
        while (::waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
        }
        ::close(c.fd);
        LevelReport& r = reports[c.index];
        const auto eol = c.data.find('\n');
        const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // The data starts with a line of four counts: "0 1 2 0" means below the floor, with two
        // design warnings. The rest is the table text. A report counts only if the child also
        // exited with 0, which it does after writing everything.
        if (exited && eol != std::string::npos &&
            std::sscanf(c.data.c_str(), "%d %d %d %d", &r.broken, &r.belowFloor, &r.designWarnings, &r.failed) == 4) {
            r.text = c.data.substr(eol + 1);
        } else {
            // Clears counts that sscanf may have filled in before it stopped, so that a failed
            // child counts only as failed.
            r = {};
            r.failed = 1;
            r.text = fmt::format("{:>5}  the check stopped before its end ({})\n", numbers[c.index],
                                 WIFSIGNALED(status) ? fmt::format("signal {}", WTERMSIG(status))
                                                     : fmt::format("exit code {}", WEXITSTATUS(status)));
        }
        done[c.index] = true;
        // Reports can arrive in any order. If level 2 ends before level 1, its text waits here
        // until level 1 is done, then both are printed.
        while (printed < numbers.size() && done[printed]) {
            out << reports[printed].text;
            out.flush();
            ++printed;
        }
    };
    while (printed < numbers.size()) {
        while (next < numbers.size() && int(running.size()) < jobs) {
            int fds[2];
            // Without a new pipe or process the loop makes do with the children already running
            // and tries again after they have been served.
            if (::pipe(fds) != 0) break;
            // The parent closes its copy of the write end right after the fork. If it stayed open,
            // read would never see the end of the data, and later children would inherit it too.
            // The child leaves through _exit, so buffered output copied by the fork is not written
            // a second time.
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                const LevelReport r = checkLevel(numbers[next]);
                const bool ok = writeAll(
                    fds[1], fmt::format("{} {} {} {}\n", r.broken, r.belowFloor, r.designWarnings, r.failed) + r.text);
                ::_exit(ok ? 0 : 1);
            }
            ::close(fds[1]);
            if (pid < 0) {
                ::close(fds[0]);
                break;
            }
            running.push_back({pid, fds[0], next, {}});
            ++next;
        }
        if (running.empty()) {
            // No process could be started: the rest is checked here, one level after another.
            for (; next < numbers.size(); ++next) {
                reports[next] = checkLevel(numbers[next]);
                done[next] = true;
            }
            while (printed < numbers.size() && done[printed]) out << reports[printed++].text;
            break;
        }
        std::vector<pollfd> polls;
        for (const Child& c : running) polls.push_back({c.fd, POLLIN, 0});
        if (::poll(polls.data(), nfds_t(polls.size()), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Going backwards keeps polls[i] matched to running[i]: an erase only moves entries that
        // were already visited.
        for (std::size_t i = running.size(); i-- > 0;) {
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            // One read per round is enough, since poll reports the pipe again while data remains.
            // Emptying the pipes during the run also keeps a child with a long report from
            // blocking on a full one.
            const ssize_t n = ::read(running[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                running[i].data.append(buffer, std::size_t(n));
            } else if (n == 0 || errno != EINTR) {
                // Zero bytes mean the child has closed its end. Any read error other than an
                // interrupt ends it as well, and finish decides from the data and status what came
                // of it.
                finish(running[i]);
                running.erase(running.begin() + std::ptrdiff_t(i));
            }
        }
    }
    return reports;
}

int LevelChecker::run(std::ostream& out) {
    std::vector<int> numbers;
    // A given file takes the place of the folder, and the range is not looked at.
    if (!levelFile.empty()) {
        std::string why;
        const auto text = hx::TextAssets::readFile(levelFile, hx::TextAssets::kMaxLevelBytes, true, &why);
        if (!text) {
            out << "the level file is not checked: " << why << "\n";
            return 1;
        }
        levelFileText_ = *text;
        numbers.push_back(fileLevel);
        out << levelFile << ", checked as level " << fileLevel << "\n";
    } else {
        for (int n : levelNumbers())
            if (n >= first && (last == 0 || n <= last)) numbers.push_back(n);
        if (numbers.empty()) {
            out << "no level files in " << (hx::TextAssets::root() / "Levels").string() << " for that range\n";
            return 1;
        }
    }
    out << fmt::format("{:>5}  {:<9} {:<22} {:>4}  {:>10}  {:>16}  {:>5}  {:<20} {:>4} {:>5}\n", "level", "mode",
                       "results", "wins", "moves left", "score", "stars", "STAR1/2/3", "LMT", "left%");
    std::vector<LevelReport> reports;
    // A single level gains nothing from a child process, so it is checked here whatever jobs says.
    if (jobs > 1 && numbers.size() > 1) {
        reports = checkInProcesses(numbers, out);
    } else {
        for (int n : numbers) {
            reports.push_back(checkLevel(n));
            out << reports.back().text;
            out.flush();
        }
    }
    int broken = 0, belowFloor = 0, designWarnings = 0, failed = 0;
    for (const LevelReport& r : reports) {
        broken += r.broken;
        belowFloor += r.belowFloor;
        designWarnings += r.designWarnings;
        failed += r.failed;
    }
    // checkLevel may have set the override in this process, so it is taken away again for whoever
    // loads levels next.
    if (!levelFile.empty()) hx::TextAssets::clearOverrides();
    if (broken) out << broken << " broken level file" << (broken == 1 ? "" : "s") << "\n";
    if (designWarnings)
        out << designWarnings << " design warning" << (designWarnings == 1 ? "" : "s") << " (the levels are played)\n";
    if (belowFloor)
        out << belowFloor << " level" << (belowFloor == 1 ? " is" : "s are") << " won by fewer than " << winFloor
            << " % of the " << seeds.size() << " seeds played\n";
    if (failed) out << failed << " level" << (failed == 1 ? "" : "s") << " could not be checked to the end\n";
    // Design warnings are left out on purpose of the exit code: a level that has only those
    // passes.
    return broken || belowFloor || failed ? 1 : 0;
}

} // namespace hexpop
