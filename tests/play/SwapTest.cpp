// The next-ball swap (ChangeBoost) and the bonus liana (SwitchLianaBoost).
#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/ui/UiSystem.h"
#include "play/LevelState.h"
#include "support/CaseName.h"
#include "support/SpecialBallFixture.h"

using namespace special;

namespace {

class SwapTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        playing({{0, 0, kRed}, {0, 1, kGreen}, {0, 9, kBlue}, {0, 10, kYellow}});
    }
    // The slot is read afresh at each call, so after a swap this gives the other ball, while
    // pointers a test has kept still name the same objects.
    hx::GameObject* catapult() { return slotBall(controller().boxCatapult); }
    hx::GameObject* second() { return slotBall(controller().boxSecond); }
    hx::Vec3 slotPos(const hx::ObjectRef& slot) { return slot.get()->position(); }
};

// Two swaps, the second after the first has finished, bring the first catapult ball back; during each the
// launcher is frozen and the ball moving away cannot be launched.
TEST_F(SwapTest, ASwapAndASwapBack) {
    hx::GameObject* c = catapult();
    hx::GameObject* n = second();
    // Two distinct balls are required, as every later check tells them apart by pointer; with one
    // ball in both slots a swap could not be seen.
    ASSERT_TRUE(c && n && c != n);
    for (int swap = 1; swap <= 2; ++swap) {
        SCOPED_TRACE(swap);
        // Sounds are compared with the count before the call, since the log carries over from the
        // first swap to the second.
        const int swishes = countOf(sounds(), "swish0");
        controller().ChangeBoost();
        EXPECT_EQ(countOf(sounds(), "swish0"), swishes + 1);
        EXPECT_TRUE(Grid::waitForAnim);
        // The local names follow the balls: from here c is the ball coming into the catapult and n
        // the one leaving it. The slots are checked before any time passes, so they must change
        // hands when the swap starts, not when the balls arrive.
        std::swap(c, n);
        EXPECT_EQ(catapult(), c);
        EXPECT_EQ(second(), n);
        EXPECT_FALSE(n->getComponent<ball>()->newBall) << "the ball leaving the catapult cannot be shot";
        EXPECT_FALSE(c->getComponent<ball>()->newBall) << "not before it arrives";
        // A shot tried in the middle of the swap must launch neither ball. It must not be kept for
        // later either, as the loop goes on to find both balls resting in their slots.
        run(shootAt({0, 3}));
        EXPECT_FALSE(c->getComponent<ball>()->launched);
        EXPECT_FALSE(n->getComponent<ball>()->launched);

        // Long enough for the move to end. Only then is the launcher released and the incoming
        // ball marked as ready to shoot.
        seconds(0.35);
        EXPECT_FALSE(Grid::waitForAnim);
        EXPECT_TRUE(c->getComponent<ball>()->newBall);
        EXPECT_LT(hx::Vec3::distance(c->position(), slotPos(controller().boxCatapult)), 0.01f);
        EXPECT_LT(hx::Vec3::distance(n->position(), slotPos(controller().boxSecond)), 0.01f);
        // The refused shot above is covered here too: neither it nor the swap may take one of the
        // ten moves.
        EXPECT_EQ(dumpNow()["moves"], 10) << "a swap is no move";
    }
    run(shootAt({0, 3}) + "\nframes 2");
    EXPECT_TRUE(c->getComponent<ball>()->launched) << "the swapped-in ball shoots as any";
}

namespace NoSwapOutsidePlayOrWithoutTwoRestingBallsTable {
// Each value is a situation the test sets up before it asks for a swap that must be refused.
enum class Arrange { PreLevelPanel, Paused, ShotInTheAir, SwapRunning, NextSlotEmpty };
struct Case {
    const char* what;
    Arrange arrange;
};
const Case cases[] = {
    {"the pre-level panel", Arrange::PreLevelPanel}, {"paused in the shop", Arrange::Paused},
    {"a shot in the air", Arrange::ShotInTheAir},    {"a swap still running", Arrange::SwapRunning},
    {"the next slot empty", Arrange::NextSlotEmpty},
};
} // namespace NoSwapOutsidePlayOrWithoutTwoRestingBallsTable

class NoSwapOutsidePlayOrWithoutTwoRestingBalls
    : public SwapTest,
      public ::testing::WithParamInterface<NoSwapOutsidePlayOrWithoutTwoRestingBallsTable::Case> {};

// Where it cannot swap two resting balls it does nothing, and the launcher is never left frozen.
TEST_P(NoSwapOutsidePlayOrWithoutTwoRestingBalls, EachCase) {
    using namespace NoSwapOutsidePlayOrWithoutTwoRestingBallsTable;
    const Case& c = GetParam();
    SCOPED_TRACE(c.what);
    switch (c.arrange) {
    case Arrange::PreLevelPanel:
        GamePlay::Instance->GameStatusDirect(GameState::PreTutorial);
        break;
    case Arrange::Paused:
        GamePlay::Instance->GameStatusDirect(GameState::Pause);
        break;
    case Arrange::ShotInTheAir:
        // Three frames are few enough that the ball is still flying when the swap is asked for.
        run(shootAt({-3, 4}) + "\nframes 3");
        break;
    case Arrange::SwapRunning:
        // The first call is accepted and starts a real swap; the call under test is the second
        // one.
        controller().ChangeBoost();
        break;
    case Arrange::NextSlotEmpty:
        // Only the cell's hold on its ball is dropped, so the catapult still has a ball but there
        // is none to trade it with.
        controller().boxSecond.get()->getComponent<Grid>()->Busy(nullptr);
        break;
    }
    // The snapshot is taken after the situation is set up. With a swap still running the launcher
    // is already frozen and one swap is already logged, so the checks ask for no change from here,
    // not for false or zero.
    const bool frozen = Grid::waitForAnim;
    hx::GameObject* before = catapult();
    hx::GameObject* next = second();
    const int swishes = countOf(sounds(), "swish0");
    const std::size_t swaps = eventsOf("swap").size();

    controller().ChangeBoost();
    EXPECT_EQ(catapult(), before);
    EXPECT_EQ(second(), next);
    EXPECT_EQ(eventsOf("swap").size(), swaps);
    EXPECT_EQ(countOf(sounds(), "swish0"), swishes);
    EXPECT_EQ(Grid::waitForAnim, frozen);
    // This outlasts a running swap, which the test above sees finished after 0.35 s. From then on
    // the launcher has to be free in every case.
    seconds(0.5);
    EXPECT_FALSE(Grid::waitForAnim);
}
INSTANTIATE_TEST_SUITE_P(SwapTest, NoSwapOutsidePlayOrWithoutTwoRestingBalls,
                         ::testing::ValuesIn(NoSwapOutsidePlayOrWithoutTwoRestingBallsTable::cases),
                         scenario::CaseName());

namespace TheChangeButtonSwapsOnlyInPlayTable {
struct Case {
    const char* name;
    GameState state;
    bool swaps;
};
// The first four cases change only the state. The last keeps Playing and changes only the name, so
// its refusal can come from nothing but the name.
const Case cases[] = {{"Change", GameState::Playing, true},
                      {"Change", GameState::Pause, false},
                      {"Change", GameState::WaitForTarget2, false},
                      {"Change", GameState::GameOver, false},
                      {"Swap", GameState::Playing, false}};
} // namespace TheChangeButtonSwapsOnlyInPlayTable

class TheChangeButtonSwapsOnlyInPlay : public SwapTest,
                                       public ::testing::WithParamInterface<TheChangeButtonSwapsOnlyInPlayTable::Case> {
};

// The next ball's "Change" button asks for the swap, only while Playing; the same button behaviour on an
// object of another name does nothing.
TEST_P(TheChangeButtonSwapsOnlyInPlay, EachCase) {
    using namespace TheChangeButtonSwapsOnlyInPlayTable;
    const Case& c = GetParam();
    SCOPED_TRACE(std::string(c.name) + " in state " + std::to_string(int(c.state)));
    hx::GameObject* change = named("Canvas").findChild("Change");
    ASSERT_NE(change, nullptr);
    // The rename comes before the click because the path below is built from the new name. The
    // click must reach the button in every case, so a missing swap means the button refused it and
    // not that it was never found.
    change->setName(c.name);
    GamePlay::Instance->GameStatusDirect(c.state);
    hx::GameObject* before = catapult();
    EXPECT_TRUE(e().system<hx::UiSystem>().clickByPath(std::string("Canvas/") + c.name));
    // No time has to pass, since an accepted swap changes the catapult's ball during the click
    // itself.
    EXPECT_EQ(catapult() != before, c.swaps);
    EXPECT_EQ(eventsOf("swap").size(), c.swaps ? 1u : 0u);
}
INSTANTIATE_TEST_SUITE_P(SwapTest, TheChangeButtonSwapsOnlyInPlay,
                         ::testing::ValuesIn(TheChangeButtonSwapsOnlyInPlayTable::cases), scenario::CaseName());

TEST_F(SwapTest, TheLianaFlipsAndShowsExactlyWhileItIsOn) {
    ASSERT_NE(controller().ElectricLiana.get(), nullptr);
    hx::GameObject& liana = *controller().ElectricLiana.get();
    EXPECT_FALSE(mainscript::ElectricBoost);
    EXPECT_FALSE(liana.activeSelf());
    controller().SwitchLianaBoost();
    EXPECT_TRUE(mainscript::ElectricBoost);
    EXPECT_TRUE(liana.activeSelf());
    // The return value says whether the name was recognised. The call is the second switch, so it
    // turns the liana off again.
    EXPECT_TRUE(controller().call("SwitchLianaBoost")) << "a named operation, as a bonus calls it";
    EXPECT_FALSE(mainscript::ElectricBoost);
    EXPECT_FALSE(liana.activeSelf());
    // A new level starts with it off.
    controller().SwitchLianaBoost();
    // The boost is switched on just before this; otherwise the flag would already be false and the
    // reset would prove nothing.
    LevelState::ResetForNewLevel();
    EXPECT_FALSE(mainscript::ElectricBoost);
}

} // namespace
