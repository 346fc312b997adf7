// The pots: a falling ball that lands in one disappears and pays the pot's points once, doubled
// while the combo doubles pot scores; the label shows the same number; at most three pot sounds
// start within a fifth of a second.
#include <gtest/gtest.h>

#include "balls/HotPot.h"
#include "balls/Pot.h"
#include "balls/ball.h"
#include "core/GameState.h"
#include "core/SoundBase.h"
#include "platform/anim/TextMesh.h"
#include "platform/physics/Physics2D.h"
#include "support/CaseName.h"
#include "support/ScenarioFixture.h"

namespace {

using scenario::Rows;
using scenario::tileMapLevel;

struct PotTest : scenario::LevelSceneTest {
    void SetUp() override {
        LevelSceneTest::SetUp();
        mainscript::Score(0);
        mainscript::doubleScore = 1;
    }
    void TearDown() override {
        LevelSceneTest::TearDown();
        mainscript::Score(0);
        mainscript::doubleScore = 1;
    }
    Pot& pot(int i) { return *named("Pot" + std::to_string(i)).getComponent<Pot>(); }
    std::string label(int i) { return pot(i).label.get()->getComponent<hx::TextMesh>()->text; }
    int popsPlayed() {
        int n = 0;
        for (const auto& ev : eventsOf("sound")) n += ev.value("clip", "") == SoundBase::Instance->pops;
        return n;
    }
    // Makes a field ball fall straight down from just above pot i.
    hx::ObjectRef dropInto(hx::GameObject& o, int i) {
        o.getComponent<ball>()->StartFall();
        const hx::Vec3 p = named("Pot" + std::to_string(i)).position();
        o.setPosition({p.x, p.y + 1.2f, o.position().z});
        hx::Physics2D::rigidbody(o)->setVelocity({0, 0});
        return o.ref();
    }
};

TEST_F(PotTest, TheSceneHasFivePotsWithTheirPointsAndLabels) {
    startField({{1}});
    const int points[] = {10, 50, 100, 50, 10};
    frames(1);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pot(i).score, points[i]);
        EXPECT_EQ(label(i), std::to_string(points[i]));
        EXPECT_NE(pot(i).splashPrefab.get(), nullptr);
    }
}

namespace ALandingBallPaysTheDoubledScoreOnceAndTheLabelAgreesTable {
struct Case {
    int doubled, pot, paid;
};
const Case cases[] = {{1, 2, 100}, {2, 2, 200}, {2, 0, 20}, {1, 3, 50}};
} // namespace ALandingBallPaysTheDoubledScoreOnceAndTheLabelAgreesTable

class ALandingBallPaysTheDoubledScoreOnceAndTheLabelAgrees
    : public PotTest,
      public ::testing::WithParamInterface<ALandingBallPaysTheDoubledScoreOnceAndTheLabelAgreesTable::Case> {};

TEST_P(ALandingBallPaysTheDoubledScoreOnceAndTheLabelAgrees, EachCase) {
    const auto& k = GetParam();
    SCOPED_TRACE(testing::Message() << "pot " << k.pot << " times " << k.doubled);
    startField({{1, 2}, {3}}); // a top-row ball would be an animal flying to the counter
    mainscript::doubleScore = k.doubled;
    frames(1);
    EXPECT_EQ(label(k.pot), std::to_string(k.paid));
    const int before = mainscript::Score();
    const auto popupsBefore = eventsOf("popup").size();
    hx::ObjectRef falling = dropInto(at(1, 0), k.pot);
    for (int i = 0; i < 120 && falling.get(); ++i) frames(1);
    EXPECT_EQ(falling.get(), nullptr) << "the ball is gone once it has landed";
    frames(60);
    EXPECT_EQ(mainscript::Score() - before, k.paid) << "paid once";
    ASSERT_EQ(eventsOf("popup").size(), popupsBefore + 1);
    EXPECT_EQ(eventsOf("popup").back().value("value", 0), k.paid);
    EXPECT_EQ(popsPlayed(), 1);
}
INSTANTIATE_TEST_SUITE_P(PotTest, ALandingBallPaysTheDoubledScoreOnceAndTheLabelAgrees,
                         ::testing::ValuesIn(ALandingBallPaysTheDoubledScoreOnceAndTheLabelAgreesTable::cases),
                         scenario::CaseName());

// A pot object may carry the second pot behaviour too: it has no rules, so the pot pays as before.
TEST_F(PotTest, APotThatAlsoCarriesTheSecondPotBehaviourPaysTheSame) {
    startField({{1, 2}, {3}});
    named("Pot2").addComponent<HotPot>();
    frames(1);
    const int before = mainscript::Score();
    hx::ObjectRef falling = dropInto(at(1, 0), 2);
    for (int i = 0; i < 120 && falling.get(); ++i) frames(1);
    EXPECT_EQ(falling.get(), nullptr);
    frames(60);
    EXPECT_EQ(mainscript::Score() - before, 100);
    EXPECT_EQ(label(2), "100");
}

TEST_F(PotTest, ADetachedBallScoresNothingUntilItLands) {
    startField({{1, 2}});
    at(0, 1).getComponent<ball>()->StartFall();
    EXPECT_EQ(mainscript::Score(), 0);
    EXPECT_TRUE(eventsOf("popup").empty());
}

TEST_F(PotTest, ASplashAppearsOverThePotAndGoesAfterTwoSeconds) {
    startField({{1}});
    Pot& p = pot(1);
    const hx::Vec3 at = p.gameObject().position() + hx::Vec3{-0.35f, 0.9f, 0};
    auto splashes = [&] {
        int n = 0;
        for (auto* o : e().liveObjects())
            if (!o->destroyPending() && o->name().find("PotSplash") != std::string::npos &&
                hx::Vec2::distance(o->position().xy(), at.xy()) < 0.01f)
                ++n;
        return n;
    };
    p.PlaySplash({});
    EXPECT_EQ(splashes(), 1);
    frames(110);
    EXPECT_EQ(splashes(), 1);
    frames(20);
    EXPECT_EQ(splashes(), 0);
}

TEST_F(PotTest, AtMostThreePotSoundsStartWithinAFifthOfASecond) {
    startField({{1}});
    mainscript& c = *mainscript::Instance;
    for (int i = 0; i < 5; ++i) {
        pot(i % 5).PlaySplash({});
        if (i == 2) frames(3); // the first three and the last two all within 0.1 s
    }
    EXPECT_EQ(popsPlayed(), 3);
    EXPECT_EQ(c.potSounds, 5);
    EXPECT_EQ(mainscript::Score(), 10 + 50 + 100 + 50 + 10) << "every landing pays, sound or not";
    frames(15); // 0.25 s after the last
    EXPECT_EQ(c.potSounds, 0);
    pot(0).PlaySplash({});
    EXPECT_EQ(popsPlayed(), 4) << "a new window plays again";
}

} // namespace
