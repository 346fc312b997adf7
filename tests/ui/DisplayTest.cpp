// The level's display: the labels and what they show, the low-moves warning, the score bar with its
// star markers, the praise popup and the dump's "hud".
#include "support/ShotFixture.h"

#include <algorithm>
#include <set>

#include "core/ModeGame.h"
#include "platform/anim/Animation.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "play/LevelState.h"
#include "ui/Counter.h"
#include "ui/ProgressBarScript.h"
#include "ui/TargetIcon.h"

using namespace scenario;

namespace {

std::string levelWithStars(int s1, int s2, int s3, int moves = 20) {
    return tileMapLevel({{"GM", "0"},
                         {"LMT", std::to_string(moves)},
                         {"STAR1", std::to_string(s1)},
                         {"STAR2", std::to_string(s2)},
                         {"STAR3", std::to_string(s3)}},
                        {{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2}, {3, 1, 2, 3, 1, 2, 3, 1, 2, 3}});
}

class DisplayTest : public ShotTest {
protected:
    void startPlaying(const std::string& level = levelWithStars(1000, 2000, 3000)) {
        start(level);
        run("play");
        ASSERT_EQ(state(), GameState::Playing);
    }
    hx::GameObject& hud(std::string_view path) {
        hx::GameObject* o = named(ObjectNames::Canvas).findChild(path);
        EXPECT_NE(o, nullptr) << "no " << path;
        if (!o) throw std::runtime_error("missing " + std::string(path));
        return *o;
    }
    std::string textOf(std::string_view path) { return hud(path).getComponent<hx::UiText>()->text; }
    ProgressBarScript& bar() {
        EXPECT_NE(ProgressBarScript::Instance.get(), nullptr);
        return *ProgressBarScript::Instance.get();
    }
};

TEST(CounterText, GetPlusShowsAPlusForNothingLeftAndElseTheCount) {
    const std::pair<int, const char*> cases[] = {{0, "+"}, {-1, "+"}, {-7, "+"}, {1, "1"}, {3, "3"}, {12, "12"}};
    for (auto [count, shown] : cases) EXPECT_EQ(Counter::GetPlus(count), shown) << count;
}

TEST(CounterText, MovesAreTheirShortestDecimalText) {
    const std::pair<float, const char*> cases[] = {{34, "34"}, {0, "0"}, {5, "5"}, {2.5f, "2.5"}, {17.25f, "17.25"}};
    for (auto [moves, shown] : cases) EXPECT_EQ(Counter::MovesText(moves), shown) << moves;
}

TEST_F(DisplayTest, TheTargetLabelCountsTowardsTheGoalOfTheMode) {
    startPlaying();
    struct Case {
        ModeGame mode;
        int counted;
        int total;
        const char* shown;
    };
    const Case cases[] = {{ModeGame::Vertical, 9, 0, "6/6"},   {ModeGame::Vertical, 3, 0, "3/6"},
                          {ModeGame::Vertical, -2, 0, "0/6"},  {ModeGame::Rounded, 0, 0, "0/1"},
                          {ModeGame::Rounded, 4, 0, "1/1"},    {ModeGame::Animals, 4, 12, "4/12"},
                          {ModeGame::Animals, 15, 12, "15/12"}};
    for (const Case& c : cases) {
        LevelData::mode = c.mode;
        controller().TargetCounter1(c.counted);
        controller().TotalTargets = c.total;
        frames(1);
        EXPECT_EQ(textOf("Hud/TargetBox/Target"), c.shown) << Modes::name(c.mode) << " " << c.counted;
    }
}

TEST_F(DisplayTest, LabelsShowThePlayersNumbersByTheirNames) {
    startPlaying();
    mainscript::Score(4321);
    LevelData::LimitAmount = 17;
    hx::Prefs::setInt("OpenLevel", 7);
    hx::Prefs::setInt("FiveBallsBoost", 2);
    InitScriptName::InitScript::Instance->ReloadBoosts();
    InitScriptName::InitScript::Gems = 9;
    frames(1);
    EXPECT_EQ(textOf("Hud/Score"), "4321");
    EXPECT_EQ(textOf("Hud/MovesBadge/Moves"), "17");
    EXPECT_EQ(textOf("Hud/Level"), "7");
    EXPECT_EQ(textOf("Wallet/GemsRow/Gems"), "9");
    EXPECT_EQ(textOf("BoostBar/BoostFive/Badge/5BallsBoost"), "2");
    // A caption is no counter: its text is never rewritten.
    EXPECT_EQ(textOf("Hud/LevelCaption"), "Level");
}

TEST_F(DisplayTest, TheLivesLabelClipsLivesAboveTheCapAndStoresThem) {
    startPlaying();
    InitScriptName::InitScript::Lifes = 7;
    frames(1);
    EXPECT_EQ(textOf("Wallet/LivesRow/Lifes"), "5");
    EXPECT_EQ(hx::Prefs::getInt("Lifes", 0), 5);
}

// With the last five moves in play the number turns red and pulses, and each pulse starts with the
// alert; a paused level or a sixth move left does neither.
TEST_F(DisplayTest, TheLastMovesWarnOnlyWhileTheLevelIsPlayed) {
    struct Case {
        float moves;
        bool pause;
        bool warns;
    };
    const Case cases[] = {{5, false, true}, {1, false, true}, {6, false, false}, {5, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.moves << (c.pause ? " paused" : ""));
        startPlaying();
        hx::GameObject& label = hud("Hud/MovesBadge/Moves");
        const hx::Color before = label.getComponent<hx::UiText>()->color;
        if (c.pause) GamePlay::Instance->GameStatus(GameState::Pause);
        const int alertsBefore = countOf(sounds(), "alert");
        LevelData::LimitAmount = c.moves;
        frames(2);
        const bool red = label.getComponent<hx::UiText>()->color == hx::Color{1, 0, 0, 1};
        EXPECT_EQ(red, c.warns);
        EXPECT_EQ(label.getComponent<hx::UiText>()->color == before, !c.warns);
        EXPECT_EQ(label.getComponent<hx::Animation>()->isPlaying(), c.warns);
        EXPECT_EQ(countOf(sounds(), "alert") - alertsBefore, c.warns ? 1 : 0);
        if (!c.warns) continue;
        // The pulse lasts 2 s; when it has ended the warning starts it again, with the alert.
        seconds(2.1);
        EXPECT_EQ(countOf(sounds(), "alert") - alertsBefore, 2);
    }
}

// Markers at the first two thresholds' whole-percent share of the third, from the bar's left end.
TEST_F(DisplayTest, StarMarkersStandAtTheirThresholdsAlongTheBar) {
    struct Case {
        int s1, s2, s3;
        float at1, at2;
    };
    const Case cases[] = {{1000, 2000, 3000, 0.33f, 0.66f}, {2100, 3600, 5200, 0.40f, 0.69f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s3);
        startPlaying(levelWithStars(c.s1, c.s2, c.s3));
        hx::GameObject& b = hud("Hud/ProgressBar");
        const float w = b.getComponent<hx::UiRect>()->size().x;
        ASSERT_GT(w, 0);
        auto along = [&](const char* star) {
            return (hud(std::string("Hud/ProgressBar/") + star).localPosition().x + w / 2) / w;
        };
        EXPECT_NEAR(along("Star1"), c.at1, 1e-4);
        EXPECT_NEAR(along("Star2"), c.at2, 1e-4);
        EXPECT_NEAR(along("Star3"), 1.0f, 1e-4); // the third threshold is the bar's end
    }
}

// The stars are drawn inside the bar and apart, however close the thresholds (level 1: 900, 1320,
// 1330), while each stays as near its marker as that allows.
TEST(ScoreBarStars, DrawnInsideTheBarAndApart) {
    const float w = 160, m = ProgressBarScript::kMarkSize;
    struct Case {
        const char* what;
        float at[3];
    };
    const Case cases[] = {
        {"spread out", {-27, 26, 80}},           // 33 %, 66 %, the end
        {"the last two together", {29, 78, 80}}, // level 1
        {"all three together", {78, 79, 80}},
        {"all at the start", {-80, -80, -80}},
    };
    for (const auto& c : cases) {
        float drawn[3];
        ProgressBarScript::spreadMarks(w, c.at, drawn);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(drawn[i] - m / 2, -w / 2 - 1e-4f) << c.what << " star " << i + 1;
            EXPECT_LE(drawn[i] + m / 2, w / 2 + 1e-4f) << c.what << " star " << i + 1;
            if (i > 0) {
                EXPECT_GE(drawn[i] - drawn[i - 1], 0.9f * m - 1e-4f) << c.what << " stars " << i << ", " << i + 1;
            }
        }
    }
    float drawn[3];
    const float apart[3] = {-27, 26, 80};
    ProgressBarScript::spreadMarks(w, apart, drawn);
    EXPECT_FLOAT_EQ(drawn[0], -27) << "a star with room stays on its marker";
    EXPECT_FLOAT_EQ(drawn[1], 26);
    EXPECT_FLOAT_EQ(drawn[2], w / 2 - m / 2) << "the last one is pulled in from the end";
}

TEST_F(DisplayTest, TheBarFillsNoFurtherThanFullAndAFullBarEmptiesWhenAsked) {
    startPlaying();
    ProgressBarScript& b = bar();
    const float full = b.maxWidth;
    ASSERT_GT(full, 0);
    b.UpdateDisplay(1.5f);
    EXPECT_EQ(b.slider->value(), full);
    EXPECT_TRUE(b.IsFull());
    EXPECT_EQ(b.slider->value(), 0);
    EXPECT_FALSE(b.IsFull());
    b.UpdateDisplay(0.25f);
    b.AddValue(0.5f);
    EXPECT_NEAR(b.fraction(), 0.75f, 1e-5);
    EXPECT_FALSE(b.IsFull());
    EXPECT_NEAR(b.fraction(), 0.75f, 1e-5);
}

// The bar follows the score against the third threshold; the stars inside the markers light up as the
// score passes each threshold.
TEST_F(DisplayTest, TheBarAndItsStarsFollowTheScore) {
    startPlaying();
    struct Case {
        int score;
        double fraction;
        std::vector<bool> lit;
    };
    const Case cases[] = {{0, 0, {false, false, false}},
                          {1500, 0.5, {true, false, false}},
                          {2400, 0.8, {true, true, false}},
                          {4500, 1, {true, true, true}}};
    for (const Case& c : cases) {
        mainscript::Score(c.score);
        frames(1);
        EXPECT_NEAR(bar().fraction(), c.fraction, 1e-5) << c.score;
        EXPECT_NEAR(dumpNow()["hud"]["progress"].get<double>(), c.fraction, 1e-3) << c.score;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(hud("Hud/ProgressBar/Star" + std::to_string(i + 1) + "/Reached").activeSelf(), c.lit[i])
                << c.score << " star " << i + 1;
    }
}

TEST_F(DisplayTest, TheDumpShowsTheDisplaysTextsAndNothingForHiddenLabels) {
    startPlaying(levelWithStars(1000, 2000, 3000, 12));
    mainscript::Score(750);
    frames(1);
    nlohmann::json h = dumpNow()["hud"];
    EXPECT_EQ(h["moves"], "12");
    EXPECT_EQ(h["score"], "750");
    EXPECT_EQ(h["level"], "1");
    EXPECT_EQ(h["target"], textOf("Hud/TargetBox/Target"));
    EXPECT_EQ(h["lives"], "5");
    EXPECT_EQ(h["gems"], "5");
    // No boost owned: each button offers the shop.
    EXPECT_EQ(h["5BallsBoost"], "+");
    EXPECT_EQ(h["ColorBallBoost"], "+");
    EXPECT_EQ(h["FireBallBoost"], "+");
    EXPECT_NEAR(h["progress"].get<double>(), 0.25, 1e-3);
}

// Each showing picks a picture at random and says its word, then the popup's own sparkle; the
// popup speaks at the effects volume and hides itself after 2 s.
TEST_F(DisplayTest, PraiseSaysTheWordOfThePictureItShows) {
    startPlaying();
    hx::GameObject& popup = *controller().perfect.get();
    // It draws over the display but under the pre-level panel and every dialog.
    EXPECT_GT(popup.siblingIndex(), hud("Hud").siblingIndex());
    EXPECT_LT(popup.siblingIndex(), panel(ObjectNames::PreTutorial)->siblingIndex());
    EXPECT_LT(popup.siblingIndex(), panel(ObjectNames::MenuComplete)->siblingIndex());
    auto* image = popup.getComponent<hx::UiImage>();
    const std::vector<std::string> words = {"praise_great", "praise_amazing", "praise_perfect"};
    std::set<std::string> seen;
    for (int i = 0; i < 12; ++i) {
        const std::size_t before = sounds().size();
        popup.setActive(true);
        const std::vector<std::string> all = sounds();
        const std::vector<std::string> heard(all.begin() + std::ptrdiff_t(before), all.end());
        const auto k = std::find(words.begin(), words.end(), image->sprite);
        ASSERT_NE(k, words.end()) << image->sprite;
        EXPECT_EQ(heard, (std::vector<std::string>{*k, "perfect"}));
        seen.insert(image->sprite);
        seconds(1.9);
        EXPECT_TRUE(popup.activeSelf());
        seconds(0.2);
        EXPECT_FALSE(popup.activeSelf());
    }
    EXPECT_EQ(seen.size(), 3u) << "twelve showings use every picture";

    auto* sparks = named("PerfectParticles").getComponent<hx::ParticleSystem>();
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->sortingLayer, 2);
    EXPECT_FALSE(sparks->isAlive());

    // With the effects switched off the praise is silent too; its sparks fly all the same.
    SoundBase::Instance->source()->setVolume(0);
    popup.setActive(true);
    EXPECT_EQ(popup.getComponent<hx::AudioSource>()->volume(), 0);
    EXPECT_TRUE(sparks->isAlive());
}

// The icon is laid out before the level file is read; what it shows must be the goal of the level
// that was loaded.
TEST_F(DisplayTest, TheTargetIconAndTextShowTheGoalOfTheLevelPlayed) {
    Rows round(10);
    round[7] = {0, 0, 0, 0, 3, 3};
    round[8] = {0, 0, 0, 0, 1, 7, 1};
    round[9] = {0, 0, 0, 0, 5, 5};
    const Rows hanging = {{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2}, {3, 1, 2, 3, 1, 2, 3, 1, 2, 3}};
    struct Case {
        const char* mode;
        const Rows* rows;
        const char* art;
        const char* text;
    };
    const Case cases[] = {{"1", &round, "ball_centerball", "Rescue the Big Cherry Monster"},
                          {"0", &hanging, "target_star", "Clear the top"},
                          {"2", &hanging, "animal", ""}}; // no picture of its own: as laid out
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        start(tileMapLevel({{"GM", c.mode}, {"LMT", "30"}, {"STAR1", "50"}, {"STAR2", "100"}, {"STAR3", "200"}},
                           *c.rows));
        EXPECT_EQ(hud("Hud/TargetBox/TargetIcon").getComponent<hx::UiImage>()->sprite, c.art);
        EXPECT_EQ(Counter::GetTarget(), c.text);
    }
}

// On the map the goal is the chosen level's target kind, not the mode of the last level played.
TEST(CounterOnTheMap, TheTargetTextIsTheChosenLevelsKind) {
    LevelState::ResetProcess();
    hx::Prefs::useMemoryStore();
    hx::Engine engine;
    engine.registerScene(1, "map", [](hx::Engine& e) {
        e.create("Init").addComponent<InitScriptName::InitScript>();
        hx::GameObject& label = e.create("TargetDescription");
        label.addComponent<hx::UiText>();
        label.addComponent<Counter>();
    });
    ASSERT_TRUE(engine.loadSceneNow("map"));
    engine.frame(1.f / 60);
    LevelData::mode = ModeGame::Vertical;
    auto* label = engine.find("TargetDescription")->getComponent<hx::UiText>();
    const std::pair<Target, const char*> cases[] = {
        {Target::Cherry, "Rescue the Big Cherry Monster"}, {Target::Top, "Clear the top"}, {Target(2), ""}};
    for (auto [kind, text] : cases) {
        InitScriptName::InitScript::Instance->currentTarget = kind;
        engine.frame(1.f / 60);
        EXPECT_EQ(label->text, text) << int(kind);
    }
    LevelState::ResetProcess();
}

} // namespace

namespace {

TEST_F(DisplayTest, TheSwapRingShowsOnlyWhileANextBallWaits) {
    start(levelWithStars(1000, 2000, 3000));
    frames(2);
    auto ring = [&] { return hud("Change").getComponent<hx::UiImage>()->enabled(); };
    ASSERT_EQ(named(ObjectNames::BoxSecond).getComponent<Grid>()->Busy(), nullptr);
    EXPECT_FALSE(ring()) << "before play no ball waits";
    run("play\nidle");
    ASSERT_NE(named(ObjectNames::BoxSecond).getComponent<Grid>()->Busy(), nullptr);
    EXPECT_TRUE(ring());
    EXPECT_TRUE(hud("Change/Swap").getComponent<hx::UiImage>()->enabled());
}

} // namespace
