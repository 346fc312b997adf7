#pragma once
// The level scene with the script runner in-process: inline levels, the game's own commands
// (`play`, `idle`, `dump`), and small readers of the state and the event log.
#include <sstream>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/ObjectNames.h"
#include "core/SoundBase.h"
#include "platform/Script.h"
#include "platform/ScriptRunner.h"
#include "platform/ui/UiSystem.h"
#include "progress/GameSeams.h"
#include "support/ScenarioFixture.h"

namespace scenario {

class ShotTest : public LevelSceneTest {
protected:
    void TearDown() override {
        runner_.reset();
        LevelSceneTest::TearDown();
    }

    // Starts the level and makes the runner for it (no text: the shipped level `number`).
    void start(const std::string& level, int number = 1) { start(&level, number); }
    void start(const std::string* level, int number) {
        startLevel(level, number);
        out_.str("");
        runner_ = std::make_unique<hx::ScriptRunner>(e(), out_);
        hexpop::addGameCommands(*runner_);
    }

    // Runs script lines; returns the JSON lines the script printed. A failing script fails the test.
    std::vector<nlohmann::json> run(const std::string& lines) {
        out_.str("");
        std::string error;
        int code = runner_->run(hx::Script::parse(lines, "inline"), &error);
        EXPECT_EQ(code, 0) << error;
        std::vector<nlohmann::json> dumps;
        std::istringstream in(out_.str());
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) dumps.push_back(nlohmann::json::parse(line));
        return dumps;
    }
    // The error of a script expected to fail.
    std::string runFailing(const std::string& lines) {
        std::string error;
        EXPECT_NE(runner_->run(hx::Script::parse(lines, "inline"), &error), 0);
        return error;
    }
    nlohmann::json dumpNow() { return run("dump").at(0); }

    // `tap` clicks through the interface, as the host's runner does.
    void withTaps() {
        runner_->setTapHandler([this](std::string_view name, std::string* error) {
            if (e().system<hx::UiSystem>().clickByPath(name)) return true;
            *error = "no active button " + std::string(name);
            return false;
        });
    }
    // The level map, with the runner on it.
    void startMap() {
        engine_ = std::make_unique<hx::Engine>();
        hexpop::registerScenes(*engine_);
        ASSERT_TRUE(engine_->loadSceneNow("map"));
        frames(1);
        runner_ = std::make_unique<hx::ScriptRunner>(e(), out_);
        hexpop::addGameCommands(*runner_);
        withTaps();
    }

    void seconds(double s) { runner_->advanceSeconds(s); }
    hx::GameObject* panel(std::string_view name) { return named(ObjectNames::Canvas).findChild(name); }
    bool panelShown(std::string_view name) {
        hx::GameObject* p = panel(name);
        return p && p->activeInHierarchy();
    }
    // The clips played since the scene was loaded, in order.
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& ev : eventsOf("sound")) out.push_back(ev.value("clip", ""));
        return out;
    }
    int countOf(const std::vector<std::string>& list, std::string_view item) {
        int n = 0;
        for (const auto& s : list) n += s == item;
        return n;
    }

    std::ostringstream out_;
    std::unique_ptr<hx::ScriptRunner> runner_;
};

} // namespace scenario
