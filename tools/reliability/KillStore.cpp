// Crash safety of the player's progress, proven by killing the game.
//
//   hexpop_killstore [--kills N] [--max-delay-ms M] [--seed S] [--work DIR]
//   hexpop_killstore --scenario full-disk|read-only|file-in-the-way [--work DIR]
//
// Kill mode: a child process plays levels on a test profile while it earns and spends (lives,
// gems, boosts, settings, stars, the life timer), saving as the game does, and wins level after
// level, each win followed by its whole celebration, so that kills land in celebrations too. The store tells the
// tool through a pipe what every save is about to write and when it has committed. The tool kills
// the child with SIGKILL at a random moment, then opens the store as the game does and checks that
// it opened in place (nothing moved aside), passes SQLite's full integrity check, and holds exactly
// the state of the last committed save or of the save that was under way: nothing saved is lost or
// torn. Every win the child announced is checked as well: the save it began at the moment of the win
// holds all of the win (stars, best score, the gems for new stars, the life back) on top of the state
// before it, so a kill finds the win's keys either all stored or none. Then the next child starts
// from that state.
//
// Scenario mode (needs root for the mounts): the profile on a full small filesystem, on a
// read-only filesystem, or under a path that is a regular file. The game must say so plainly, play
// on in memory, exit 0 and leave what was already saved as it was.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <variant>
#include <vector>

#include "core/BoostType.h"
#include "core/ObjectNames.h"
#include "core/SceneNames.h"
#include "level/LevelData.h"
#include "platform/AppHost.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/ScriptRunner.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "progress/InitScript.h"
#include "progress/PlayerKeys.h"
#include "scenes/Scenes.h"

namespace fs = std::filesystem;
using Value = hx::PreferenceStore::Value;
using State = std::map<std::string, Value, std::less<>>;

namespace {

// ---- the child: plays, earns and spends, tells every save -------------------------------------

int traceFd = -1;

// Turns a state into key, tab, tagged value, tab, and so on. The tag letter keeps the type: a=5
// and b=1.5f become the fields a, i5, b and f3fc00000. The tab after the last value matters,
// because readTrace takes only fields that a tab closes. An empty state gives an empty text.
std::string encode(const State& state) {
    std::string line;
    for (const auto& [key, v] : state) {
        char buf[64];
        if (const int* i = std::get_if<int>(&v)) {
            std::snprintf(buf, sizeof buf, "i%d", *i);
        } else if (const float* f = std::get_if<float>(&v)) {
            // The float travels as its bit pattern: decimals could round it, and checkStore
            // compares values exactly.
            std::uint32_t bits;
            std::memcpy(&bits, f, 4);
            std::snprintf(buf, sizeof buf, "f%08x", bits);
        } else {
            // Texts the game writes (dates) hold no tab or new line.
            line += key + "\ts" + std::get<std::string>(v) + "\t";
            continue;
        }
        line += key + "\t" + buf + "\t";
    }
    return line;
}

// Hands the text straight to the kernel, because bytes in the pipe outlive a SIGKILL while bytes
// buffered in the process would be lost. A partial write goes on from where it stopped and an
// interrupted one is retried. Any other failure ends the child with code 3, for example when the
// parent has gone and nobody reads.
void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(3);
        done += std::size_t(n);
    }
}

// The whole state goes out, not just the changes, so that the parent can compare it with the store
// directly. The Begin line must be in the pipe before the save goes on; otherwise a kill could
// leave a state in the store that the parent never heard of.
void traceSave(hx::PreferenceStore::SavePhase phase, const hx::PreferenceStore& store) {
    using P = hx::PreferenceStore::SavePhase;
    if (phase == P::Begin) writeAll(traceFd, "B\t" + encode(store.values()) + "\n");
    if (phase == P::Committed) writeAll(traceFd, "C\n");
    if (phase == P::Failed) writeAll(traceFd, "F\n");
}

// One random step of a player's life between shots, each saved as the game saves it.
bool churn(int steps, std::mt19937_64& rng) {
    using InitScriptName::InitScript;
    // Without an InitScript instance nothing changes and the result is false, which the churn
    // command does not pass on.
    InitScript* init = InitScript::Instance.get();
    if (!init) return false;
    for (int i = 0; i < steps; ++i) {
        // Ten equally likely draws; 9 has no label of its own and lands in the default branch.
        switch (rng() % 10) {
        case 0:
            init->AddGems(int(rng() % 20) + 1);
            break;
        case 1:
            if (InitScript::Gems >= 3) init->SpendGems(3);
            break;
        case 2:
            init->SpendLife(1);
            break;
        case 3:
            init->AddLife(1);
            break;
        case 4: {
            const BoostType boost = BoostType(rng() % 3);
            // The 5 tested and the 5 handed to BuyBoost must be changed together. The second
            // argument lies between 1 and 9.
            if (InitScript::Gems >= 5) init->BuyBoost(boost, int(rng() % 9) + 1, 5);
            break;
        }
        case 5:
            hx::Prefs::setInt(PlayerKeys::Music, int(rng() % 2));
            hx::Prefs::setInt(PlayerKeys::Sound, int(rng() % 2));
            hx::Prefs::save();
            break;
        case 6: {
            const int level = int(rng() % 15) + 1;
            hx::Prefs::setInt(PlayerKeys::StarsKey(level), int(rng() % 4));
            // Stars (0 to 3) and score (0 to 99999) are drawn apart and need not fit each other,
            // since the tool only checks that what was saved survives.
            hx::Prefs::setInt(PlayerKeys::ScoreKey(level), int(rng() % 100000));
            hx::Prefs::save();
            break;
        }
        case 8: {
            const BoostType boost = BoostType(rng() % 3);
            // Indexed by the boost's number, so the order here must match the values 0, 1 and 2 of
            // BoostType.
            const int owned[] = {init->FiveBallsBoost, init->ColorBallBoost, init->FireBallBoost};
            if (owned[int(boost)] > 0) init->SpendBoost(boost);
            break;
        }
        case 7:
            // Gives 0 to 1799.99 in steps of a hundredth: a draw of 123456 becomes 1234.56.
            InitScript::RestLifeTimer = float(rng() % 180000) / 100.f;
            init->onApplicationPause(true); // stores the life timer and the time of leaving
            break;
        default:
            init->RestoreLifes();
        }
    }
    return true;
}

// Wins the level in play with a result of its own, told to the tool before the win is stored.
void winNow(std::mt19937_64& rng) {
    mainscript* controller = mainscript::Instance;
    GamePlay* state = GamePlay::Instance;
    if (!controller || !state || state->winStarted) return;
    const int stars = int(rng() % 3) + 1;
    const int score = int(rng() % 50000);
    controller->stars = stars;
    mainscript::Score(score);
    LevelData::LimitAmount = float(rng() % 4); // moves left become balls pushed out in the celebration
    writeAll(traceFd, "W\t" + std::to_string(controller->currentLevel) + "\t" + std::to_string(stars) + "\t" +
                          std::to_string(score) + "\n");
    state->GameStatus(GameState::Win);
}

[[noreturn]] void runChild(const fs::path& profile, std::uint64_t seed, int fd) {
    traceFd = fd;
    hx::PreferenceStore::observeSavesForTesting(traceSave);
    std::mt19937_64 rng(seed);
    const int level = int(seed % 15) + 1;
    std::ostringstream script;
    for (int level = 0; level < 40; ++level) {
        script << "play\n";
        for (int i = 0; i < 4; ++i)
            script << "churn 3\nshoot " << (int(rng() % 9) - 4) << " " << (int(rng() % 4) + 2) << "\nframes 20\n";
        script << "win\ncelebrate\nnext\n";
    }
    hx::AppConfig cfg;
    cfg.headless = true;
    cfg.seed = seed;
    cfg.profileDir = profile;
    cfg.startScene = std::string(SceneNames::Game);
    cfg.scriptText = script.str();
    std::fclose(stdout); // dumps are not wanted; the trace goes through the pipe
    const int code = hx::AppHost::run(
        cfg,
        [level](hx::Engine& engine) {
            hx::Prefs::setInt(PlayerKeys::OpenLevel, level);
            hx::Prefs::save();
            hexpop::registerScenes(engine);
        },
        [&rng](hx::ScriptRunner& runner) {
            hexpop::addGameCommands(runner);
            runner.registerCommand(
                "churn", 1, 1,
                [&rng](const hx::ScriptCommand& c, std::string*) {
                    churn(std::atoi(c.args[0].c_str()), rng);
                    return true;
                },
                "churn N");
            runner.registerCommand(
                "win", 0, 0,
                [&rng](const hx::ScriptCommand&, std::string*) {
                    winNow(rng);
                    return true;
                },
                "win");
            // The whole celebration, until the level-complete dialog shows.
            runner.registerCommand(
                "celebrate", 0, 0,
                [&runner](const hx::ScriptCommand&, std::string*) {
                    auto dialogShown = [&runner] {
                        hx::GameObject* canvas = runner.engine().find(ObjectNames::Canvas);
                        hx::GameObject* dialog = canvas ? canvas->findChild(ObjectNames::MenuComplete) : nullptr;
                        return dialog && dialog->activeSelf();
                    };
                    if (runner.advanceUntil(dialogShown, 60)) writeAll(traceFd, "E\n");
                    return true;
                },
                "celebrate");
            // The next level, chosen as the map chooses one.
            runner.registerCommand(
                "next", 0, 0,
                [&runner, &rng](const hx::ScriptCommand&, std::string*) {
                    hx::Prefs::setInt(PlayerKeys::OpenLevel, int(rng() % 15) + 1);
                    hx::Prefs::save();
                    runner.engine().loadScene(SceneNames::Game);
                    runner.advanceFrames(2);
                    return true;
                },
                "next");
        });
    _exit(code == 0 ? 0 : 10 + code);
}

// ---- the parent: kills and checks -----------------------------------------------------------

struct Win {
    std::string level;
    int stars = 0, score = 0;
    std::size_t save = 0;    // index of the save that began at the win
    bool celebrated = false; // its celebration ran to the level-complete dialog
};

struct Trace {
    std::vector<std::optional<State>> begun; // per save: the state it was writing
    int committed = -1;                      // index of the last committed save
    int open = -1;                           // index of a save that began and neither committed nor failed
    int failed = 0;
    std::vector<Win> wins;
};

// Reverses encode for one value: the first letter chooses the type, so i5 gives the int 5 and a
// lone s gives an empty text. An empty field or an unknown letter gives no value, and readTrace
// then leaves that key out.
std::optional<Value> decodeValue(const std::string& text) {
    if (text.empty()) return std::nullopt;
    if (text[0] == 'i') return Value(std::atoi(text.c_str() + 1));
    if (text[0] == 'f') {
        const std::uint32_t bits = std::uint32_t(std::strtoul(text.c_str() + 1, nullptr, 16));
        float f;
        std::memcpy(&f, &bits, 4);
        return Value(f);
    }
    if (text[0] == 's') return Value(text.substr(1));
    return std::nullopt;
}

// Reads the trace a child left. Its last line may be cut off by the kill: such a line is dropped.
Trace readTrace(int fd) {
    std::string all;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        all.append(buf, std::size_t(n));
    }
    Trace t;
    std::size_t pos = 0;
    for (std::size_t end; (end = all.find('\n', pos)) != std::string::npos; pos = end + 1) {
        const std::string line = all.substr(pos, end - pos);
        if (line == "E" && !t.wins.empty()) {
            t.wins.back().celebrated = true;
        } else if (line.rfind("W\t", 0) == 0) {
            Win w;
            std::istringstream in(line.substr(2));
            std::getline(in, w.level, '\t');
            in >> w.stars >> w.score;
            w.save = t.begun.size();
            t.wins.push_back(w);
        } else if (line == "C") {
            t.committed = t.open;
            t.open = -1;
        } else if (line == "F") {
            ++t.failed;
            t.open = -1;
        } else if (line.rfind("B\t", 0) == 0) {
            State s;
            std::vector<std::string> parts;
            std::size_t p = 2;
            for (std::size_t tab; (tab = line.find('\t', p)) != std::string::npos; p = tab + 1)
                parts.push_back(line.substr(p, tab - p));
            for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
                if (auto v = decodeValue(parts[i + 1])) s[parts[i]] = *v;
            t.begun.push_back(std::move(s));
            t.open = int(t.begun.size()) - 1;
        }
    }
    return t;
}

// Serves failure messages only. Floats print with six decimals, so two states that differ can look
// the same here.
std::string show(const State& s) {
    std::string out;
    for (const auto& [k, v] : s) {
        out += k + "=";
        if (const int* i = std::get_if<int>(&v))
            out += std::to_string(*i);
        else if (const float* f = std::get_if<float>(&v))
            out += std::to_string(*f);
        else
            out += "\"" + std::get<std::string>(v) + "\"";
        out += " ";
    }
    return out;
}

// Uses a separate read-only connection. SQLite answers a sound database with the single row ok;
// otherwise the first row tells of the damage and is passed out in answer.
bool fullIntegrityCheck(const fs::path& file, std::string& answer) {
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            answer = text ? text : "";
            ok = answer == "ok";
        } else {
            // Taken before finalize and close, which can replace or free the message.
            answer = sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
    } else {
        answer = "cannot open";
    }
    // Needed after a failed open too, since SQLite usually hands out a handle even then; closing
    // null does nothing.
    sqlite3_close(db);
    return ok;
}

// Opens the store as the game does and compares it with the states it may hold.
bool checkStore(const fs::path& file, const std::vector<const State*>& allowed, State& now, std::string& why,
                long long& valuesChecked) {
    if (!fs::exists(file)) {
        // Killed before the store was ever created: only a profile without saves may lack it.
        for (const State* s : allowed)
            if (s->empty()) {
                now.clear();
                return true;
            }
        why = "the store file is gone";
        return false;
    }
    std::string error;
    // This open comes before the integrity check because it is the step under test: it has to cope
    // with whatever the kill left on disk. A read-only connection could not roll back a leftover
    // journal itself.
    auto store = hx::PreferenceStore::open(file, &error);
    if (!store) {
        why = "the store does not open: " + error;
        return false;
    }
    if (store->movedAside()) {
        why = "the store was moved aside as damaged";
        return false;
    }
    // Copied out before the store is closed on the next line. From here on now is filled, even if
    // a later check fails.
    now = State(store->values().begin(), store->values().end());
    store.reset();
    std::string answer;
    if (!fullIntegrityCheck(file, answer)) {
        why = "the integrity check says: " + answer;
        return false;
    }
    valuesChecked += static_cast<long long>(now.size());
    // Whole maps are compared, so a missing key, an extra key or a value of another type is a
    // difference. A mixture of the old and the new state equals neither, which is how a torn save
    // is found.
    for (const State* s : allowed)
        if (*s == now) return true;
    why = "the store holds a state no save wrote:\n  now:     " + show(now);
    for (const State* s : allowed) why += "\n  allowed: " + show(*s);
    return false;
}

int intOf(const State& s, const std::string& key) {
    const auto it = s.find(key);
    const int* v = it == s.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : 0;
}

// Whether `after` holds the whole win on top of `before`: the stars and best score raised to the
// win's, a gem for each new star and the life back.
bool holdsTheWin(const Win& w, const State& before, const State& after, std::string& missing) {
    const int level = std::atoi(w.level.c_str());
    const std::string stars = PlayerKeys::StarsKey(level), score = PlayerKeys::ScoreKey(level);
    const std::string gems(PlayerKeys::Gems), lifes(PlayerKeys::Lifes);
    const int starsBefore = std::clamp(intOf(before, stars), 0, 3);
    missing.clear();
    if (intOf(after, stars) != std::max(starsBefore, w.stars)) missing += " " + stars;
    if (intOf(after, score) != std::max(intOf(before, score), w.score)) missing += " " + score;
    if (intOf(after, gems) != intOf(before, gems) + std::max(0, w.stars - starsBefore)) missing += " " + gems;
    if (intOf(after, lifes) != std::min(intOf(before, lifes) + 1, 5)) missing += " " + lifes;
    return missing.empty();
}

// Every win whose save began: one of the first saves from there holds the whole win (the win's
// keys travel in one transaction). A win killed before its save began stored nothing of it, which
// the store check proves, since the store then holds a state from before the win.
bool checkWins(const Trace& t, const State& start, std::string& why, long long& winsChecked) {
    for (const Win& w : t.wins) {
        if (w.save >= t.begun.size()) continue;
        std::string missing;
        bool found = false;
        for (std::size_t k = w.save; k < std::min(t.begun.size(), w.save + 3) && !found; ++k)
            found = holdsTheWin(w, k == 0 ? start : *t.begun[k - 1], *t.begun[k], missing);
        if (!found) {
            why = "the win of level " + w.level + " was not saved whole: missing" + missing;
            return false;
        }
        ++winsChecked;
    }
    return true;
}

// An empty work means a fresh temporary folder, and an empty scenario means kill mode.
struct Options {
    int kills = 1000;
    int maxDelayMs = 1500;
    std::uint64_t seed = 1;
    fs::path work;
    std::string scenario;
};

// A folder given with --work is used as it is and kept afterwards. Otherwise mkdtemp makes a
// unique one, writing over the X characters in place, which is why pattern is a string of its own.
fs::path makeWorkDir(const Options& o) {
    if (!o.work.empty()) {
        fs::create_directories(o.work);
        return o.work;
    }
    std::string pattern = (fs::temp_directory_path() / "hexpop-killstore-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    return pattern;
}

struct Child {
    pid_t pid = -1;
    int fd = -1;
};

// Gives back the child's pid and the read end of its pipe. The caller must drain and close the
// descriptor and wait for the pid. With quiet set, the child's standard error goes to /dev/null.
Child startChild(const fs::path& profile, std::uint64_t seed, bool quiet) {
    int fds[2];
    if (::pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    // Text still buffered at the fork would exist in both processes and come out twice once the
    // child closes its stdout.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(2);
    }
    if (pid == 0) {
        ::close(fds[0]);
        if (quiet) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
        }
        // Does not return, so the child cannot run on into the parent's code below.
        runChild(profile, seed, fds[1]);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

int killMode(const Options& o) {
    const fs::path work = makeWorkDir(o);
    const fs::path profile = work / "profile";
    const fs::path file = profile / hx::PreferenceStore::kFileName;
    fs::remove_all(profile);
    std::mt19937_64 rng(o.seed);
    std::printf("killstore: %d kills at random moments up to %d ms into a run, seed %llu, profile %s\n", o.kills,
                o.maxDelayMs, static_cast<unsigned long long>(o.seed), profile.c_str());
    State known; // what the store held at the last check
    long long valuesChecked = 0, saves = 0, midSave = 0, cleanExits = 0;
    long long winsChecked = 0, inCelebration = 0, inWinSave = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int kill = 0; kill < o.kills;) {
        Child child = startChild(profile, rng(), true);
        // Reading the trace while the child runs keeps the pipe from filling up.
        Trace trace;
        std::thread reader([&] { trace = readTrace(child.fd); });
        const int delay = int(rng() % std::uint64_t(o.maxDelayMs + 1));
        bool exited = false;
        int status = 0;
        for (int waited = 0; waited < delay; ++waited) {
            if (::waitpid(child.pid, &status, WNOHANG) == child.pid) {
                exited = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!exited) {
            ::kill(child.pid, SIGKILL);
            ::waitpid(child.pid, &status, 0);
            ++kill;
        } else {
            ++cleanExits;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::fprintf(stderr, "killstore: a run ended on its own with status %d\n", status);
                return 1;
            }
        }
        reader.join();
        ::close(child.fd);
        saves += static_cast<long long>(trace.begun.size());
        std::vector<const State*> allowed;
        const State* committed = trace.committed >= 0 ? &*trace.begun[std::size_t(trace.committed)] : &known;
        allowed.push_back(committed);
        if (trace.open >= 0) {
            allowed.push_back(&*trace.begun[std::size_t(trace.open)]);
            ++midSave;
        }
        State now;
        std::string why;
        if (!checkWins(trace, known, why, winsChecked)) {
            std::fprintf(stderr, "killstore: run before kill %d: %s\n", kill, why.c_str());
            return 1;
        }
        if (!exited && !trace.wins.empty() && trace.wins.back().save < trace.begun.size() &&
            !trace.wins.back().celebrated) {
            ++inCelebration;
            if (trace.open == int(trace.wins.back().save)) ++inWinSave;
        }
        if (!checkStore(file, allowed, now, why, valuesChecked)) {
            std::fprintf(stderr, "killstore: after kill %d (%s after %d ms): %s\n", kill,
                         exited ? "a clean exit" : "SIGKILL", delay, why.c_str());
            std::fprintf(stderr, "killstore: the store is kept in %s\n", profile.c_str());
            return 1;
        }
        known = now;
        if (kill % 100 == 0 && !exited)
            std::printf("killstore: %d kills (%lld in celebrations), %lld saves traced, %lld values checked\n", kill,
                        inCelebration, saves, valuesChecked);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("killstore: passed: %d SIGKILLs (%lld of them during a save, %lld during a win's celebration, %lld "
                "of those during the win's own save), %lld runs that ended on their own, %lld saves traced, %lld "
                "values checked, %lld wins each saved whole, every restart opened the store in place and passed "
                "the integrity check; %.0f s\n",
                o.kills, midSave, inCelebration, inWinSave, cleanExits, saves, valuesChecked, winsChecked, seconds);
    if (o.work.empty()) fs::remove_all(work);
    return 0;
}

// ---- scenarios --------------------------------------------------------------------------------

struct RunOutcome {
    int status = -1;
    std::string err;
    Trace trace;
};

// Runs one child to its end (no kill), its standard error captured.
RunOutcome runToEnd(const fs::path& profile, std::uint64_t seed, const fs::path& errFile) {
    int fds[2];
    if (::pipe(fds) != 0) std::exit(2);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(err, 2);
        runChild(profile, seed, fds[1]);
    }
    ::close(fds[1]);
    RunOutcome out;
    // The trace is read to its end before waitpid, because a child blocked on a full pipe would
    // never exit.
    out.trace = readTrace(fds[0]);
    ::close(fds[0]);
    ::waitpid(pid, &out.status, 0);
    std::ifstream in(errFile);
    out.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return out;
}

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns its first argument so that callers can write ok &= expect(...). That form has no short
// circuit, so later checks still run and print after one has failed.
bool expect(bool ok, const std::string& what) {
    std::printf("  %s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    return ok;
}

// A separate tmpfs can be filled or made read-only without touching the machine's own disks. After
// success the caller has to unmount it.
bool mountTmpfs(const fs::path& at, const char* options) {
    fs::create_directories(at);
    if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options) != 0) {
        std::fprintf(stderr, "killstore: cannot mount a small filesystem at %s (%s); this scenario needs root\n",
                     at.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

// A profile with progress in it, made by one full run on a roomy place.
bool seedProfile(const fs::path& profile, const fs::path& errFile) {
    // A clean exit is not enough: without a committed save the later checks would have no earlier
    // progress to look for.
    const RunOutcome first = runToEnd(profile, 7, errFile);
    return WIFEXITED(first.status) && WEXITSTATUS(first.status) == 0 && first.trace.committed >= 0;
}

int scenarioMode(const Options& o) {
    const fs::path work = makeWorkDir(o);
    const fs::path errFile = work / "stderr.txt";
    bool ok = true;
    std::printf("killstore: scenario %s\n", o.scenario.c_str());
    if (o.scenario == "file-in-the-way") {
        const fs::path blocker = work / "blocker";
        std::ofstream(blocker) << "a file where the profile folder should be";
        // No folder can be made below a regular file, not even by root, so this scenario needs
        // neither a mount nor changed permissions.
        const RunOutcome r = runToEnd(blocker / "profile", 3, errFile);
        ok &= expect(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0, "the game plays to the end and exits 0");
        ok &= expect(r.err.find((blocker / "profile").string()) != std::string::npos, "the message names the folder");
        ok &= expect(r.err.find("without saving") != std::string::npos, "the message says nothing is saved");
        ok &= expect(r.trace.begun.empty(), "no save reaches a store");
        ok &= expect(readBytes(blocker) == "a file where the profile folder should be", "the file is left alone");
    } else if (o.scenario == "read-only" || o.scenario == "full-disk") {
        const fs::path mnt = work / "mnt";
        if (!mountTmpfs(mnt, "size=1m")) return 2;
        const fs::path profile = mnt / "profile";
        const fs::path file = profile / hx::PreferenceStore::kFileName;
        if (!seedProfile(profile, errFile)) {
            std::fprintf(stderr, "killstore: the first run could not make a profile: %s\n", readBytes(errFile).c_str());
            ::umount(mnt.c_str());
            return 1;
        }
        State before;
        {
            // Read while the filesystem is still writable and has room. The store is opened before
            // bytesBefore is taken, so anything that opening changes in the file is already part
            // of the snapshot.
            auto store = hx::PreferenceStore::open(file, nullptr);
            if (store) before = State(store->values().begin(), store->values().end());
        }
        const std::string bytesBefore = readBytes(file);
        if (o.scenario == "read-only") {
            ::mount(nullptr, mnt.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
        } else {
            // Fill every free byte: first in large pieces, then byte by byte.
            std::FILE* filler = std::fopen((mnt / "filler").c_str(), "wb");
            std::vector<char> block(4096, 'x');
            // Flushing after every block makes the lack of space show at once instead of staying
            // hidden in the stdio buffer.
            while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
                   std::fflush(filler) == 0) {
            }
            if (filler) std::fclose(filler);
            const int fd = ::open((mnt / "filler2").c_str(), O_WRONLY | O_CREAT, 0644);
            while (fd >= 0 && ::write(fd, "x", 1) == 1) {
            }
            if (fd >= 0) ::close(fd);
        }
        const RunOutcome r = runToEnd(profile, 11, errFile);
        ok &= expect(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0, "the game plays to the end and exits 0");
        if (o.scenario == "read-only") {
            ok &= expect(r.err.find("cannot be written") != std::string::npos &&
                             r.err.find("without saving") != std::string::npos,
                         "the message says the store cannot be written and play goes on without saving");
            ok &= expect(r.trace.begun.empty(), "no save is tried on the read-only store");
            ::mount(nullptr, mnt.c_str(), nullptr, MS_REMOUNT, nullptr);
        } else {
            ok &= expect(r.trace.failed > 0, "saves fail on the full disk (" + std::to_string(r.trace.failed) +
                                                 " failed, " + std::to_string(r.trace.begun.size()) + " tried)");
            ok &= expect(r.err.find("could not be saved") != std::string::npos,
                         "the game says the progress could not be saved");
            // The space is given back before checkStore opens the store, since opening may need to
            // write. The remount above does the same for the read-only case.
            fs::remove(mnt / "filler");
            fs::remove(mnt / "filler2");
        }
        // Equal bytes are asked only of the read-only run. On the full disk a save may still find
        // room and commit, so there the states below decide.
        ok &= expect(readBytes(file) == bytesBefore || o.scenario == "full-disk", "the store file is unchanged");
        std::vector<const State*> allowed{&before};
        for (const auto& s : r.trace.begun) allowed.push_back(&*s); // a save that found room may commit
        State now;
        std::string why;
        long long checked = 0;
        const bool intact = checkStore(file, allowed, now, why, checked);
        ok &= expect(intact, "the store opens in place, passes the integrity check and holds a saved state" +
                                 (intact ? std::string() : ": " + why));
        // Matching an allowed state is not enough by itself, since an empty store would match an
        // empty state; a key from the first run must be present.
        ok &= expect(now.count(std::string(PlayerKeys::Gems)) > 0, "the progress made before is there");
        // Comes before the work folder is removed, as a mount point cannot be deleted. If the
        // plain unmount fails, for example because the mount is busy, it is detached lazily.
        if (::umount(mnt.c_str()) != 0) ::umount2(mnt.c_str(), MNT_DETACH);
    } else {
        std::fprintf(stderr, "killstore: unknown scenario '%s'\n", o.scenario.c_str());
        return 2;
    }
    // With an error code a failed removal does not throw, so it cannot hide the scenario's result.
    std::error_code ec;
    if (o.work.empty()) fs::remove_all(work, ec);
    std::printf("killstore: scenario %s %s\n", o.scenario.c_str(), ok ? "passed" : "FAILED");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the option and moves i past it, so the loop does not read the
        // value as an option. A missing value ends the tool with code 2.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "killstore: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--kills")
            o.kills = std::atoi(next().c_str());
        else if (a == "--max-delay-ms")
            o.maxDelayMs = std::max(1, std::atoi(next().c_str()));
        else if (a == "--seed")
            o.seed = std::strtoull(next().c_str(), nullptr, 10);
        else if (a == "--work")
            o.work = next();
        else if (a == "--scenario")
            o.scenario = next();
        else {
            std::fprintf(stderr,
                         "usage: hexpop_killstore [--kills N] [--max-delay-ms M] [--seed S] [--work DIR]\n"
                         "       hexpop_killstore --scenario full-disk|read-only|file-in-the-way [--work DIR]\n");
            return 2;
        }
    }
    // The children inherit this through fork. Writing to a pipe that nobody reads then returns an
    // error, which writeAll answers with _exit(3), instead of raising a signal.
    std::signal(SIGPIPE, SIG_IGN);
    return o.scenario.empty() ? killMode(o) : scenarioMode(o);
}
