#pragma once
// Shared pieces of the level-scene tests: inline level files, the level scene built in-process, and
// runs of the real hexpop binary in a throw-away folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "balls/ball.h"
#include "board/Grid.h"
#include "board/creatorBall.h"
#include "core/GameState.h"
#include "core/Layers.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/TextAssets.h"
#include "play/GamePlay.h"
#include "play/LevelState.h"
#include "play/mainscript.h"
#include "progress/InitScript.h"
#include "scenes/Scenes.h"

namespace scenario {

using Properties = std::vector<std::pair<std::string, std::string>>;
using Rows = std::vector<std::vector<int>>;

// A level file in the tile-map layout the game plays: the properties, then `tileCount` tiles, row 0
// first. `rows` gives the first rows (up to 11 values each); every other cell is 0.
inline std::string tileMapLevel(const Properties& props, const Rows& rows, int tileCount = LevelData::cellCount) {
    std::vector<int> cells(std::size_t(tileCount > 0 ? tileCount : 0), 0);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size() && c < std::size_t(LevelData::columns); ++c) {
            std::size_t i = c + std::size_t(LevelData::columns) * r;
            if (i < cells.size()) cells[i] = rows[r][c];
        }
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<map version=\"1.0\" orientation=\"orthogonal\" width=\"11\" height=\"70\" "
                      "tilewidth=\"64\" tileheight=\"64\">\n <properties>\n";
    for (const auto& [name, value] : props)
        out += "  <property name=\"" + name + "\" type=\"int\" value=\"" + value + "\"/>\n";
    out += " </properties>\n <layer name=\"Field\" width=\"11\" height=\"70\">\n  <data>\n";
    for (int v : cells) out += "   <tile gid=\"" + std::to_string(v) + "\"/>\n";
    out += "  </data>\n </layer>\n</map>\n";
    return out;
}

// The text with its first `from` replaced by `to` (the test fails when `from` is missing).
inline std::string replacedOnce(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "the fixture has no " << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The level scene "game" built in-process from an inline level file.
class LevelSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        LevelState::ResetProcess();
        hx::Prefs::useMemoryStore();
        hx::Random::shared().seed(4242);
    }
    void TearDown() override {
        engine_.reset();
        LevelState::ResetProcess();
    }

    // Loads the scene with `text` as the file of level `level` (no text: the level's file is not
    // overridden). Start-up runs in the first frame, which `startFrames` frames include.
    void startLevel(const std::string* text, int level = 1, int startFrames = 1) {
        if (text) hx::TextAssets::setOverride(LevelData::LevelPath(level), *text);
        hx::Prefs::setInt("OpenLevel", level);
        engine_ = std::make_unique<hx::Engine>();
        hexpop::registerScenes(*engine_);
        ASSERT_TRUE(engine_->loadSceneNow("game"));
        frames(startFrames);
    }
    void startLevel(const std::string& text, int startFrames = 1) { startLevel(&text, 1, startFrames); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->frame(1.f / 60);
    }
    hx::Engine& e() { return *engine_; }
    GameState state() const { return GamePlay::Status(); }
    mainscript& controller() {
        EXPECT_NE(mainscript::Instance, nullptr);
        return *mainscript::Instance;
    }

    // A level hanging from the top (mode 2: no pre-won top cells) whose field has settled; no
    // launcher ball is made before play.
    void startField(const Rows& rows, const std::string& mode = "2") {
        startLevel(tileMapLevel({{"GM", mode}, {"LMT", "30"}}, rows));
        for (int i = 0; i < 900 && state() != GameState::PreTutorial; ++i) frames(1);
        ASSERT_EQ(state(), GameState::PreTutorial);
    }
    // The same, then every placed ball rebuilds its neighbour list, as the sweep does before it searches.
    void startLinkedField(const Rows& rows, const std::string& mode = "2") {
        startField(rows, mode);
        if (!HasFatalFailure()) relink();
    }
    void relink() {
        for (auto* o : engine_->findAllOnLayer(Layers::Ball))
            if (auto* b = o->getComponent<ball>()) b->connectNearBalls();
    }
    // The cell of (row, column), which must exist.
    hx::GameObject& cell(int row, int column) {
        hx::GameObject* c = builder().GetSquare(row, column);
        EXPECT_NE(c, nullptr) << "row " << row << " column " << column;
        if (!c) throw std::runtime_error("missing cell");
        return *c;
    }
    // The ball held by a cell (null when it is free), and the same for a cell that must hold one.
    hx::GameObject* heldAt(int row, int column) {
        return builder().GetSquare(row, column)->getComponent<Grid>()->Busy();
    }
    hx::GameObject& at(int row, int column) {
        hx::GameObject* held = heldAt(row, column);
        if (!held) throw std::runtime_error("no ball in that cell");
        return *held;
    }
    creatorBall& builder() {
        EXPECT_NE(creatorBall::Instance, nullptr);
        return *creatorBall::Instance;
    }
    hx::GameObject& named(std::string_view name) {
        hx::GameObject* o = engine_->find(name);
        EXPECT_NE(o, nullptr) << "no object " << name;
        if (!o) throw std::runtime_error("missing object " + std::string(name));
        return *o;
    }
    // The balls under "-Ball" that are still in the scene.
    std::vector<hx::GameObject*> fieldBalls() {
        std::vector<hx::GameObject*> out;
        if (auto* balls = engine_->find("-Ball"))
            for (auto* b : balls->children())
                if (!b->destroyPending()) out.push_back(b);
        return out;
    }
    // Every event of that type logged since the scene was loaded (the log is not cleared).
    std::vector<nlohmann::json> eventsOf(std::string_view type) {
        std::vector<nlohmann::json> out;
        for (const auto& ev : engine_->events().peek())
            if (ev.value("type", "") == type) out.push_back(ev);
        return out;
    }

    std::unique_ptr<hx::Engine> engine_;
};

// A folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hexpop-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (char ch : s) {
        if (ch == '\'')
            out += "'\\''";
        else
            out += ch;
    }
    return out + "'";
}

struct RunResult {
    int exitCode = -1; // the process exit code, or -1 when it did not exit normally (a crash)
    std::string out;   // standard output
    std::string err;   // standard error
    std::vector<std::string> outLines() const {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(line);
        return lines;
    }
};

// Runs the hexpop binary with these arguments, in `dir` (which also takes its standard error).
inline RunResult runHexpop(const TempDir& dir, const std::vector<std::string>& args) {
    const auto errFile = dir / "stderr.txt";
    std::string cmd = shellQuoted(HEXPOP_BINARY);
    for (const auto& a : args) {
        cmd += ' ';
        cmd += shellQuoted(a);
    }
    cmd += " 2>" + shellQuoted(errFile.string()) + " </dev/null";
    RunResult r;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) r.out.append(buf, n);
    int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = readFile(errFile);
    return r;
}

// A headless run of a level file and a script in `dir`, with its own profile folder.
inline RunResult runLevel(const TempDir& dir, const std::string& levelText, const std::string& script,
                          std::vector<std::string> extra = {}) {
    writeFile(dir / "level.tmx", levelText);
    writeFile(dir / "script.txt", script);
    std::vector<std::string> args = {"--headless",
                                     "--profile",
                                     (dir / "profile").string(),
                                     "--level-file",
                                     (dir / "level.tmx").string(),
                                     "--script",
                                     (dir / "script.txt").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return runHexpop(dir, args);
}

// The JSON lines a run printed; a line that is not JSON fails the test.
inline std::vector<nlohmann::json> jsonLines(const RunResult& r) {
    std::vector<nlohmann::json> out;
    for (const auto& line : r.outLines()) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "not a JSON line: " << line;
        if (!j.is_discarded()) out.push_back(std::move(j));
    }
    return out;
}

} // namespace scenario
