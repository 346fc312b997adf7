// The language button of the settings: a press changes every text on screen at once, the choice is
// stored and the next start opens in it; `dump` names the language in use.
#include <cstdlib>
#include <optional>

#include "platform/Translate.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "support/ShotFixture.h"

using namespace scenario;

namespace {

// Runs the language tests both in this process, through the tap handler and labels, and in child
// processes started by runHexpop. The environment and the language in use are process-wide, so
// SetUp and TearDown bracket each test to keep one from colouring the next.
class LanguageScenario : public ShotTest {
protected:
    void SetUp() override {
        ShotTest::SetUp();
        // The catalogues come from the build's own folder, so the German and Spanish texts
        // expected below do not depend on an installed copy.
        hx::i18n::setCatalogueFolders({HEXPOP_BUILD_LOCALE_DIR});
        if (const char* l = std::getenv("LANGUAGE")) saved_ = l;
        ::unsetenv("LANGUAGE"); // the child processes too: the stored choice decides
    }
    // LANGUAGE is put back only if it was set before the test; English is selected again for
    // whatever runs next in this process.
    void TearDown() override {
        if (saved_) ::setenv("LANGUAGE", saved_->c_str(), 1);
        hx::i18n::use("en");
        ShotTest::TearDown();
    }
    // Takes a path below Canvas. A missing object is recorded with its path and then thrown, since
    // a reference cannot stand for "not found".
    const hx::UiText& label(std::string_view path) {
        hx::GameObject* o = named("Canvas").findChild(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) throw std::runtime_error("no " + std::string(path));
        return *o->getComponent<hx::UiText>();
    }
    // Empty when LANGUAGE was not set at all, which differs from set to an empty string.
    std::optional<std::string> saved_;
};

TEST_F(LanguageScenario, ThePressChangesTheDisplayAndTheOpenDialogAtOnce) {
    // Stops here if German cannot be selected, as every later expectation counts presses from it:
    // de, then en, then es.
    ASSERT_EQ(hx::i18n::use("de"), "de");
    start(nullptr, 1);
    runner_->setTapHandler(
        [this](std::string_view name, std::string*) { return e().system<hx::UiSystem>().clickByPath(name); });
    run("play\ntap SettingsButton\nseconds 1");
    // Captions are compared by shown(), the button's label by its text, which names the language
    // in that language.
    EXPECT_EQ(label("Hud/MovesBadge/MovesCaption").shown(), "Züge");
    EXPECT_EQ(label("Settings/Image/Title").shown(), "Einstellungen");
    EXPECT_EQ(label("Settings/Image/Language/Label").text, "Deutsch");
    auto d = run("tap Language\nframes 1\ndump").at(0);
    // The next language after German, in the order of their codes: English.
    EXPECT_EQ(d["language"], "en");
    EXPECT_EQ(label("Hud/MovesBadge/MovesCaption").shown(), "Moves");
    EXPECT_EQ(label("Settings/Image/Title").shown(), "Settings");
    EXPECT_EQ(label("Settings/Image/Language/Label").text, "English");
    d = run("tap Language\nframes 1\ndump").at(0);
    EXPECT_EQ(d["language"], "es");
    EXPECT_EQ(label("Hud/MovesBadge/MovesCaption").shown(), "Movimientos");
    EXPECT_EQ(label("Settings/Image/Title").shown(), "Ajustes");
    EXPECT_EQ(hx::Prefs::getString(hx::i18n::kLanguageKey), "es") << "the choice is stored";
}

TEST_F(LanguageScenario, TheChoiceOutlivesARestartAndLanguageStillWins) {
    TempDir dir;
    writeFile(dir / "pick.txt", "tap SettingsButton\nseconds 1\ndump\ntap Language\nframes 1\ndump\n");
    writeFile(dir / "look.txt", "frames 2\ndump\n");
    // One profile folder is shared by all the starts, so it carries the choice from one to the
    // next.
    const std::vector<std::string> common = {"--headless", "--scene", "map", "--profile", (dir / "profile").string()};
    auto args = [&](const char* script) {
        auto a = common;
        a.insert(a.end(), {"--script", (dir / script).string()});
        return a;
    };
    // pick.txt dumps once before the press and once after it, hence two lines.
    const auto first = jsonLines(runHexpop(dir, args("pick.txt")));
    ASSERT_EQ(first.size(), 2u);
    const std::string before = first[0]["language"], after = first[1]["language"];
    EXPECT_NE(before, after) << "the press moved to another language";
    // look.txt presses nothing, so a match with the earlier choice has to come from the profile.
    const auto again = jsonLines(runHexpop(dir, args("look.txt")));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]["language"], after) << "the stored choice is the language of the next start";
    ::setenv("LANGUAGE", "ru", 1);
    const auto russian = jsonLines(runHexpop(dir, args("look.txt")));
    ASSERT_EQ(russian.size(), 1u);
    EXPECT_EQ(russian[0]["language"], "ru") << "LANGUAGE wins over the stored choice";
    ::unsetenv("LANGUAGE");
}

TEST_F(LanguageScenario, ARunRecordedInOneLanguageReplaysInItOnAnyMachine) {
    TempDir dir;
    writeFile(dir / "script.txt", "play\nidle\nshoot 0.5 3\nidle\ndump\n");
    ::setenv("LANGUAGE", "de", 1);
    const auto recorded =
        runHexpop(dir, {"--headless", "--level", "1", "--profile", (dir / "profile").string(), "--script",
                        (dir / "script.txt").string(), "--record", (dir / "run.rec").string()});
    ::unsetenv("LANGUAGE");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    ASSERT_EQ(jsonLines(recorded).at(0)["language"], "de");
    // The replay gets neither LANGUAGE nor the recording's profile, so German has to come from
    // run.rec.
    const auto replayed = runHexpop(dir, {"--replay", (dir / "run.rec").string()});
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
    const auto lines = jsonLines(replayed);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.at(0)["language"], "de");
}

} // namespace
