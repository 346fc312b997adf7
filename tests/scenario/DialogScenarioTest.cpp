// The dialogs through the real scenes and the script runner: the offer of more moves, the way from a
// lost level to the map, the win dialog's stars and score, the boost shop, the settings switches,
// the play dialog and the life shop on the map, leaving a level, and gems for first-time stars.
#include "support/CaseName.h"
#include "support/ShotFixture.h"

#include "platform/sound/AudioSource.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "progress/PlayerKeys.h"
#include "ui/AnimationManager.h"

using namespace scenario;
using InitScriptName::InitScript;

namespace {

// Opens each dialog in a running level or on the map, presses its buttons by path and checks what
// changed: the list of open dialogs, the game state, the sounds played, and the player's counts
// both in memory and in the stored preferences. A test first loads its scene, then sets gems,
// lives or moves by hand, because those counts and the looked-up objects are shared with the
// running game. Cases that differ only in numbers sit in small tables, usually the exact price
// beside one gem less. The restart test near the end instead launches the whole program twice on
// one profile.
constexpr int kRed = 3, kGreen = 2;

// A small field that hangs from the top and is not won by itself (no target stars).
std::string smallLevel(int moves = 10) {
    // The top row holds red at columns 0, 4, 6 and 10, and the single green ball sits in the
    // second row. The moves argument becomes the level's LMT setting, so a test that reads the
    // limit after the start has a known number to compare with.
    return tileMapLevel(
        {{"GM", "2"}, {"LMT", std::to_string(moves)}, {"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}},
        {{kRed, 0, 0, 0, kRed, 0, kRed, 0, 0, 0, kRed}, {0, 0, 0, 0, 0, 0, kGreen}});
}

// The helpers look objects up in the scene that is loaded at the time of the call. A scene must
// therefore be started before they are used, and a reference they return must not be kept across a
// scene change; look the object up again, as the sound switch test does on the map.
class DialogScenario : public ShotTest {
protected:
    void startPlaying(int moves = 10) {
        start(smallLevel(moves));
        withTaps();
        run("play");
    }
    void tap(const std::string& path) { run("tap " + path); }
    // The player's gems, in play and in the store.
    static void setGems(int gems) {
        // Both copies are written so that a refused sale can be checked too: the stored count must
        // then still equal the starting number, which means it has to be there before the tap.
        InitScript::Gems = gems;
        hx::Prefs::setInt(PlayerKeys::Gems, gems);
    }
    // Takes a fresh dump on each call. The names come with the lower dialog first, as in MenuPlay
    // then LiveShop, so comparing the whole list checks the stacking order and also that nothing
    // else is open.
    std::vector<std::string> dialogs() { return dumpNow().at("dialogs").get<std::vector<std::string>>(); }
    AnimationManager& canvasHandlers() { return *named(ObjectNames::Canvas).getComponent<AnimationManager>(); }
    // The path is relative to the canvas, while the paths given to tap start with "Canvas/".
    // Inactive objects are found as well, which the checks for hidden stars and notes rely on. A
    // wrong path throws with its name in the message, so the test fails there and not on a null
    // pointer.
    hx::GameObject& under(const std::string& path) {
        hx::GameObject* o = named(ObjectNames::Canvas).findChild(path);
        if (!o) throw std::runtime_error("no " + path + " under the canvas");
        return *o;
    }
    // The object at the path must itself carry the text component; for a button or note that means
    // naming its label, such as "Buy/Price" or "GemsWon/Text".
    std::string textOf(const std::string& path) { return under(path).getComponent<hx::UiText>()->text; }
    // Runs out of moves and waits for the offer of more moves.
    void loseToTheOffer() {
        // The limit is zeroed before the state changes, so moves sold afterwards are counted from
        // nothing: a sale of twelve leaves exactly 12.
        LevelData::LimitAmount = 0;
        GamePlay::Instance->GameStatus(GameState::GameOver);
        // The offer does not appear in the same frame as the lost state, so time must pass before
        // its buttons can be tapped.
        seconds(1.7);
    }
};

using List = std::vector<std::string>;

namespace TheOfferOfMoreMovesSellsTwelveMovesForTwelveGemsAndNotForElevenTable {
struct Case {
    int gems;
    bool sold;
};
// Twelve is the exact price and eleven is one short of it. Forty shows that the price is
// subtracted and the purse not simply emptied: 40 - 12 leaves 28.
const Case values[] = {Case{12, true}, Case{11, false}, Case{40, true}};
} // namespace TheOfferOfMoreMovesSellsTwelveMovesForTwelveGemsAndNotForElevenTable

// Deriving from both classes gives the test body the dialog helpers along with GetParam. The
// parameterised suites below are built the same way, each with a Case type in its own namespace so
// that the types do not clash.
class TheOfferOfMoreMovesSellsTwelveMovesForTwelveGemsAndNotForEleven
    : public DialogScenario,
      public ::testing::WithParamInterface<TheOfferOfMoreMovesSellsTwelveMovesForTwelveGemsAndNotForElevenTable::Case> {
};

TEST_P(TheOfferOfMoreMovesSellsTwelveMovesForTwelveGemsAndNotForEleven, EachCase) {
    using namespace TheOfferOfMoreMovesSellsTwelveMovesForTwelveGemsAndNotForElevenTable;
    const Case c = GetParam();
    SCOPED_TRACE(std::to_string(c.gems) + " gems");
    startPlaying();
    setGems(c.gems);
    loseToTheOffer();
    ASSERT_EQ(dialogs(), List{"MenuPreGameOver"});
    tap("Canvas/MenuPreGameOver/Image/Buy");
    EXPECT_EQ(InitScript::Gems, c.sold ? c.gems - 12 : c.gems);
    // The default of -1 cannot be mistaken for a real count, so a missing entry fails the check as
    // well.
    EXPECT_EQ(hx::Prefs::getInt(PlayerKeys::Gems, -1), c.sold ? c.gems - 12 : c.gems) << "a sale is saved at once";
    EXPECT_EQ(LevelData::LimitAmount.get(), c.sold ? 12.f : 0.f);
    EXPECT_EQ(countOf(sounds(), "coins"), c.sold ? 1 : 0);
    if (c.sold) {
        EXPECT_EQ(dialogs(), List{});
        // The state is read before any time passes, to catch the short wait between the closing of
        // the offer and the return to play.
        EXPECT_EQ(state(), GameState::WaitAfterClose);
        seconds(1.1);
        EXPECT_EQ(state(), GameState::Playing) << "play resumes a second after the offer closes";
    } else {
        EXPECT_EQ(dialogs(), List{"MenuPreGameOver"});
        EXPECT_TRUE(under("MenuPreGameOver/Image/NotEnough").activeInHierarchy());
        // A refused sale must leave the level lost with the offer still up, so the player can
        // still close it.
        EXPECT_EQ(state(), GameState::GameOver);
        seconds(3.2);
        EXPECT_FALSE(under("MenuPreGameOver/Image/NotEnough").activeInHierarchy()) << "the note goes again";
    }
}
// The prefix puts the cases under "DialogScenario/", so a filter of DialogScenario* runs them
// together with the plain tests of the fixture.
INSTANTIATE_TEST_SUITE_P(
    DialogScenario, TheOfferOfMoreMovesSellsTwelveMovesForTwelveGemsAndNotForEleven,
    ::testing::ValuesIn(TheOfferOfMoreMovesSellsTwelveMovesForTwelveGemsAndNotForElevenTable::values),
    scenario::CaseName());

TEST_F(DialogScenario, ClosingTheOfferShowsTheGameOverDialogWhoseButtonLeadsToTheMap) {
    startPlaying();
    setGems(0);
    // The lambda brings the offer up first and only then reads the price's resting place, which
    // lets the value stay const. It has to be read before Buy is tapped, since the shake moves the
    // label.
    const float priceX = [&] {
        loseToTheOffer();
        return under("MenuPreGameOver/Image/Buy/Price").localPosition().x;
    }();
    tap("Canvas/MenuPreGameOver/Image/Buy"); // too few gems: the price shakes
    // Two frames are enough to be inside the shake but not past its end.
    frames(2);
    EXPECT_NE(under("MenuPreGameOver/Image/Buy/Price").localPosition().x, priceX) << "the price shakes";
    seconds(1);
    // The label must come back to where it started; a leftover offset would add up over repeated
    // taps.
    EXPECT_FLOAT_EQ(under("MenuPreGameOver/Image/Buy/Price").localPosition().x, priceX);
    tap("Canvas/MenuPreGameOver/Image/Close");
    EXPECT_EQ(e().sceneName(), "game") << "closing the offer is not leaving the level";
    EXPECT_EQ(countOf(sounds(), "gameOver"), 1);
    EXPECT_EQ(dialogs(), List{"MenuGameOver"});
    tap("Canvas/MenuGameOver/Image/ToMap");
    // The tap only asks for the map; a frame has to run before the scene name is read.
    frames(1);
    EXPECT_EQ(e().sceneName(), "map");
    EXPECT_EQ(dialogs(), List{}) << "the map opens without the play dialog";
}

namespace TheWinDialogCountsTheScoreUpInStepsOfFiveHundredTable {
struct Case {
    int score;
    List shown;
};
// For 1250 the label goes 0, 500, 1000, and the next step would pass the score, so 1250 itself is
// shown. A score of 0 never changes the label. For 1000 the last step already equals the exact
// score, so no further text appears.
const Case cases[] = {{1250, {"0", "500", "1000", "1250"}}, {0, {"0"}}, {1000, {"0", "500", "1000"}}};
} // namespace TheWinDialogCountsTheScoreUpInStepsOfFiveHundredTable

class TheWinDialogCountsTheScoreUpInStepsOfFiveHundred
    : public DialogScenario,
      public ::testing::WithParamInterface<TheWinDialogCountsTheScoreUpInStepsOfFiveHundredTable::Case> {};

// The score counts up by 500 a frame from the end of the opening, then shows the exact score.
TEST_P(TheWinDialogCountsTheScoreUpInStepsOfFiveHundred, EachCase) {
    using namespace TheWinDialogCountsTheScoreUpInStepsOfFiveHundredTable;
    const Case& c = GetParam();
    SCOPED_TRACE(c.score);
    startPlaying();
    // The score is set before the dialog is shown, because the count begins once the opening ends
    // and needs its final value by then.
    mainscript::Score(c.score);
    hx::GameObject& dialog = under(std::string(ObjectNames::MenuComplete));
    AnimationManager::Show(dialog);
    List shown;
    // Looks at the label after each single frame and keeps a text only when it differs from the
    // last one kept. The long stretch of "0" during the opening thus becomes one entry, while a
    // skipped step or an overshoot would still show in the list. The sixty frames have to cover
    // the opening and the whole count.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        const std::string now = textOf("MenuComplete/Image/Scores");
        if (shown.empty() || shown.back() != now) shown.push_back(now);
    }
    EXPECT_EQ(shown, c.shown);
}
INSTANTIATE_TEST_SUITE_P(DialogScenario, TheWinDialogCountsTheScoreUpInStepsOfFiveHundred,
                         ::testing::ValuesIn(TheWinDialogCountsTheScoreUpInStepsOfFiveHundredTable::cases),
                         scenario::CaseName());

TEST_F(DialogScenario, TheWinDialogsStarsComeHalfASecondApartEachFollowedByItsHit) {
    startPlaying();
    // 1 << 30 is 1073741824, far beyond any score reached here, so no star can come from the score
    // and the number set by hand on the next line decides alone.
    LevelData::star1 = LevelData::star2 = LevelData::star3 = 1 << 30;
    controller().stars = 3;
    AnimationManager::Show(under(std::string(ObjectNames::MenuComplete)));
    // Counted from the first star, the third comes after 1 s and its hit after 1.5 s, which leaves
    // a second of the 2.5 for the opening of the dialog.
    seconds(2.5);
    std::vector<int> starFrames, hitFrames;
    // The event log is read instead of the screen because it carries the frame number of each star
    // and each sound. Both lists are in order of time, so entry i of one belongs to entry i of the
    // other.
    for (const auto& ev : eventsOf("shown"))
        for (int i = 1; i <= 3; ++i)
            if (ev.value("object", "") == "Star" + std::to_string(i)) starFrames.push_back(ev.value("frame", -1));
    for (const auto& ev : eventsOf("sound"))
        if (ev.value("clip", "") == "hit") hitFrames.push_back(ev.value("frame", -1));
    // These are assertions that stop the test, since the loop below indexes three entries of both
    // lists.
    ASSERT_EQ(starFrames.size(), 3u);
    ASSERT_EQ(hitFrames.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Thirty frames are half a second at sixty frames a second; one frame either way is
        // allowed for rounding. With the same gap between stars, the hit of one star falls at
        // about the moment the next star appears.
        EXPECT_NEAR(hitFrames[i] - starFrames[i], 30, 1) << "star " << i + 1 << " is followed 0.5 s later by its hit";
        if (i > 0) {
            EXPECT_NEAR(starFrames[i] - starFrames[i - 1], 30, 1);
        }
    }
}

// With no stars won nothing is shown or played.
TEST_F(DialogScenario, TheWinDialogsStarsStayHiddenAndSilentWithNoStarsWon) {
    startPlaying();
    LevelData::star1 = LevelData::star2 = LevelData::star3 = 1 << 30;
    controller().stars = 0;
    AnimationManager::Show(under(std::string(ObjectNames::MenuComplete)));
    // Long enough for the first star and its hit to have come if one had been due.
    seconds(2);
    EXPECT_EQ(countOf(sounds(), "hit"), 0);
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(under("MenuComplete/Image/Star" + std::to_string(i)).activeSelf());
}

namespace ABoostBoughtWithExactlyItsPriceActsAtOnceAndLeavesNothingTable {
struct Case {
    int gems;
    bool sold;
};
// Four gems is the price on the button, three is one short.
const Case values[] = {Case{4, true}, Case{3, false}};
} // namespace ABoostBoughtWithExactlyItsPriceActsAtOnceAndLeavesNothingTable

class ABoostBoughtWithExactlyItsPriceActsAtOnceAndLeavesNothing
    : public DialogScenario,
      public ::testing::WithParamInterface<ABoostBoughtWithExactlyItsPriceActsAtOnceAndLeavesNothingTable::Case> {};

TEST_P(ABoostBoughtWithExactlyItsPriceActsAtOnceAndLeavesNothing, EachCase) {
    using namespace ABoostBoughtWithExactlyItsPriceActsAtOnceAndLeavesNothingTable;
    const Case c = GetParam();
    SCOPED_TRACE(std::to_string(c.gems) + " gems");
    startPlaying();
    setGems(c.gems);
    // The limit is noted before the shop opens, so the check for five more moves does not depend
    // on how many the level started with.
    const float moves = LevelData::LimitAmount.get();
    canvasHandlers().FiveBallsBoost(); // none left: the shop opens
    ASSERT_EQ(dialogs(), List{"BoostShop"});
    EXPECT_EQ(state(), GameState::Pause);
    EXPECT_EQ(textOf("BoostShop/Image/Title"), "Five moves");
    EXPECT_EQ(textOf("BoostShop/Image/Buy/Price"), "4");
    // The count is taken with the shop already open, so only clicks caused by the tap on Buy are
    // in the difference.
    const int clicks = countOf(sounds(), "click");
    tap("Canvas/BoostShop/Image/Buy");
    if (c.sold) {
        EXPECT_EQ(InitScript::Gems, 0);
        EXPECT_EQ(LevelData::LimitAmount.get(), moves + 5);
        // The default of -1 tells a count that was written back as 0 from one that was never
        // stored. The refused case below uses a default of 0, because there either is right.
        EXPECT_EQ(hx::Prefs::getInt(PlayerKeys::FiveBallsBoost, -1), 0) << "bought and spent at once";
        EXPECT_EQ(dialogs(), List{});
        seconds(1.1);
        EXPECT_EQ(state(), GameState::Playing);
    } else {
        EXPECT_EQ(InitScript::Gems, 3);
        EXPECT_EQ(LevelData::LimitAmount.get(), moves);
        EXPECT_EQ(hx::Prefs::getInt(PlayerKeys::FiveBallsBoost, 0), 0);
        EXPECT_EQ(countOf(sounds(), "click") - clicks, 2) << "a short purse clicks twice";
        EXPECT_TRUE(under("BoostShop/Image/NotEnough").activeInHierarchy());
        // The same wait after which play resumes in the sold case, so a level that resumed behind
        // the open shop would be caught.
        seconds(1.1);
        EXPECT_EQ(state(), GameState::Pause) << "the open shop holds the level";
    }
}
INSTANTIATE_TEST_SUITE_P(DialogScenario, ABoostBoughtWithExactlyItsPriceActsAtOnceAndLeavesNothing,
                         ::testing::ValuesIn(ABoostBoughtWithExactlyItsPriceActsAtOnceAndLeavesNothingTable::values),
                         scenario::CaseName());

TEST_F(DialogScenario, BoostButtonsSpendAStoredBoostInPlayAndDoNothingWhileTheShopHoldsTheLevel) {
    startPlaying();
    hx::Prefs::setInt(PlayerKeys::FiveBallsBoost, 2);
    // Writing the preference alone does not change the counts the running game holds; the reload
    // brings them in line with it.
    InitScript::Instance->ReloadBoosts();
    const float moves = LevelData::LimitAmount.get();
    canvasHandlers().FiveBallsBoost();
    EXPECT_EQ(LevelData::LimitAmount.get(), moves + 5);
    EXPECT_EQ(hx::Prefs::getInt(PlayerKeys::FiveBallsBoost, -1), 1);
    EXPECT_EQ(dialogs(), List{}) << "a stored boost is used without the shop";

    // The shop is opened for another boost while one five-moves boost is still stored. The button
    // would therefore have something to spend, and only the paused state can be what stops it.
    canvasHandlers().OpenBoostShop(BoostType::ColorBallBoost);
    ASSERT_EQ(state(), GameState::Pause);
    const int clicks = countOf(sounds(), "click");
    canvasHandlers().FiveBallsBoost();
    EXPECT_EQ(LevelData::LimitAmount.get(), moves + 5);
    EXPECT_EQ(hx::Prefs::getInt(PlayerKeys::FiveBallsBoost, -1), 1);
    EXPECT_EQ(countOf(sounds(), "click"), clicks) << "not even the click sounds";
}

TEST_F(DialogScenario, LeavingALevelFromTheSettingsGivesTheLifeBackAndGoesToTheMap) {
    startPlaying();
    // Three lives leave room for one more below the five that a refill gives, so the returned life
    // can be seen in the count.
    InitScript::Lifes = 3;
    tap("SettingsButton");
    EXPECT_EQ(dialogs(), List{"Settings"});
    tap("Canvas/Settings/Image/Quit");
    EXPECT_EQ(InitScript::Lifes, 4);
    EXPECT_EQ(hx::Prefs::getInt(PlayerKeys::Lifes, -1), 4);
    frames(1);
    EXPECT_EQ(e().sceneName(), "map");
}

TEST_F(DialogScenario, TheSoundSwitchesActAtOnceAreStoredAndShowInTheNextScene) {
    startPlaying();
    tap("SettingsButton");
    hx::GameObject& soundOff = under("Settings/Image/SoundOffBase/SoundOff/Off");
    hx::GameObject& musicOff = under("Settings/Image/MusicOffBase/MusicOff/Off");
    EXPECT_FALSE(soundOff.activeSelf()) << "a first launch has the sound on";
    tap("Canvas/Settings/Image/SoundOffBase/SoundOff");
    EXPECT_TRUE(soundOff.activeSelf());
    EXPECT_EQ(hx::Prefs::getInt(PlayerKeys::Sound, -1), 0);
    EXPECT_EQ(SoundBase::Instance->source()->volume(), 0.f);
    tap("Canvas/Settings/Image/MusicOffBase/MusicOff");
    EXPECT_TRUE(musicOff.activeSelf());
    EXPECT_EQ(hx::Prefs::getInt(PlayerKeys::Music, -1), 0);
    EXPECT_EQ(named("Music").getComponent<hx::AudioSource>()->volume(), 0.f);
    // Music is put back on while sound stays off. The next scene then has to show one switch each
    // way, which neither a reset to the defaults nor a mix-up of the two settings would produce.
    tap("Canvas/Settings/Image/MusicOffBase/MusicOff"); // and on again
    EXPECT_FALSE(musicOff.activeSelf());
    EXPECT_EQ(hx::Prefs::getInt(PlayerKeys::Music, -1), 1);
    EXPECT_EQ(named("Music").getComponent<hx::AudioSource>()->volume(), 1.f);

    tap("Canvas/Settings/Image/Quit");
    frames(1);
    ASSERT_EQ(e().sceneName(), "map");
    tap("SettingsButton");
    // Looked up again because the two references above belong to the level's scene, which has been
    // left.
    EXPECT_TRUE(under("Settings/Image/SoundOffBase/SoundOff/Off").activeSelf()) << "the stored switch shows";
    EXPECT_FALSE(under("Settings/Image/MusicOffBase/MusicOff/Off").activeSelf());
    EXPECT_EQ(SoundBase::Instance->source()->volume(), 0.f) << "the next scene starts with the stored setting";
}

namespace ThePlayDialogSpendsALifeOrOpensTheLifeShopTable {
struct Case {
    int lives;
    bool starts;
};
// One life is the smallest number that starts a level, and spending it leaves 0. With none the
// count must stay at 0 and not go below, which is why both cases expect the same number of lives.
const Case values[] = {Case{1, true}, Case{0, false}};
} // namespace ThePlayDialogSpendsALifeOrOpensTheLifeShopTable

class ThePlayDialogSpendsALifeOrOpensTheLifeShop
    : public DialogScenario,
      public ::testing::WithParamInterface<ThePlayDialogSpendsALifeOrOpensTheLifeShopTable::Case> {};

TEST_P(ThePlayDialogSpendsALifeOrOpensTheLifeShop, EachCase) {
    using namespace ThePlayDialogSpendsALifeOrOpensTheLifeShopTable;
    const Case c = GetParam();
    SCOPED_TRACE(std::to_string(c.lives) + " lives");
    startMap();
    InitScript::Lifes = c.lives;
    run("maplevel 1");
    ASSERT_EQ(dialogs(), List{"MenuPlay"});
    tap("Canvas/MenuPlay/Image/PlayButton");
    frames(1);
    EXPECT_EQ(InitScript::Lifes, 0);
    EXPECT_EQ(e().sceneName(), c.starts ? "game" : "map");
    if (!c.starts) {
        EXPECT_EQ(dialogs(), (List{"MenuPlay", "LiveShop"}));
    }
}
INSTANTIATE_TEST_SUITE_P(DialogScenario, ThePlayDialogSpendsALifeOrOpensTheLifeShop,
                         ::testing::ValuesIn(ThePlayDialogSpendsALifeOrOpensTheLifeShopTable::values),
                         scenario::CaseName());

TEST_F(DialogScenario, ALevelPickedOnTheMapIsStoredAndItsPlayDialogShowsItsGoalAndStars) {
    // The stars are stored before the map is started, so the map is built with levels 1 and 2
    // already won.
    hx::Prefs::setInt(PlayerKeys::StarsKey(1), 3);
    hx::Prefs::setInt(PlayerKeys::StarsKey(2), 2);
    startMap();
    run("maplevel 3");
    frames(1); // the labels of the dialog shown by the tap fill in on its first frame
    EXPECT_EQ(hx::Prefs::getInt(PlayerKeys::OpenLevel, 0), 3);
    EXPECT_EQ(textOf("MenuPlay/Image/Goal/TargetDescription"), "Clear the top");

    // The stars of the chosen level, as stored.
    tap("Canvas/MenuPlay/Image/Close");
    seconds(0.5);
    // The level is changed only in the preferences and the dialog is shown directly, without a tap
    // on the map. Two stars must appear, those stored for level 2, which shows that the dialog
    // reads the chosen level each time it is shown.
    hx::Prefs::setInt(PlayerKeys::OpenLevel, 2);
    AnimationManager::Show(under(std::string(ObjectNames::MenuPlay)));
    frames(1);
    EXPECT_TRUE(under("MenuPlay/Image/Star1").activeSelf());
    EXPECT_TRUE(under("MenuPlay/Image/Star2").activeSelf());
    EXPECT_FALSE(under("MenuPlay/Image/Star3").activeSelf());
}

namespace TheLifeShopRefillsLivesForTheGemsOnItsButtonTable {
struct Case {
    int gems;
    bool sold;
};
// Six gems is the exact price of a refill, five is one short.
const Case values[] = {Case{6, true}, Case{5, false}};
} // namespace TheLifeShopRefillsLivesForTheGemsOnItsButtonTable

class TheLifeShopRefillsLivesForTheGemsOnItsButton
    : public DialogScenario,
      public ::testing::WithParamInterface<TheLifeShopRefillsLivesForTheGemsOnItsButtonTable::Case> {};

TEST_P(TheLifeShopRefillsLivesForTheGemsOnItsButton, EachCase) {
    using namespace TheLifeShopRefillsLivesForTheGemsOnItsButtonTable;
    const Case c = GetParam();
    SCOPED_TRACE(std::to_string(c.gems) + " gems");
    startMap();
    // Having no lives is what makes the play button open the shop instead of the level.
    InitScript::Lifes = 0;
    setGems(c.gems);
    run("maplevel 1");
    tap("Canvas/MenuPlay/Image/PlayButton");
    ASSERT_EQ(dialogs(), (List{"MenuPlay", "LiveShop"}));
    tap("Canvas/LiveShop/Image/Refill");
    // One sale fills the lives up to five at once, from 0 here, whereas a refusal leaves both
    // counts as they were.
    EXPECT_EQ(InitScript::Lifes, c.sold ? 5 : 0);
    EXPECT_EQ(InitScript::Gems, c.sold ? 0 : 5);
    EXPECT_EQ(dialogs(), c.sold ? List{"MenuPlay"} : (List{"MenuPlay", "LiveShop"}))
        << "after a refill the play dialog is still there";
}
INSTANTIATE_TEST_SUITE_P(DialogScenario, TheLifeShopRefillsLivesForTheGemsOnItsButton,
                         ::testing::ValuesIn(TheLifeShopRefillsLivesForTheGemsOnItsButtonTable::values),
                         scenario::CaseName());

namespace StarsWonForTheFirstTimeEarnOneGemEachTable {
struct Case {
    int stored, won, gems;
    const char* line;
};
// Only the gain over the stored stars pays: 3 - 0 gives three gems and 2 - 1 gives one, with the
// singular wording. Two stars after a stored three give none and take none away, and the null line
// means the note stays hidden.
const Case cases[] = {{0, 3, 3, "+3 gems"}, {1, 2, 1, "+1 gem"}, {3, 2, 0, nullptr}};
} // namespace StarsWonForTheFirstTimeEarnOneGemEachTable

class StarsWonForTheFirstTimeEarnOneGemEach
    : public DialogScenario,
      public ::testing::WithParamInterface<StarsWonForTheFirstTimeEarnOneGemEachTable::Case> {};

// Each star won for the first time on a level gives one gem, shown in the win dialog.
TEST_P(StarsWonForTheFirstTimeEarnOneGemEach, EachCase) {
    using namespace StarsWonForTheFirstTimeEarnOneGemEachTable;
    const Case& c = GetParam();
    SCOPED_TRACE(std::to_string(c.stored) + " stored, " + std::to_string(c.won) + " won");
    // The earlier result has to be in place before the win, since the gems come from comparing the
    // two.
    hx::Prefs::setInt(PlayerKeys::StarsKey(1), c.stored);
    startPlaying();
    setGems(0);
    LevelData::star1 = LevelData::star2 = LevelData::star3 = 1 << 30;
    controller().stars = c.won;
    LevelData::LimitAmount = 0;
    GamePlay::Instance->GameStatus(GameState::Win);
    // The dialog comes only after the win sequence has run its course, so the wait is generous.
    seconds(8);
    ASSERT_EQ(dialogs(), List{"MenuComplete"});
    EXPECT_EQ(InitScript::Gems, c.gems);
    EXPECT_EQ(hx::Prefs::getInt(PlayerKeys::Gems, -1), c.gems);
    EXPECT_EQ(under("MenuComplete/Image/GemsWon").activeSelf(), c.line != nullptr);
    if (c.line) {
        EXPECT_EQ(textOf("MenuComplete/Image/GemsWon/Text"), c.line);
    }
    tap("Canvas/MenuComplete/Image/Next");
    frames(1);
    EXPECT_EQ(e().sceneName(), "map");
}
INSTANTIATE_TEST_SUITE_P(DialogScenario, StarsWonForTheFirstTimeEarnOneGemEach,
                         ::testing::ValuesIn(StarsWonForTheFirstTimeEarnOneGemEachTable::cases), scenario::CaseName());

// A release over an open dialog belongs to the dialog: it never launches the ball.
TEST_F(DialogScenario, AReleaseOverAnOpenDialogDoesNotShoot) {
    startPlaying();
    run("idle 10");
    const float moves = LevelData::LimitAmount.get();
    tap("SettingsButton");
    // The same shot is tried again once the dialog is closed. Without that second try, an
    // unchanged limit here could also come from an aim that never shoots.
    run("shoot 0 2\nseconds 2");
    EXPECT_EQ(LevelData::LimitAmount.get(), moves);
    tap("Canvas/Settings/Image/Close");
    run("seconds 0.5\nshoot 0 2\nseconds 2");
    EXPECT_EQ(LevelData::LimitAmount.get(), moves - 1) << "with the dialog gone the same release shoots";
}

} // namespace

namespace {

// Whether the object at `path` is active, from a `dump objects` line.
bool activeIn(const nlohmann::json& objects, const std::string& path) {
    // Paths are compared whole and the first match decides. An object without an "active" field
    // counts as inactive.
    for (const auto& o : objects.at("objects"))
        if (o.value("path", "") == path) return o.value("active", false);
    // Records a failure without stopping, as the fatal assertions cannot be used in a function
    // that returns a value. A mistyped path is thus reported by name and not taken for a switch
    // that is off.
    ADD_FAILURE() << "no object " << path;
    return false;
}

// The switches are kept in the player's profile: a restart of the game shows them as they were left.
TEST(DialogProfile, TheSoundSwitchIsKeptAcrossARestart) {
    // Holds both scripts and the profile. It has to outlive the two runs, because the profile
    // written by the first is what the second reads.
    TempDir dir;
    const std::string marker = "Canvas/Settings/Image/SoundOffBase/SoundOff/Off";
    // Only this script taps the switch; the other just opens the settings and looks. Each dumps
    // once, hence the single line of output expected from each run.
    writeFile(dir / "switch.txt", "tap SettingsButton\ntap SoundOff\nframes 2\ndump objects\n");
    writeFile(dir / "look.txt", "tap SettingsButton\nframes 2\ndump objects\n");
    // On the map, where the settings sit in a corner.
    const std::vector<std::string> common = {
        "--headless", "--scene", "map", "--no-ads", "--profile", (dir / "profile").string(), "--script"};
    // The shared arguments end with "--script", so the script's path has to be the next thing
    // added.
    auto args = [&](const char* script) {
        auto a = common;
        a.push_back((dir / script).string());
        return a;
    };
    RunResult first = runHexpop(dir, args("switch.txt"));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    auto lines = jsonLines(first);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(activeIn(lines[0], marker)) << "switched off";

    RunResult second = runHexpop(dir, args("look.txt"));
    ASSERT_EQ(second.exitCode, 0) << second.err;
    lines = jsonLines(second);
    ASSERT_EQ(lines.size(), 1u);
    // The second run is a new process, so nothing kept in memory by the first can explain the
    // mark.
    EXPECT_TRUE(activeIn(lines[0], marker)) << "still off after the restart";
}

} // namespace

namespace {

namespace RetrySpendsALifeAndPlaysTheSameLevelOrOpensTheLifeShopTable {
struct Case {
    int lives;
    bool starts;
};
const Case values[] = {Case{3, true}, Case{0, false}};
} // namespace RetrySpendsALifeAndPlaysTheSameLevelOrOpensTheLifeShopTable

class RetrySpendsALifeAndPlaysTheSameLevelOrOpensTheLifeShop
    : public DialogScenario,
      public ::testing::WithParamInterface<RetrySpendsALifeAndPlaysTheSameLevelOrOpensTheLifeShopTable::Case> {};

// Retry on the game-over dialog: with a life left it is spent and the same level starts again; with
// none the life shop opens in the level and nothing loads.
TEST_P(RetrySpendsALifeAndPlaysTheSameLevelOrOpensTheLifeShop, EachCase) {
    using namespace RetrySpendsALifeAndPlaysTheSameLevelOrOpensTheLifeShopTable;
    const Case c = GetParam();
    SCOPED_TRACE(std::to_string(c.lives) + " lives");
    startPlaying();
    // Noted before the level is lost, to compare with the level stored after Retry.
    const int level = hx::Prefs::getInt(PlayerKeys::OpenLevel, 0);
    setGems(0);
    loseToTheOffer();
    tap("Canvas/MenuPreGameOver/Image/Close");
    ASSERT_EQ(dialogs(), List{"MenuGameOver"});
    InitScript::Lifes = c.lives;
    tap("Canvas/MenuGameOver/Image/Retry");
    frames(1);
    EXPECT_EQ(InitScript::Lifes, c.starts ? c.lives - 1 : 0);
    EXPECT_EQ(hx::Prefs::getInt(PlayerKeys::OpenLevel, 0), level) << "the same level";
    if (c.starts) {
        EXPECT_EQ(e().sceneName(), "game");
        // The scene is called "game" before and after Retry, so its name alone proves nothing. The
        // state of a level that has not begun play, together with the empty dialog list, shows
        // that it was loaded again.
        EXPECT_EQ(dumpNow().at("state"), "BlockedGame") << "the level starts afresh";
        EXPECT_EQ(dialogs(), List{});
    } else {
        EXPECT_EQ(dialogs(), (List{"MenuGameOver", "LiveShop"}));
        // Lives bought there let Retry start the level.
        setGems(6);
        tap("Canvas/LiveShop/Image/Refill");
        EXPECT_EQ(InitScript::Lifes, 5);
        seconds(0.5);
        tap("Canvas/MenuGameOver/Image/Retry");
        frames(1);
        // The refill gave five lives and Retry spends one of them, leaving four.
        EXPECT_EQ(InitScript::Lifes, 4);
        EXPECT_EQ(dialogs(), List{});
    }
}
INSTANTIATE_TEST_SUITE_P(DialogScenario, RetrySpendsALifeAndPlaysTheSameLevelOrOpensTheLifeShop,
                         ::testing::ValuesIn(RetrySpendsALifeAndPlaysTheSameLevelOrOpensTheLifeShopTable::values),
                         scenario::CaseName());

// The lives at the top of the map open the life shop (not at full lives). Over the play dialog the
// shop keeps that dialog's window out of sight, and gives it back when it closes.
TEST_F(DialogScenario, TheLivesOnTheMapOpenTheLifeShopWhichHidesThePlayDialogUnderIt) {
    startMap();
    tap("Canvas/MapHud/Lives");
    EXPECT_EQ(dialogs(), List{}) << "with full lives there is nothing to buy";
    // Any number below full makes the button open the shop; two also shows that the player need
    // not be out of lives.
    InitScript::Lifes = 2;
    tap("Canvas/MapHud/Lives");
    EXPECT_EQ(dialogs(), List{"LiveShop"});
    tap("Canvas/LiveShop/Image/Close");
    seconds(0.5);

    InitScript::Lifes = 0;
    run("maplevel 1");
    tap("Canvas/MenuPlay/Image/PlayButton");
    ASSERT_EQ(dialogs(), (List{"MenuPlay", "LiveShop"}));
    // The window inside the dialog is hidden, not the dialog itself, so MenuPlay stays in the list
    // of open dialogs.
    EXPECT_FALSE(under("MenuPlay/Image").activeSelf()) << "its ribbon would stand out above the shop's";
    tap("Canvas/LiveShop/Image/Close");
    seconds(0.5);
    EXPECT_EQ(dialogs(), List{"MenuPlay"});
    EXPECT_TRUE(under("MenuPlay/Image").activeSelf());

    // The countdown sits between the heart and the offer, clear of both.
    tap("Canvas/MenuPlay/Image/Close");
    seconds(0.5);
    // The shop is opened from the top of the map this time, and half a second passes before
    // measuring so that its opening is over.
    InitScript::Lifes = 2;
    tap("Canvas/MapHud/Lives");
    seconds(0.5);
    ASSERT_EQ(dialogs(), List{"LiveShop"});
    // Gives the bottom and top edge of an object, taking its position as its middle: at y 10 with
    // a height of 40 they are -10 and 30. The three objects share one parent, so their edges can
    // be compared directly, and edges that just touch are accepted.
    auto box = [&](const std::string& path) {
        auto* r = under(path).getComponent<hx::UiRect>();
        const float y = r->anchoredPosition().y;
        return std::pair{y - r->size().y / 2, y + r->size().y / 2};
    };
    const auto timer = box("LiveShop/Image/LifeTimer");
    const auto offer = box("LiveShop/Image/Offer");
    const auto heart = box("LiveShop/Image/Heart");
    EXPECT_LE(offer.second, timer.first) << "the offer is below the countdown";
    EXPECT_LE(timer.second, heart.first) << "the heart is above it";
}

} // namespace
