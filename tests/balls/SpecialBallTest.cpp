// The special field balls placed by a level's cell values: what each becomes in the field, the light's
// row blast, the cloud's new colour, the rainbow ball, the black hole that swallows a shot, and what the
// shot predictor knows of them.
#include <gtest/gtest.h>

#include "balls/ColorBallScript.h"
#include "level/LevelData.h"
#include "platform/TextAssets.h"
#include "play/ShotPredictor.h"
#include "support/CaseName.h"
#include "support/SpecialBallFixture.h"

using namespace special;

namespace {

class SpecialBallTest : public FieldTest {
protected:
    void setPlaying() { GamePlay::Instance->GameStatusDirect(GameState::Playing); }
};

TEST_F(SpecialBallTest, EachCellValueMakesItsSpecialBall) {
    struct Case {
        int value;
        const char* tag;
        const char* nameHas;
        const char* sprite;
    };
    const Case cases[] = {
        {kLight, "light", "ball_light", "light"},         {kCloud, "cloud", "ball_cloud", "cloud"},
        {kRainbow, "Rainbow", "Rainbow", "ball_rainbow"}, {kBlackHole, "black_hole", "ball_black_hole", "black_hole"},
        {kAnimal, "animal", "ball_animal", "animal"},
    };
    std::vector<Cell> cells;
    for (int i = 0; i < 5; ++i) cells.push_back({0, 2 * i, cases[i].value});
    field(cells);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].tag);
        hx::GameObject& o = at(0, 2 * i);
        EXPECT_EQ(o.tag(), cases[i].tag);
        EXPECT_EQ(o.name().rfind("ball", 0), 0u) << o.name();
        EXPECT_NE(o.name().find(cases[i].nameHas), std::string::npos) << o.name();
        EXPECT_EQ(o.getComponent<hx::SpriteRenderer>()->sprite.name, cases[i].sprite);
        EXPECT_EQ(o.layer(), 9);
        EXPECT_FALSE(o.getComponent<ball>()->enabled());
    }
    // None of them is a colour of the level, and the dump shows each by its tag.
    EXPECT_TRUE(mainscript::colorsDict.empty());
    std::vector<std::string> dumped;
    const auto d = dumpNow();
    for (const auto& b : d["field"]) dumped.push_back(b["color"]);
    if (dumped.empty()) ADD_FAILURE() << d.dump();
    EXPECT_EQ(dumped, (std::vector<std::string>{"light", "cloud", "Rainbow", "black_hole", "animal"}));
}

TEST_F(SpecialBallTest, ThePlainTextFormatTakesTheSpecialValuesToo) {
    hx::TextAssets::setOverride("Levels/3", "GM=0\nLMT=9\ndata=\n1,8,9,10,11,12,2\n");
    ASSERT_TRUE(LevelData::LoadDataFromLocal(3)) << LevelData::lastError();
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(LevelData::map[std::size_t(c)], 7 + c);
    hx::TextAssets::setOverride("Levels/3", "GM=0\nLMT=9\ndata=\n1,13\n");
    EXPECT_FALSE(LevelData::LoadDataFromLocal(3));
    EXPECT_NE(LevelData::lastError().find("light, cloud, rainbow, black hole or animal"), std::string::npos)
        << LevelData::lastError();
}

namespace ALightNextToAShotBlastsItsRowTable {
const std::vector<Cell> cells = {
    {0, 0, kBlue},   {0, 1, kBlue},  {0, 2, kBlue}, {0, 3, kBlue}, {0, 4, kBlue},  {0, 5, kBlue},
    {1, 0, kGreen},  {1, 1, kLight}, {1, 2, kRed},  {1, 4, kRed},  {1, 5, kGreen}, // row 1, column 3 is the shot's
    {2, 5, kYellow},                                                               // hangs only from row 1
};
const bool values[] = {true, false};
} // namespace ALightNextToAShotBlastsItsRowTable

class ALightNextToAShotBlastsItsRow : public SpecialBallTest, public ::testing::WithParamInterface<bool> {};

// A shot placed next to a light while Playing: the light and the shot burst (10 points each), every other
// ball of the light's row falls, and the second sweep this starts drops what hung only from that row.
TEST_P(ALightNextToAShotBlastsItsRow, EachCase) {
    using namespace ALightNextToAShotBlastsItsRowTable;
    bool inPlay = GetParam();
    SCOPED_TRACE(inPlay ? "Playing" : "before play");
    field(cells);
    if (inPlay) setPlaying();
    // The shot: the red ball beside the light, with nothing red next to it.
    ball& shot = *at(1, 2).getComponent<ball>();
    shot.FindLight(shot.gameObject());
    EXPECT_EQ(popupsOf(10), inPlay ? 2 : 0) << "the light and the shot, at once";
    EXPECT_EQ(shot.Destroyed(), inPlay);
    frames(90);
    if (inPlay) {
        EXPECT_EQ(countOf(sounds(), "spark"), 1);
        for (int col : {0, 4, 5}) EXPECT_TRUE(gone(1, col)) << "row 1, column " << col;
        EXPECT_TRUE(gone(2, 5)) << "left hanging from nothing";
        for (int col = 0; col < 6; ++col) EXPECT_FALSE(gone(0, col)) << "row 0 stays";
    } else {
        EXPECT_EQ(countOf(sounds(), "spark"), 0);
        EXPECT_FALSE(gone(1, 1));
        EXPECT_FALSE(gone(1, 0));
    }
}
INSTANTIATE_TEST_SUITE_P(SpecialBallTest, ALightNextToAShotBlastsItsRow,
                         ::testing::ValuesIn(ALightNextToAShotBlastsItsRowTable::values), scenario::CaseName());

TEST_F(SpecialBallTest, ACloudTakesAColourInPlayNextToAShotAndNextToABurst) {
    const std::vector<Cell> cells = {{0, 0, kRed}, {0, 1, kCloud}, {0, 2, kGreen}, {0, 4, kCloud}, {0, 5, kRed}};
    field(cells);
    // Outside play a placed shot leaves it; a burst beside it changes it whatever the state.
    ball& green = *at(0, 2).getComponent<ball>();
    green.FindLight(green.gameObject());
    EXPECT_EQ(at(0, 1).tag(), "cloud");
    green.CheckNearCloud();
    const std::string first = at(0, 1).tag();
    EXPECT_TRUE(first == "red" || first == "green") << first;
    EXPECT_EQ(at(0, 4).tag(), "cloud") << "more than 1 away";
    // While Playing a shot placed beside the other cloud gives it a colour too.
    setPlaying();
    ball& red = *at(0, 5).getComponent<ball>();
    red.FindLight(red.gameObject());
    const std::string second = at(0, 4).tag();
    EXPECT_TRUE(second == "red" || second == "green") << second;
}

// A ball flying into a black hole while Playing is swallowed: no place in the field, nothing bursts
// around it, the move is used and the next ball comes.
TEST_F(SpecialBallTest, ABlackHoleSwallowsAShot) {
    playing({{0, 4, kRed}, {0, 5, kRed}, {0, 6, kRed}, {1, 4, kRed}, {1, 5, kBlackHole}, {1, 6, kRed}});
    ball& shot = launcherBall();
    shot.gameObject().getComponent<ColorBallScript>()->SetColor(BallColor::red); // red all round the hole
    const std::size_t before = fieldBalls().size();
    run(shootAt(cellPoint(1, 5)) + "\nidle 10");
    EXPECT_EQ(countOf(sounds(), "black_hole"), 1);
    int placed = 0;
    for (auto* o : fieldBalls()) placed += o->layer() == 9;
    EXPECT_EQ(std::size_t(placed), before) << "nothing stuck and nothing burst";
    const auto d = dumpNow();
    EXPECT_EQ(d["moves"], 9);
    EXPECT_EQ(d["state"], "Playing");
    EXPECT_EQ(controller().countOfPreparedToDestroy, 1);
}

TEST_F(SpecialBallTest, ARainbowBallFromTheLevelFileJoinsTheShotsColour) {
    field({{0, 0, kRed}, {0, 1, kRainbow}, {0, 2, kRed}, {0, 6, kGreen}});
    ball& shot = *at(0, 2).getComponent<ball>();
    shot.checkNearestColor();
    frames(10);
    EXPECT_EQ(controller().countOfPreparedToDestroy, 3);
    EXPECT_TRUE(gone(0, 1));
    EXPECT_EQ(mainscript::Score(), 60);
}

// The shot predictor: a path into a black hole is lost; a rainbow ball counts as the shot's colour; a
// shot next to a light clears the light's row; a fire ball is worth what it passes.
TEST_F(SpecialBallTest, TheShotPredictorKnowsTheSpecialBalls) {
    field({{0, 3, kRed},
           {0, 4, kRainbow},
           {0, 5, kBlackHole},
           {0, 6, kGreen},
           {0, 7, kGreen},
           {1, 7, kLight},
           {1, 8, kBlue},
           {1, 9, kBlue}});
    const hexpop::ShotPredictor::Field f = hexpop::ShotPredictor::capture();
    const hx::Vec2 from = named("boxCatapult").position().xy();
    auto cellIndex = [](int r, int c) { return c + 11 * r; };

    const hx::Vec2 hole = cellPoint(0, 5);
    const auto intoHole = hexpop::ShotPredictor::predict(f, from, hole - from);
    EXPECT_TRUE(intoHole.swallowed);
    EXPECT_EQ(intoHole.cell, -1);

    const auto nextToRainbow = hexpop::ShotPredictor::evaluate(f, cellIndex(1, 3), "red");
    EXPECT_EQ(nextToRainbow.burst, 3) << "red, rainbow and the shot";

    const auto nextToLight = hexpop::ShotPredictor::evaluate(f, cellIndex(1, 6), "violet");
    EXPECT_GE(nextToLight.burst, 4) << "the light, the shot and the light's row";

    const auto fireUp = hexpop::ShotPredictor::predictBoost(f, from, cellPoint(0, 7) - from, 2);
    EXPECT_GT(fireUp.burst, 0);
    const auto fireIntoNothing = hexpop::ShotPredictor::predictBoost(f, from, hx::Vec2{-3.5f, 9} - from, 2);
    EXPECT_LT(fireIntoNothing.value, fireUp.value);
}

} // namespace
