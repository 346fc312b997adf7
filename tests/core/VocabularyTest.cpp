/*
 * Pins down the numbers, tags, texts and drawing orders that the rest of the game takes from the
 * core enumerations and their helper functions. The tests need no running level and share no
 * state, so they can run in any order. Most of them walk a local table through one or more helpers
 * and print the failing entry with the message. Conversions that can fail return an optional,
 * while name and text lookups answer an unknown value with an empty string.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/BallColor.h"
#include "core/BoostType.h"
#include "core/DrawingOrder.h"
#include "core/GameState.h"
#include "core/MissionType.h"
#include "core/ModeGame.h"
#include "core/ObjectNames.h"
#include "core/Target.h"

namespace {

// Level files, stored values and comparisons use these numbers; a renumbered enumerator breaks
// every saved game and level file.
TEST(VocabularyTest, EnumerationsKeepTheirNumbers) {
    struct Case {
        int actual;
        int expected;
        const char* what;
    };
    // Colours count from 1, which leaves 0 free to mean no colour, while the other enumerations
    // here count from 0. The expected numbers are written out, so inserting an enumerator in the
    // middle shows up as a failure for those after it.
    const Case cases[] = {
        {int(BallColor::blue), 1, "blue"},
        {int(BallColor::green), 2, "green"},
        {int(BallColor::red), 3, "red"},
        {int(BallColor::violet), 4, "violet"},
        {int(BallColor::yellow), 5, "yellow"},
        {int(BallColor::random), 6, "random"},
        {int(BallColor::centerball), 7, "centerball"},
        {int(GameState::Playing), 0, "Playing"},
        {int(GameState::Highscore), 1, "Highscore"},
        {int(GameState::GameOver), 2, "GameOver"},
        {int(GameState::Pause), 3, "Pause"},
        {int(GameState::Win), 4, "Win"},
        {int(GameState::WaitForPopup), 5, "WaitForPopup"},
        {int(GameState::WaitAfterClose), 6, "WaitAfterClose"},
        {int(GameState::BlockedGame), 7, "BlockedGame"},
        {int(GameState::Tutorial), 8, "Tutorial"},
        {int(GameState::PreTutorial), 9, "PreTutorial"},
        {int(GameState::WaitForTarget2), 10, "WaitForTarget2"},
        {int(ModeGame::Vertical), 0, "Vertical"},
        {int(ModeGame::Rounded), 1, "Rounded"},
        {int(ModeGame::Animals), 2, "Animals"},
        {int(MissionType::Stars), 0, "Stars"},
        {int(MissionType::CircleEntity), 1, "CircleEntity"},
        {int(MissionType::Entity), 2, "Entity"},
        {int(BoostType::FiveBallsBoost), 0, "FiveBallsBoost"},
        {int(BoostType::ColorBallBoost), 1, "ColorBallBoost"},
        {int(BoostType::FireBallBoost), 2, "FireBallBoost"},
        {int(Target::Top), 0, "Top"},
        {int(Target::Cherry), 1, "Cherry"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

// Each colour must survive the way to its tag and back, and to its number and back.
// BallColor::random is left out of this table although it has a number.
TEST(VocabularyTest, ColourTagsAndSpritesRoundTrip) {
    struct Case {
        BallColor color;
        const char* tag;
        const char* sprite;
    };
    const Case cases[] = {
        {BallColor::blue, "blue", "ball_blue"},       {BallColor::green, "green", "ball_green"},
        {BallColor::red, "red", "ball_red"},          {BallColor::violet, "violet", "ball_violet"},
        {BallColor::yellow, "yellow", "ball_yellow"}, {BallColor::centerball, "centerball", "ball_centerball"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BallColors::name(c.color), c.tag);
        EXPECT_EQ(BallColors::spriteName(c.color), c.sprite);
        // Asserted, not just expected, because the next line dereferences the optional.
        ASSERT_TRUE(BallColors::fromTag(c.tag).has_value()) << c.tag;
        EXPECT_EQ(*BallColors::fromTag(c.tag), c.color);
        EXPECT_EQ(BallColors::fromInt(int(c.color)), c.color);
    }
}

TEST(VocabularyTest, TagsThatAreNoColourNameDoNotParse) {
    // Matching is exact: a capital letter, a space at either end or the sprite's prefix is enough
    // to make a tag fail. The message quotes the tag so that such spaces can be seen.
    for (const char* tag : {"Ball", "empty", "animal", "black_hole", "light", "cloud", "Mesh", "Blue", "RED", " red",
                            "red ", "", "ball_red"})
        EXPECT_FALSE(BallColors::fromTag(tag).has_value()) << '"' << tag << '"';
}

TEST(VocabularyTest, OnlyThePlainColourTagsCountAsColoursInPlay) {
    struct Case {
        const char* tag;
        bool counts;
    };
    // A narrower question than parsing: "centerball" does parse as a colour, yet it does not count
    // here.
    const Case cases[] = {
        {"blue", true},  {"green", true},  {"red", true},         {"violet", true},  {"yellow", true},
        {"Ball", false}, {"empty", false}, {"centerball", false}, {"random", false}, {"animal", false},
        {"Mesh", false}, {"", false},      {"Yellow", false},
    };
    for (const Case& c : cases) EXPECT_EQ(BallColors::countsAsColorInPlay(c.tag), c.counts) << c.tag;
}

TEST(VocabularyTest, NumbersOutsideTheColoursHaveNoName) {
    // 0 and 8 lie directly outside the numbered range of 1 to 7, so an error of one at either end
    // is caught.
    for (int v : {0, -1, 8, 100}) {
        EXPECT_FALSE(BallColors::fromInt(v).has_value()) << v;
        EXPECT_EQ(BallColors::name(BallColor(v)), "") << v;
        EXPECT_EQ(BallColors::spriteName(BallColor(v)), "") << v;
    }
    // Playable is narrower than named: 1 to 5 pass, while 6 (random) and 7 (centerball) are
    // refused.
    for (int v = 0; v <= 8; ++v) EXPECT_EQ(BallColors::isPlayable(v), v >= 1 && v <= 5) << v;
}

TEST(VocabularyTest, GoalTextsByModeAndTarget) {
    EXPECT_EQ(Modes::goalText(ModeGame::Vertical), "Clear the top");
    EXPECT_EQ(Modes::goalText(ModeGame::Rounded), "Rescue the Big Cherry Monster");
    EXPECT_EQ(Modes::goalText(ModeGame::Animals), "");
    EXPECT_EQ(Targets::goalText(Target::Top), "Clear the top");
    EXPECT_EQ(Targets::goalText(Target::Cherry), "Rescue the Big Cherry Monster");
    // 7 matches no mode, and the answer is an empty text, the same as for Animals.
    EXPECT_EQ(Modes::goalText(ModeGame(7)), "");
}

TEST(VocabularyTest, ModeAndStateNumbersConvert) {
    EXPECT_EQ(Modes::fromInt(1), ModeGame::Rounded);
    // 3 and -1 are the nearest numbers outside the modes 0 to 2. In the same way, state 11 below
    // is the first one past WaitForTarget2.
    EXPECT_FALSE(Modes::fromInt(3).has_value());
    EXPECT_FALSE(Modes::fromInt(-1).has_value());
    EXPECT_EQ(GameStates::name(GameState::WaitForTarget2), "WaitForTarget2");
    EXPECT_EQ(GameStates::name(GameState::Playing), "Playing");
    EXPECT_EQ(GameStates::name(GameState(11)), "");
}

TEST(VocabularyTest, DrawingOrderOfASlotFollowsItsHeight) {
    struct Case {
        float y;
        int order;
    };
    // The orders fit 100 / (y + 10) with the fraction cut off: y = 5 gives 100 / 15 = 6.67, so 6,
    // and y = -7.5 gives 100 / 2.5 = 40. Lower slots get higher orders. The pair -0.01 and 0.01
    // shows the cut: 10.01 becomes 10, but 9.99 becomes 9.
    const Case cases[] = {
        {0.0f, 10}, {-5.0f, 20}, {5.0f, 6},    {2.0f, 8},  {-9.0f, 100},
        {90.0f, 1}, {91.0f, 0},  {-0.01f, 10}, {0.01f, 9}, {-7.5f, 40},
    };
    for (const Case& c : cases) EXPECT_EQ(DrawingOrder::forSlot(c.y), c.order) << "y = " << c.y;
}

TEST(VocabularyTest, DrawingOrderStaysBoundedWhereTheRuleHasNoValue) {
    // Here the division breaks down: -10 divides by zero, -12 would turn negative, -9.99999 would
    // reach about ten million, and NaN fails every ordinary comparison. All must end at
    // MaxSlotOrder.
    for (float y : {-10.0f, -12.0f, -9.99999f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(DrawingOrder::forSlot(y), DrawingOrder::MaxSlotOrder) << y;
}

TEST(VocabularyTest, NameFragments) {
    EXPECT_TRUE(ObjectNames::startsWith("ball123", ObjectNames::BallPrefix));
    // "bugball" holds the prefix but not at its start, which separates startsWith from contains.
    EXPECT_FALSE(ObjectNames::startsWith("bugball", ObjectNames::BallPrefix));
    EXPECT_TRUE(ObjectNames::contains("bugball", ObjectNames::BallPrefix));
    EXPECT_TRUE(ObjectNames::contains("ball_Rainbow7", ObjectNames::Rainbow));
    // A text shorter than the prefix is no match, even though its letters agree as far as they go.
    EXPECT_FALSE(ObjectNames::startsWith("ba", ObjectNames::BallPrefix));
}

} // namespace
