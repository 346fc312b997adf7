// The praise after a big burst is not drawn while a banner of the level's end covers it (it would
// peek out round "Level cleared!"), and is drawn again when the banner goes.
#include "support/ShotFixture.h"

#include "core/ObjectNames.h"
#include "platform/ui/UiImage.h"
#include "ui/Perfect.h"

using namespace scenario;

namespace {

class PraiseScene : public ShotTest {
protected:
    void SetUp() override {
        ShotTest::SetUp();
        start(tileMapLevel({{"GM", "0"}, {"LMT", "20"}, {"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}},
                           {{3, 3, 0, 2, 2, 0, 5, 5, 0, 3, 3}}),
              9);
        run("play\nidle 10");
    }
    hx::GameObject* under(std::string_view name) { return e().find("Canvas")->findChild(name); }
    float praiseAlpha() { return under("Perfect")->getComponent<hx::UiImage>()->color.a; }
};

TEST_F(PraiseScene, HiddenUnderTheBannersOfTheLevelsEnd) {
    hx::GameObject* praise = under("Perfect");
    ASSERT_NE(praise, nullptr);
    for (std::string_view name : {ObjectNames::LevelCleared, ObjectNames::OutOfMoves}) {
        SCOPED_TRACE(std::string(name));
        hx::GameObject* banner = under(name);
        ASSERT_NE(banner, nullptr);
        praise->setActive(true);
        frames(1);
        EXPECT_GT(praiseAlpha(), 0.5f) << "shown in play";
        banner->setActive(true);
        frames(1);
        EXPECT_EQ(praiseAlpha(), 0.f) << "under the banner";
        EXPECT_TRUE(praise->activeSelf()) << "still shown for its two seconds, only not drawn";
        banner->setActive(false);
        frames(1);
        EXPECT_GT(praiseAlpha(), 0.5f) << "the banner gone";
        // Shown while the banner is already up: not drawn from the start.
        praise->setActive(false);
        banner->setActive(true);
        praise->setActive(true);
        EXPECT_EQ(praiseAlpha(), 0.f);
        banner->setActive(false);
        praise->setActive(false);
    }
}

} // namespace
