// The boost balls: what SetBoost makes of a launcher ball, the colour ball's blast, the fire ball's
// flight through the field and its limit, and a spent boost reaching the ball in the launcher.
#include <gtest/gtest.h>

#include "core/BoostType.h"
#include "platform/Prefs.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/physics/CircleCollider2D.h"
#include "progress/InitScript.h"
#include "progress/PlayerKeys.h"
#include "support/CaseName.h"
#include "support/SpecialBallFixture.h"

using namespace special;

namespace {

class BoostBallTest : public FieldTest {};

std::string spriteOf(const hx::GameObject& o) {
    return o.getComponent<hx::SpriteRenderer>()->sprite.name;
}

// The boost's effect object is a child of the ball, with particles somewhere inside it.
bool hasEffect(const hx::GameObject& o) {
    for (auto* child : o.children())
        if (child->getComponentInChildren<hx::ParticleSystem>(true)) return true;
    return false;
}

namespace SetBoostTurnsTheLauncherBallIntoTheBoostBallTable {
struct Case {
    int boost;
    std::string tag, sprite;
    bool fire, effect;
};
const Case cases[] = {
    {0, "", "", false, false}, // five extra moves: no ball of its own, nothing changes
    {1, "Ball", "ball_colorbomb", false, true},
    {2, "Ball", "ball_fire", true, true},
};
} // namespace SetBoostTurnsTheLauncherBallIntoTheBoostBallTable

class SetBoostTurnsTheLauncherBallIntoTheBoostBall
    : public BoostBallTest,
      public ::testing::WithParamInterface<SetBoostTurnsTheLauncherBallIntoTheBoostBallTable::Case> {};

TEST_P(SetBoostTurnsTheLauncherBallIntoTheBoostBall, EachCase) {
    using namespace SetBoostTurnsTheLauncherBallIntoTheBoostBallTable;
    const Case& c = GetParam();
    SCOPED_TRACE(c.boost);
    playing({{0, 0, kRed}, {0, 10, kBlue}});
    ball& b = launcherBall();
    hx::GameObject& o = b.gameObject();
    const std::string tagBefore = o.tag(), spriteBefore = spriteOf(o);

    b.SetBoost(c.boost);

    EXPECT_EQ(o.tag(), c.tag.empty() ? tagBefore : c.tag);
    EXPECT_EQ(spriteOf(o), c.sprite.empty() ? spriteBefore : c.sprite);
    EXPECT_EQ(b.fireBall, c.fire);
    EXPECT_EQ(b.boost(), c.boost);
    EXPECT_EQ(hasEffect(o), c.effect);
    EXPECT_EQ(b.fireballArray.size(), c.fire ? 1u : 0u);
    if (c.fire) {
        EXPECT_EQ(o.getComponent<hx::SpriteRenderer>()->sortingOrder, 10);
    }
    // A second boost on a boost ball changes nothing.
    b.SetBoost(c.boost == 1 ? 2 : 1);
    if (c.boost != 0) {
        EXPECT_EQ(b.boost(), c.boost);
    }
    // The colour routine renews a launcher ball whose colour left the field, but never a boost ball.
    frames(5);
    EXPECT_EQ(o.tag(), c.boost != 0 ? "Ball" : o.tag());
}
INSTANTIATE_TEST_SUITE_P(BoostBallTest, SetBoostTurnsTheLauncherBallIntoTheBoostBall,
                         ::testing::ValuesIn(SetBoostTurnsTheLauncherBallIntoTheBoostBallTable::cases),
                         scenario::CaseName());

TEST_F(BoostBallTest, TheFireBallNeverTouchesSolidly) {
    playing({{0, 0, kRed}, {0, 10, kBlue}});
    ball& b = launcherBall();
    b.SetBoost(2);
    run(shootAt({0, 4}) + "\nframes 2");
    EXPECT_TRUE(b.launched);
    EXPECT_FALSE(b.gameObject().getComponent<hx::CircleCollider2D>()->enabled()) << "launch leaves it off";
}

namespace TheColourBallBurstsItsSurroundingsButSparesTheCentreBallAndAnimalsTable {
struct Case {
    const char* what;
    std::vector<Cell> cells;
    int row, col; // the colour ball
    int entries;  // bursting, the colour ball included
    std::vector<std::pair<int, int>> staying;
};
const Case cases[] = {
    {"six neighbours, one of them the centre ball",
     {{0, 1, kRed}, {0, 2, kGreen}, {1, 0, kBlue}, {1, 1, kRed}, {1, 2, kYellow}, {2, 1, kViolet}, {2, 2, kCentre}},
     1,
     1,
     6,
     {{2, 2}}},
    {"an animal and a black hole beside it",
     {{0, 1, kRed}, {0, 2, kAnimal}, {1, 1, kRed}, {1, 2, kBlackHole}},
     1,
     1,
     3,
     {{0, 2}}},
    {"alone under the top wall", {{0, 4, kRed}, {0, 8, kBlue}}, 0, 4, 1, {{0, 8}}},
};
} // namespace TheColourBallBurstsItsSurroundingsButSparesTheCentreBallAndAnimalsTable

class TheColourBallBurstsItsSurroundingsButSparesTheCentreBallAndAnimals
    : public BoostBallTest,
      public ::testing::WithParamInterface<
          TheColourBallBurstsItsSurroundingsButSparesTheCentreBallAndAnimalsTable::Case> {};

// The colour ball's blast, run where it stopped: it and everything on the ball layer within 1 burst,
// but not the centre ball, an animal or a placeholder.
TEST_P(TheColourBallBurstsItsSurroundingsButSparesTheCentreBallAndAnimals, EachCase) {
    using namespace TheColourBallBurstsItsSurroundingsButSparesTheCentreBallAndAnimalsTable;
    const Case& c = GetParam();
    SCOPED_TRACE(c.what);
    field(c.cells);
    controller().ComboCount(0);
    ball& colour = *at(c.row, c.col).getComponent<ball>();
    colour.SetBoost(1);

    colour.DestroyAround();
    EXPECT_EQ(controller().ComboCount(), 1);
    frames(12);

    const int n = c.entries;
    EXPECT_EQ(mainscript::Score(), 5 * n * (n + 1)) << "one group burst of " << n;
    EXPECT_TRUE(colour.Destroyed());
    for (auto [r, col] : c.staying) EXPECT_FALSE(gone(r, col)) << "row " << r << ", column " << col;
    int burst = 0;
    for (const Cell& cell : c.cells) burst += gone(cell.row, cell.col);
    EXPECT_EQ(burst, n);

    // Its colour check then counts a shot without a burst.
    colour.checkNearestColor();
    EXPECT_EQ(controller().ComboCount(), 0);
    EXPECT_EQ(controller().countOfPreparedToDestroy, 1);
}
INSTANTIATE_TEST_SUITE_P(
    BoostBallTest, TheColourBallBurstsItsSurroundingsButSparesTheCentreBallAndAnimals,
    ::testing::ValuesIn(TheColourBallBurstsItsSurroundingsButSparesTheCentreBallAndAnimalsTable::cases),
    scenario::CaseName());

namespace TheFireBallBurstsNineAndStopsAtTheTenthButPassesAnimalsTable {
struct Case {
    const char* what;
    int fill;
    int burst;
};
const Case values[] = {Case{"coloured balls", kRed, 9}, Case{"animals", kAnimal, 0}};
} // namespace TheFireBallBurstsNineAndStopsAtTheTenthButPassesAnimalsTable

class TheFireBallBurstsNineAndStopsAtTheTenthButPassesAnimals
    : public BoostBallTest,
      public ::testing::WithParamInterface<TheFireBallBurstsNineAndStopsAtTheTenthButPassesAnimalsTable::Case> {};

// A fire ball shot straight up a full field: each ball it touches costs one of its ten; the first nine
// burst (10 points each, shown at the fire ball) and at the tenth it stops and bursts itself. Animals
// cost nothing, so through a field of them it reaches the top wall and bursts there.
TEST_P(TheFireBallBurstsNineAndStopsAtTheTenthButPassesAnimals, EachCase) {
    using namespace TheFireBallBurstsNineAndStopsAtTheTenthButPassesAnimalsTable;
    const Case& c = GetParam();
    SCOPED_TRACE(c.what);
    std::vector<Cell> cells;
    for (int r = 0; r < 8; ++r)
        for (int col = 0; col < 11; ++col) cells.push_back({r, col, (col == 0 || col == 10) ? kBlue : c.fill});
    playing(cells, 10);
    const std::size_t before = fieldBalls().size();
    ball& fire = launcherBall();
    fire.SetBoost(2);
    const hx::ObjectRef fireBall = fire.gameObject().ref();
    run(shootAt({fire.gameObject().position().x, 4}) + "\nidle 10");

    int left = 0;
    for (auto* o : fieldBalls())
        if (o->layer() == 9) ++left;
    EXPECT_EQ(int(before) - left, c.burst);
    EXPECT_EQ(popupsOf(10), c.burst + 1) << "nine bursts and the fire ball's own";
    EXPECT_EQ(mainscript::Score(), 10 * (c.burst + 1));
    EXPECT_TRUE(!fireBall.get() || fireBall.get()->layer() != 9) << "the fire ball takes no place in the field";
    EXPECT_EQ(dumpNow()["moves"], 9);
}
INSTANTIATE_TEST_SUITE_P(BoostBallTest, TheFireBallBurstsNineAndStopsAtTheTenthButPassesAnimals,
                         ::testing::ValuesIn(TheFireBallBurstsNineAndStopsAtTheTenthButPassesAnimalsTable::values),
                         scenario::CaseName());

// The fire ball has no solid shape, so the side walls do not bounce it: the border rule mirrors it, once
// per wall, and it flies on until the top wall stops it and it bursts.
TEST_F(BoostBallTest, TheSideBorderRuleMirrorsTheFireBall) {
    playing({{0, 9, kRed}, {0, 10, kRed}});
    ball& fire = launcherBall();
    fire.SetBoost(2);
    const hx::ObjectRef fireBall = fire.gameObject().ref();
    run(shootAt({-3.2f, -1.0f}));
    int mirrored = 0;
    float lastSign = -1;
    for (int i = 0; i < 240 && fireBall.get() && fire.setTarget; ++i) {
        frames(1);
        const float x = fire.gameObject().position().x;
        EXPECT_GT(x, -4.0f) << "it never leaves through the wall";
        const float sign = fire.target.x < 0 ? -1.f : 1.f;
        if (sign != lastSign) ++mirrored;
        lastSign = sign;
    }
    EXPECT_GE(mirrored, 1) << "mirrored at the left wall";
    run("idle 10");
    EXPECT_EQ(dumpNow()["moves"], 9) << "its turn ended";
}

namespace ASpentBoostReachesTheLauncherBallTable {
struct Case {
    BoostType type;
    bool whileFlying;
    int moves;
    const char* dumped;
};
const Case cases[] = {
    {BoostType::FiveBallsBoost, false, 15, nullptr},
    {BoostType::ColorBallBoost, false, 10, "color"},
    {BoostType::FireBallBoost, false, 10, "fire"},
    {BoostType::ColorBallBoost, true, 9, "color"},
};
} // namespace ASpentBoostReachesTheLauncherBallTable

class ASpentBoostReachesTheLauncherBall
    : public BoostBallTest,
      public ::testing::WithParamInterface<ASpentBoostReachesTheLauncherBallTable::Case> {};

// Spending a boost in a level: five moves add five; the colour and fire boosts go to the ball in the
// launcher, or, while there is none that can take one, to the next ball that arrives there.
TEST_P(ASpentBoostReachesTheLauncherBall, EachCase) {
    using namespace ASpentBoostReachesTheLauncherBallTable;
    const Case& c = GetParam();
    SCOPED_TRACE(int(c.type));
    playing({{0, 0, kRed}, {0, 1, kRed}, {0, 9, kBlue}, {0, 10, kBlue}});
    hx::Prefs::setInt(PlayerKeys::BoostKey(int(c.type)), 1);
    auto* init = InitScriptName::InitScript::Instance.get();
    ASSERT_NE(init, nullptr);
    init->ReloadBoosts();
    hx::GameObject* first = slotBall(controller().boxCatapult);
    if (c.whileFlying) run(shootAt({-3, 4}) + "\nframes 3");

    init->SpendBoost(c.type);
    EXPECT_EQ(hx::Prefs::getInt(PlayerKeys::BoostKey(int(c.type))), 0);
    if (c.whileFlying) {
        EXPECT_EQ(first->getComponent<ball>()->boost(), 0) << "the ball in the air stays as it is";
        run("idle 10");
    }
    const auto d = dumpNow();
    EXPECT_EQ(d["moves"], c.moves);
    if (c.dumped)
        EXPECT_EQ(d["launcher"]["boost"], c.dumped);
    else
        EXPECT_TRUE(d["launcher"]["boost"].is_null());
    EXPECT_TRUE(eventsOf("seam").empty()) << "no boost is dropped";
}
INSTANTIATE_TEST_SUITE_P(BoostBallTest, ASpentBoostReachesTheLauncherBall,
                         ::testing::ValuesIn(ASpentBoostReachesTheLauncherBallTable::cases), scenario::CaseName());

TEST_F(BoostBallTest, ShowFireworkPlaysTheHitClipForItsFirstTwoCallsOnly) {
    field({{0, 0, kRed}});
    ball::fireworks = 0;
    ball& b = *at(0, 0).getComponent<ball>();
    for (int i = 0; i < 3; ++i) b.ShowFirework();
    EXPECT_EQ(ball::fireworks, 3);
    EXPECT_EQ(countOf(sounds(), "hit"), 2);
}

} // namespace
