// The hint: the best shot drawn along the aim line for two seconds, free once a level and a gem after
// that, never while a shot is under way, and the aim point in the dump while it is drawn.
#include "support/ShotFixture.h"

#include "platform/ui/UiSystem.h"
#include "play/DrawLine.h"
#include "progress/PlayerKeys.h"
#include "ui/Hint.h"

using namespace scenario;
using InitScriptName::InitScript;

namespace {

// A field that hangs from the top with pairs to complete; not won by one shot.
std::string hintLevel() {
    return tileMapLevel({{"GM", "2"}, {"LMT", "20"}, {"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}},
                        {{3, 3, 0, 2, 2, 0, 5, 5, 0, 3, 3}, {0, 0, 0, 0, 0, 1}});
}

class HintScene : public ShotTest {
protected:
    void SetUp() override {
        ShotTest::SetUp();
        start(hintLevel(), 9);
        run("play\nidle 10");
        setGems(3);
    }
    static void setGems(int gems) {
        InitScript::Gems = gems;
        hx::Prefs::setInt(PlayerKeys::Gems, gems);
    }
    void press() {
        ASSERT_TRUE(e().system<hx::UiSystem>().clickByPath("Canvas/HintButton"));
        frames(1);
    }
    nlohmann::json hint() { return dumpNow().at("hint"); }
    int dotsShown() {
        nlohmann::json j;
        e().findObjectOfType<DrawLine>()->dumpFields(j);
        return j.at("dotsShown").get<int>();
    }
    bool shown(const std::string& path) {
        hx::GameObject* o = named(ObjectNames::Canvas).findChild(path);
        return o && o->activeInHierarchy();
    }
};

TEST_F(HintScene, TheFirstHintIsFreeEachLaterOneCostsAGemAndWithoutGemsNoneIsDrawn) {
    EXPECT_TRUE(hint().is_null());
    EXPECT_TRUE(shown("HintButton/Free"));
    press();
    ASSERT_FALSE(hint().is_null());
    EXPECT_EQ(InitScript::Gems, 3) << "the first hint of a level is free";
    EXPECT_TRUE(shown("HintButton/Price"));
    EXPECT_FALSE(shown("HintButton/Free"));
    press(); // while one shows, another press neither draws anew nor pays
    EXPECT_EQ(InitScript::Gems, 3);
    seconds(Hint::kSeconds + 0.1);
    EXPECT_TRUE(hint().is_null()) << "gone after two seconds";

    press();
    EXPECT_FALSE(hint().is_null());
    EXPECT_EQ(InitScript::Gems, 3 - Hint::kPrice);
    EXPECT_EQ(hx::Prefs::getInt(PlayerKeys::Gems, -1), 3 - Hint::kPrice) << "the spent gem is stored";
    seconds(Hint::kSeconds + 0.1);

    setGems(0);
    EXPECT_FALSE(shown("HintButton/NotEnough"));
    press();
    EXPECT_TRUE(hint().is_null());
    EXPECT_EQ(InitScript::Gems, 0);
    EXPECT_TRUE(shown("HintButton/NotEnough"));
}

TEST_F(HintScene, TheHintDrawsTheAimLineAndMarksTheLandingUntilItIsGone) {
    EXPECT_EQ(dotsShown(), 0);
    press();
    const nlohmann::json at = hint();
    ASSERT_TRUE(at.is_array());
    frames(2);
    EXPECT_GT(dotsShown(), 0) << "the aim line shows with no finger on the screen";
    hx::GameObject& ring = named("HintMarker");
    EXPECT_TRUE(ring.activeInHierarchy());
    EXPECT_GT(ring.position().y, -3.3f) << "the ring is in the field, above the game-over line";
    // The line runs from the launcher towards the hinted release point.
    nlohmann::json line;
    e().findObjectOfType<DrawLine>()->dumpFields(line);
    const float ox = line["waypoints"][0][0], oy = line["waypoints"][0][1];
    const float hx_ = at[0], hy = at[1];
    const float wx = line["waypoints"][1][0], wy = line["waypoints"][1][1];
    const float cross = (hx_ - ox) * (wy - oy) - (hy - oy) * (wx - ox);
    EXPECT_NEAR(cross, 0, 0.05f) << "the line's first run points at the hint's aim";
    seconds(Hint::kSeconds + 0.1);
    EXPECT_EQ(dotsShown(), 0);
    EXPECT_FALSE(ring.activeInHierarchy());
}

TEST_F(HintScene, NoHintWhileAShotIsUnderWayAndAShotEndsTheHint) {
    run("shoot 0 3");
    // The next ball reaches the launcher while the shot is still on its way or settling.
    ASSERT_TRUE(runner_->advanceUntil(
        [this] {
            const nlohmann::json d = dumpNow();
            return !d["launcher"]["catapult"].is_null();
        },
        5));
    ASSERT_TRUE(dumpNow().at("shot").get<bool>());
    press();
    EXPECT_TRUE(hint().is_null());
    EXPECT_TRUE(shown("HintButton/Free")) << "a press that draws nothing spends nothing";
    run("idle 10");

    press();
    ASSERT_FALSE(hint().is_null());
    run("shoot 0 3");
    frames(1);
    EXPECT_TRUE(hint().is_null()) << "the shot takes the hint away";
    ASSERT_NE(Hint::Instance, nullptr);
    EXPECT_FALSE(Hint::Instance->marker.get()->activeInHierarchy());
}

TEST_F(HintScene, EachLevelHasItsOwnFreeHint) {
    press();
    ASSERT_FALSE(hint().is_null());
    start(hintLevel(), 9);
    run("play\nidle 10");
    setGems(3);
    EXPECT_TRUE(shown("HintButton/Free"));
    press();
    EXPECT_FALSE(hint().is_null());
    EXPECT_EQ(InitScript::Gems, 3);
}

} // namespace
