// Playing with the keyboard alone, through the real level scene: the turn keys aim (faster the longer
// they are held), space shoots where the aim points, tab swaps the launcher balls, 1 reaches the first
// boost; the arrows and Enter take the player through the level's first dialog.
#include "support/ShotFixture.h"

#include "core/FieldPlaces.h"
#include "platform/ui/KeyFocus.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "play/KeyboardAim.h"
#include "play/mainscript.h"

using namespace scenario;

TEST(KeyboardAimTurn, SpeedsUpWhileHeldAndStopsAtTheSide) {
    struct Case {
        const char* what;
        float angle;
        int direction;
        float heldFor;
        int fine;
        float dt;
        float expected;
    };
    const Case cases[] = {
        {"a tap turns slowly", 0, 1, 0, 0, 0.1f, 2.5f},
        {"half a second in it is faster", 0, 1, 0.5f, 0, 0.1f, 9.5f},
        {"and never above the fastest", 0, -1, 5, 0, 0.1f, -11},
        {"a fine step up", 10, 0, 0, 1, 0.1f, 10.5f},
        {"a fine step down", 10, 0, 0, -1, 0.1f, 9.5f},
        {"stops at the right side", 79, 1, 5, 0, 0.1f, 80},
        {"stops at the left side", -79.8f, 0, 0, -1, 0.1f, -80},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(KeyboardAim::turn(c.angle, c.direction, c.heldFor, c.fine, c.dt), c.expected, 1e-4) << c.what;
}

namespace {

class KeyboardScenario : public ShotTest {
protected:
    void SetUp() override {
        ShotTest::SetUp();
        start(nullptr, 1);
        runner_->setTapHandler([this](std::string_view name, std::string* error) {
            if (e().system<hx::UiSystem>().clickByPath(name)) return true;
            *error = "no active button " + std::string(name);
            return false;
        });
        run("play");
        ASSERT_EQ(state(), GameState::Playing);
    }
    // Where the shot came to rest, left (-) or right (+) of the launcher.
    float shotSide(const std::string& keys) {
        const float before = dumpNow().at("moves").get<float>();
        run(keys + "\nkey SPACE\nseconds 3");
        EXPECT_EQ(dumpNow().at("moves").get<float>(), before - 1) << "one shot was made by: " << keys;
        const hx::GameObject* aim = e().find("DrawLine");
        return mainscript::lastBall.x - (aim ? aim->position().x : 0.f);
    }
};

} // namespace

TEST_F(KeyboardScenario, SpaceShootsStraightUpWithoutAiming) {
    EXPECT_NEAR(shotSide("seconds 0.5"), 0, 0.6f); // the launcher ball has arrived
}

TEST_F(KeyboardScenario, RightTurnsTheShotRight) {
    EXPECT_GT(shotSide("hold RIGHT 0.5"), 1.f);
}

TEST_F(KeyboardScenario, LeftTurnsTheShotLeftAndUpFineTunesBack) {
    const float leftOnly = [&] {
        auto* aim = e().find("DrawLine")->getComponent<KeyboardAim>();
        run("hold LEFT 0.5");
        const float a = aim->angle;
        run("key UP\nkey UP\nkey UP\nkey UP");
        EXPECT_NEAR(aim->angle, a + 4 * KeyboardAim::kFineStep, 1e-4);
        return a;
    }();
    EXPECT_LT(leftOnly, -5.f);
    EXPECT_LT(shotSide("frames 1"), -1.f);
}

TEST_F(KeyboardScenario, TabSwapsTheLauncherBallsAndOneReachesTheFirstBoost) {
    seconds(0.5);
    const auto before = dumpNow().at("launcher");
    run("key TAB\nseconds 1");
    const auto after = dumpNow().at("launcher");
    EXPECT_EQ(after.at("catapult"), before.at("second"));
    EXPECT_EQ(after.at("second"), before.at("catapult"));
    run("key 1\nframes 2"); // no five-balls boost owned: its button offers the shop
    EXPECT_EQ(dumpNow().at("dialogs"), nlohmann::json::array({"BoostShop"}));
}

// The level's buttons the arrows cannot reach while they aim have keys of their own (P the settings, I
// the help page, H the hint); the back key closes what they open, and play goes on.
TEST_F(KeyboardScenario, PIAndHReachTheSettingsTheHelpAndTheHint) {
    seconds(0.5);
    const struct {
        const char* key;
        const char* opens; // a dialog, or null for the hint on the aim line
    } cases[] = {{"P", "Settings"}, {"I", nullptr}, {"H", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto before = dumpNow();
        run(std::string("key ") + c.key + "\nframes 20");
        const auto after = dumpNow();
        if (c.opens) {
            EXPECT_EQ(after.at("dialogs"), nlohmann::json::array({c.opens}));
        } else if (std::string(c.key) == "I") {
            EXPECT_NE(after.at("dialogs"), before.at("dialogs")) << "the help page opens";
        } else {
            EXPECT_TRUE(after.contains("hint") && !after.at("hint").is_null()) << "the hint is drawn";
            continue; // nothing to close: a back press now would leave the game
        }
        run("key ESCAPE\nframes 20");
        EXPECT_EQ(dumpNow().at("dialogs"), nlohmann::json::array()) << "back closes it";
        seconds(2.5);
        EXPECT_EQ(state(), GameState::Playing);
    }
}

namespace {

class KeyboardDialogs : public ShotTest {};

} // namespace

// The dialogs before the level (the level panel, then the first level's tutorial), by keys alone: an
// arrow shows the focus on the dialog's play button, Enter presses it, until the level begins; in play
// the arrows aim and the focus is gone.
TEST_F(KeyboardDialogs, ArrowsFocusThePlayButtonAndEnterStartsTheLevel) {
    start(nullptr, 1);
    auto& focus = e().system<hx::KeyFocus>();
    seconds(2);
    ASSERT_EQ(dumpNow().at("dialogs"), nlohmann::json::array({"PreTutorial"}));
    EXPECT_EQ(focus.focusedPath(), "") << "no focus before a key is pressed";
    for (int dialog = 0; dialog < 3 && state() != GameState::Playing; ++dialog) {
        const auto shown = dumpNow().at("dialogs");
        ASSERT_EQ(shown.size(), 1u) << shown.dump();
        run("key DOWN\nframes 1");
        const std::string path = focus.focusedPath();
        EXPECT_EQ(path.rfind("Canvas/" + shown[0].get<std::string>() + "/", 0), 0u) << path;
        EXPECT_NE(path.find("PlayButton"), std::string::npos) << path;
        run("key RETURN\nseconds 2");
    }
    EXPECT_EQ(state(), GameState::Playing);
    EXPECT_EQ(dumpNow().at("dialogs"), nlohmann::json::array());
    run("hold LEFT 0.3");
    EXPECT_LT(e().find("DrawLine")->getComponent<KeyboardAim>()->angle, -2.f) << "in play the arrows aim";
    EXPECT_EQ(focus.focusedPath(), "") << "the closed dialog's button holds no focus";
}

namespace {

class BoostWords : public ShotTest {};

} // namespace

// The boost on the ball to shoot shows in words under the launcher, not only by the ball's look.
TEST_F(BoostWords, TheLauncherNamesTheBoostOfTheBallToShoot) {
    start(nullptr, 1);
    run("play\nseconds 1");
    hx::GameObject* tag = named(ObjectNames::Canvas).findChild("BoostBall");
    ASSERT_NE(tag, nullptr);
    auto shown = [&] { return tag->getComponent<hx::UiImage>()->enabled(); };
    auto words = [&] { return tag->findChild("Text")->getComponent<hx::UiText>()->text; };
    EXPECT_FALSE(shown()) << "a plain ball has no words";
    struct Case {
        const char* key;
        const char* prefsKey;
        const char* words;
    };
    for (const Case c : {Case{"2", "ColorBallBoost", "Colour bomb"}, Case{"3", "FireBallBoost", "Fire ball"}}) {
        SCOPED_TRACE(c.words);
        hx::Prefs::setInt(c.prefsKey, 1);
        InitScriptName::InitScript::Instance->ReloadBoosts();
        run(std::string("key ") + c.key + "\nframes 2");
        EXPECT_TRUE(shown());
        EXPECT_EQ(words(), c.words);
        run("key SPACE\nidle");
        EXPECT_FALSE(shown()) << "gone with the shot";
    }
}

namespace {

class KeyboardEnter : public ShotTest {};

} // namespace

// Enter alone answers a dialog at once: it presses the dialog's main button with no arrow first, and
// the ring then shows where the press went.
TEST_F(KeyboardEnter, EnterPressesTheMainButtonOfTheDialogOnTopAtOnce) {
    start(nullptr, 1);
    auto& focus = e().system<hx::KeyFocus>();
    seconds(2);
    ASSERT_EQ(dumpNow().at("dialogs"), nlohmann::json::array({"PreTutorial"}));
    run("key RETURN");
    EXPECT_EQ(focus.focusedPath(), "Canvas/PreTutorial/Window/PlayButton") << "the press went to its Play";
    run("seconds 1");
    EXPECT_EQ(dumpNow().at("dialogs"), nlohmann::json::array({"Tutorial"})) << "the panel's Play was pressed";
    run("key RETURN\nseconds 1");
    EXPECT_EQ(state(), GameState::Playing) << "and the help page's Play";
    EXPECT_EQ(dumpNow().at("dialogs"), nlohmann::json::array());
}
