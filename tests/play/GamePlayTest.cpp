/*
 * Puts a small level into play, requests states from the state holder and lets simulated frames
 * and seconds carry out the sequences those states start. Outcomes are read from recorded events
 * and sounds, from the panels on screen, from static level data and from the stored preferences.
 * Score, stars and moves left are written after the level has started, since starting sets them
 * afresh, and before the state is requested, since a win stores its result at once. Stored
 * preferences are the opposite case and are written before the level starts.
 */
#include <algorithm>
// The level's state holder: entry rules, the wait after a dialog, the losing and winning sequences,
// what a won level stores, and the development keys.
#include "support/CaseName.h"
#include "support/ShotFixture.h"

#include "core/Layers.h"
#include "platform/Input.h"
#include "platform/PreferenceStore.h"
#include "platform/Prefs.h"
#include "progress/InitScript.h"
#include "progress/PlayerKeys.h"

using namespace scenario;

namespace {

// A full top row: an empty top cell of a vertical level is a target already won.
std::string smallField() {
    // No star thresholds are given here; the tests that store stars set them directly on
    // LevelData.
    return tileMapLevel({{"GM", "0"}, {"LMT", "20"}}, {{1, 2, 3, 1, 1, 2, 2, 3, 3, 1, 2}, {2, 3}});
}

class GamePlayTest : public ShotTest {
protected:
    // The level number matters only to tests whose storage keys depend on it; the others take
    // level 1.
    void startPlaying(const std::string& level = smallField(), int number = 1) {
        start(level, number);
        run("play");
        ASSERT_EQ(state(), GameState::Playing);
    }
    // Looks the instance up at each call, so no test keeps a reference across a scene load.
    GamePlay& gp() { return *GamePlay::Instance; }
};

TEST_F(GamePlayTest, ControllerBlocksThenPanelAndPlayGoThroughTheStates) {
    start(smallField(), 9); // a level with no help page after the panel
    std::vector<std::string> states;
    run("play");
    // The event log reaches back to the level start, which is why BlockedGame is in the list
    // although it came before the play command. The comparison is exact, so an extra or repeated
    // state fails too.
    for (const auto& ev : eventsOf("state")) states.push_back(ev.value("state", ""));
    EXPECT_EQ(states, (std::vector<std::string>{"BlockedGame", "PreTutorial", "Playing"}));
    EXPECT_FALSE(panelShown(ObjectNames::PreTutorial));
    // Opening and closing the panel each play their swish.
    EXPECT_EQ(countOf(sounds(), SoundBase::Instance->swish[0]), 1);
    EXPECT_EQ(countOf(sounds(), SoundBase::Instance->swish[1]), 1);
}

TEST_F(GamePlayTest, PreTutorialShowsThePanelOnlyWhenNotPlaying) {
    startPlaying();
    // The same request is made twice from different states. From Playing it must not bring up the
    // panel; after BlockedGame it must, so the state being left decides.
    gp().GameStatus(GameState::PreTutorial);
    frames(1);
    EXPECT_FALSE(panelShown(ObjectNames::PreTutorial));
    gp().GameStatus(GameState::BlockedGame);
    gp().GameStatus(GameState::PreTutorial);
    frames(1);
    EXPECT_TRUE(panelShown(ObjectNames::PreTutorial));
}

TEST_F(GamePlayTest, WaitAfterCloseResumesOneSecondAfterTheLastRequest) {
    startPlaying();
    gp().GameStatus(GameState::WaitAfterClose);
    seconds(0.5);
    // Counting from the first request: the second comes at 0.5 s, and the check at 1.3 s would
    // already find Playing if the first wait had run out at 1.0 s. The last check at 1.6 s lies
    // just past the restarted end at 1.5 s.
    gp().GameStatus(GameState::WaitAfterClose); // again while waiting
    seconds(0.8);
    EXPECT_EQ(state(), GameState::WaitAfterClose) << "the first wait must have been restarted";
    seconds(0.3);
    EXPECT_EQ(state(), GameState::Playing);
}

namespace TheLosingSequenceOffersMovesOnlyWhenNoneAreLeftTable {
struct Case {
    float moves;
    bool offer;
};
// Both cases see the out-of-moves panel; they differ only in whether the offer follows it.
const Case values[] = {Case{0, true}, Case{3, false}};
} // namespace TheLosingSequenceOffersMovesOnlyWhenNoneAreLeftTable

class TheLosingSequenceOffersMovesOnlyWhenNoneAreLeft
    : public GamePlayTest,
      public ::testing::WithParamInterface<TheLosingSequenceOffersMovesOnlyWhenNoneAreLeftTable::Case> {};

TEST_P(TheLosingSequenceOffersMovesOnlyWhenNoneAreLeft, EachCase) {
    using namespace TheLosingSequenceOffersMovesOnlyWhenNoneAreLeftTable;
    const Case c = GetParam();
    SCOPED_TRACE(c.moves);
    startPlaying();
    LevelData::LimitAmount = c.moves;
    // GameOver is requested directly, since the controller would not declare a loss with three
    // moves left.
    gp().GameStatus(GameState::GameOver);
    frames(1);
    EXPECT_TRUE(panelShown(ObjectNames::OutOfMoves));
    EXPECT_EQ(countOf(sounds(), SoundBase::Instance->OutOfMoves), 1);
    // Long enough for the panel to have closed and the offer, if there is one, to have taken its
    // place.
    seconds(1.6);
    EXPECT_FALSE(panelShown(ObjectNames::OutOfMoves));
    EXPECT_EQ(panelShown(ObjectNames::MenuPreGameOver), c.offer);
}
INSTANTIATE_TEST_SUITE_P(GamePlayTest, TheLosingSequenceOffersMovesOnlyWhenNoneAreLeft,
                         ::testing::ValuesIn(TheLosingSequenceOffersMovesOnlyWhenNoneAreLeftTable::values),
                         scenario::CaseName());

TEST_F(GamePlayTest, WinningTwiceRunsTheSequenceOnce) {
    startPlaying();
    LevelData::LimitAmount = 0;
    gp().GameStatus(GameState::Win);
    frames(2);
    // Puts the state back so that the second win is asked for from play again. No frame may run
    // before that request: with no moves left, the controller would turn Playing into GameOver.
    gp().GameStatusDirect(GameState::Playing);
    gp().GameStatus(GameState::Win);
    frames(2);
    // winStarted is still set after the state was put back, and the second request must neither
    // play the sound nor show the panel again.
    EXPECT_TRUE(gp().winStarted);
    EXPECT_EQ(countOf(sounds(), SoundBase::Instance->winSound), 1);
    int clearedShown = 0;
    // The comparison yields 0 or 1, so the sum counts how often the panel was shown, even if it
    // has been hidden since.
    for (const auto& ev : eventsOf("shown")) clearedShown += ev.value("object", "") == ObjectNames::LevelCleared;
    EXPECT_EQ(clearedShown, 1);
}

TEST_F(GamePlayTest, AWonLevelEndsInTheCompleteDialogWithTheFieldGoneAndALifeBack) {
    startPlaying();
    // A static value set after the start; the win must raise it by exactly one, to 4, within the
    // first second.
    InitScriptName::InitScript::Lifes = 3;
    LevelData::LimitAmount = 0;
    gp().GameStatus(GameState::Win);
    seconds(1.0);
    EXPECT_TRUE(panelShown(ObjectNames::LevelCleared));
    EXPECT_EQ(InitScriptName::InitScript::Lifes, 4);
    EXPECT_TRUE(named(ObjectNames::CanvasPots).findChild(ObjectNames::Black)->activeSelf())
        << "the shade of a vertical level goes one second after the first";
    // Eight seconds in all since the win. By then the shade is off, the field has been emptied and
    // the complete dialog has replaced the cleared panel.
    seconds(7);
    EXPECT_FALSE(named(ObjectNames::CanvasPots).findChild(ObjectNames::Black)->activeSelf());
    EXPECT_TRUE(fieldBalls().empty());
    EXPECT_TRUE(panelShown(ObjectNames::MenuComplete));
    EXPECT_FALSE(panelShown(ObjectNames::LevelCleared));
    EXPECT_EQ(countOf(sounds(), SoundBase::Instance->aplauds), 1);
}

namespace AWonLevelStoresStarsAndBestScoreOnlyWhenHigherTable {
// The winning sequence drops the field into the pots, which pay on top of the score reached, so the
// stored best score is the higher of the stored one and the final score.
struct Case {
    int level, storedStars, storedScore, stars, score, wantStars;
};
// In the second case one star and a low score meet three stars and 90000, so the stored stars stay
// at 3. The last case wins with equal stars, and level 123 tries a number that needs no padding in
// its key.
const Case cases[] = {
    {7, 0, 0, 2, 1500, 2},
    {7, 3, 90000, 1, 200, 3},
    {123, 1, 100, 3, 100, 3},
    {12, 2, 50, 2, 60, 2},
};
} // namespace AWonLevelStoresStarsAndBestScoreOnlyWhenHigherTable

class AWonLevelStoresStarsAndBestScoreOnlyWhenHigher
    : public GamePlayTest,
      public ::testing::WithParamInterface<
          std::remove_cvref_t<decltype(AWonLevelStoresStarsAndBestScoreOnlyWhenHigherTable::cases[0])>> {};

// Stars and best score are only ever raised; the keys carry the level number as the game spells it.
TEST_P(AWonLevelStoresStarsAndBestScoreOnlyWhenHigher, EachCase) {
    using namespace AWonLevelStoresStarsAndBestScoreOnlyWhenHigherTable;
    const Case& c = GetParam();
    SCOPED_TRACE("level " + std::to_string(c.level));
    // Written before the level starts, so the old result is already in place when the win is
    // compared with it.
    hx::Prefs::setInt(PlayerKeys::StarsKey(c.level), c.storedStars);
    hx::Prefs::setInt(PlayerKeys::ScoreKey(c.level), c.storedScore);
    startPlaying(smallField(), c.level);
    controller().stars = c.stars;
    mainscript::Score(c.score);
    // 1 << 30 is 1073741824, far above any score reached here, so the stars stay at the number set
    // above.
    LevelData::star1 = LevelData::star2 = LevelData::star3 = 1 << 30; // the frame loop must not add stars
    LevelData::LimitAmount = 0;
    gp().GameStatus(GameState::Win);
    seconds(8);
    ASSERT_TRUE(panelShown(ObjectNames::MenuComplete));
    // The default of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(hx::Prefs::getInt(PlayerKeys::StarsKey(c.level), -1), c.wantStars);
    // Read only after the sequence has ended, because the pots go on adding points while it runs.
    const int finalScore = mainscript::Score();
    EXPECT_GE(finalScore, c.score);
    EXPECT_EQ(hx::Prefs::getInt(PlayerKeys::ScoreKey(c.level), -1), std::max(c.storedScore, finalScore));
}
INSTANTIATE_TEST_SUITE_P(GamePlayTest, AWonLevelStoresStarsAndBestScoreOnlyWhenHigher,
                         ::testing::ValuesIn(AWonLevelStoresStarsAndBestScoreOnlyWhenHigherTable::cases),
                         scenario::CaseName());

// The keys those results are stored under.
TEST_F(GamePlayTest, AWonLevelStoresItsResultUnderTheLevelsKeys) {
    // The stars key pads the level number to three digits and the score key does not. Changing
    // either spelling would cut players off from results they have already stored.
    EXPECT_EQ(PlayerKeys::StarsKey(7), "Level.007.StarsCount");
    EXPECT_EQ(PlayerKeys::ScoreKey(7), "Score7");
}

namespace AWinIsStoredInOneTransactionTheMomentItIsWonTable {
const bool values[] = {false, true};
} // namespace AWinIsStoredInOneTransactionTheMomentItIsWonTable

class AWinIsStoredInOneTransactionTheMomentItIsWon : public GamePlayTest, public ::testing::WithParamInterface<bool> {};

// The result goes to the store the moment the level is won, in one transaction (stars, best score,
// the gems for new stars and the life back), not when the celebration ends: a game closed or killed
// during it keeps the win. Leaving during the celebration stores what it raised by then.
TEST_P(AWinIsStoredInOneTransactionTheMomentItIsWon, EachCase) {
    using namespace AWinIsStoredInOneTransactionTheMomentItIsWonTable;
    const bool leaveEarly = GetParam();
    SCOPED_TRACE(leaveEarly ? "left during the celebration" : "celebration to its end");
    // The store is swapped before the first write, so the starting values, the level and the win
    // all use the same in-memory one.
    hx::Prefs::install(hx::PreferenceStore::openInMemory());
    std::vector<std::map<std::string, hx::PreferenceStore::Value, std::less<>>> commits;
    hx::PreferenceStore::observeSavesForTesting(
        [&](hx::PreferenceStore::SavePhase phase, const hx::PreferenceStore& s) {
            // Keeps a full copy of the values at each commit. Other phases of a save are ignored,
            // so one save adds one entry.
            if (phase == hx::PreferenceStore::SavePhase::Committed) commits.push_back(s.values());
        });
    hx::Prefs::setInt(PlayerKeys::Gems, 4);
    hx::Prefs::setInt(PlayerKeys::Lifes, 2);
    hx::Prefs::setInt(PlayerKeys::Lauched, 1);
    hx::Prefs::save();
    startPlaying(smallField(), 3);
    // Confirms that the stored 4 gems reached the running game; the sums below build on that.
    ASSERT_EQ(InitScriptName::InitScript::Gems, 4);
    controller().stars = 2;
    mainscript::Score(1500);
    LevelData::star1 = LevelData::star2 = LevelData::star3 = 1 << 30;
    LevelData::LimitAmount = 0;
    // Drops the commits made during setup and level start, so the count below covers the win
    // alone.
    commits.clear();
    gp().GameStatus(GameState::Win);
    frames(1);
    ASSERT_EQ(commits.size(), 1u) << "one transaction at the win";
    auto& won = commits[0];
    EXPECT_EQ(std::get<int>(won.at(PlayerKeys::StarsKey(3))), 2);
    EXPECT_EQ(std::get<int>(won.at(PlayerKeys::ScoreKey(3))), 1500);
    // The 4 gems plus one for each of the two new stars make 6, and the 2 lives plus the one given
    // back make 3. Both must be in the same snapshot as the stars and the score.
    EXPECT_EQ(std::get<int>(won.at(std::string(PlayerKeys::Gems))), 6);
    EXPECT_EQ(std::get<int>(won.at(std::string(PlayerKeys::Lifes))), 3);
    EXPECT_FALSE(panelShown(ObjectNames::MenuComplete));
    // Raised after the first commit, so these values can only be stored by a second write, either
    // when the scene is left or when the celebration ends.
    controller().stars = 3; // the celebration raises the result
    mainscript::Score(2600);
    if (leaveEarly) {
        seconds(1);
        // Loading the map after one second cuts the sequence off well before its dialog would
        // appear.
        ASSERT_TRUE(e().loadSceneNow("map"));
        frames(1);
    } else {
        seconds(8);
        ASSERT_TRUE(panelShown(ObjectNames::MenuComplete));
    }
    EXPECT_EQ(hx::Prefs::getInt(PlayerKeys::StarsKey(3)), 3);
    EXPECT_GE(hx::Prefs::getInt(PlayerKeys::ScoreKey(3)), 2600);
    // Two gems were paid at the win and one more for the third star: 4 + 2 + 1 = 7. Paying all
    // three stars again at the end would give 9.
    EXPECT_EQ(hx::Prefs::getInt(PlayerKeys::Gems), 7) << "one gem per star, each paid once";
    EXPECT_EQ(hx::Prefs::getInt(PlayerKeys::Lifes), 3) << "the life comes back once";
    // The observer holds a reference to the local commits list, so it has to be removed before the
    // list goes out of scope.
    hx::PreferenceStore::observeSavesForTesting(nullptr);
}
INSTANTIATE_TEST_SUITE_P(GamePlayTest, AWinIsStoredInOneTransactionTheMomentItIsWon,
                         ::testing::ValuesIn(AWinIsStoredInOneTransactionTheMomentItIsWonTable::values),
                         scenario::CaseName());

TEST_F(GamePlayTest, DevelopmentKeysActOnlyWhenAllowed) {
    startPlaying();
    hx::Input::feedKeyDown(hx::Key::L);
    frames(1);
    EXPECT_EQ(state(), GameState::Playing);
    EXPECT_EQ(LevelData::LimitAmount.get(), 20.f);
    // Released before the keys are allowed, so that the later L counts as a fresh press.
    hx::Input::feedKeyUp(hx::Key::L);

    hx::Input::setDevKeysAllowed(true);
    hx::Input::feedKeyDown(hx::Key::M);
    frames(1);
    hx::Input::feedKeyUp(hx::Key::M);
    EXPECT_EQ(LevelData::LimitAmount.get(), 1.f);
    // M has left one move, and L takes the count to 0; the same frame must then end the level as
    // lost.
    hx::Input::feedKeyDown(hx::Key::L);
    frames(1);
    hx::Input::feedKeyUp(hx::Key::L);
    EXPECT_EQ(LevelData::LimitAmount.get(), 0.f);
    EXPECT_EQ(state(), GameState::GameOver);
}

TEST_F(GamePlayTest, DevelopmentKeyDRemovesEveryFieldBall) {
    startPlaying();
    // An empty field would let the loop below pass without checking anything.
    ASSERT_FALSE(fieldBalls().empty());
    hx::Input::setDevKeysAllowed(true);
    hx::Input::feedKeyDown(hx::Key::D);
    frames(1);
    hx::Input::feedKeyUp(hx::Key::D);
    // One frame after the key, a ball may still be listed under the field, so removal is judged by
    // its move to the Default layer and not by the object being gone.
    for (auto* b : fieldBalls()) EXPECT_EQ(b->layer(), Layers::Default) << b->name();
}

} // namespace
