/*
 * Checks how level text, as a tile map or as plain lines, ends up in the static fields of
 * LevelData, and that the game's own levels keep the rules of play. Tests pass text straight to
 * the ProcessGameData functions, or register it as an override under "Levels/N" for the Load
 * functions, which fetch it through TextAssets. The fields, overrides, asset root and shared
 * random are process-wide, so the fixtures reset what they use before and after a test. The last
 * part loads the real files and walks their grid by neighbouring cells.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/FieldRules.h"
#include "level/LevelData.h"
#include "level/LevelText.h"
#include "level/map.h"
#include "platform/Random.h"
#include "platform/TextAssets.h"
#include "platform/Xml.h"

// The record of a tile map's root attributes names all six, as text.
static_assert(std::is_same_v<decltype(LevelFormat::map::version), std::string> &&
              std::is_same_v<decltype(LevelFormat::map::tileheight), std::string>);

namespace {

using Props = std::vector<std::pair<std::string, std::string>>;

// A tile map in the layout the game's files use: properties, then one <tile> per cell. `cells`
// gives the first values; the rest of the `tileCount` tiles hold `fill`.
std::string tileMap(const Props& props, const std::vector<std::string>& cells, int tileCount = 770,
                    const std::string& fill = "0") {
    std::string out = "<?xml version=\"1.0\"?>\n<map width=\"11\" height=\"70\">\n <properties>\n";
    // Names and values go in without escaping, so a quote or an angle bracket in them would break
    // the XML itself and not just the value under test.
    for (const auto& [name, value] : props)
        out += "  <property name=\"" + name + "\" type=\"int\" value=\"" + value + "\"/>\n";
    out += " </properties>\n <layer><data>\n";
    // The number of tiles is independent of the 11 by 70 in the header, so 300 or 780 tiles can be
    // written under the same header. Cells beyond tileCount are dropped. They are strings so that
    // text such as "12abc" can stand in a gid.
    for (int i = 0; i < tileCount; ++i)
        out += "  <tile gid=\"" + (std::size_t(i) < cells.size() ? cells[std::size_t(i)] : fill) + "\"/>\n";
    out += " </data></layer>\n</map>\n";
    return out;
}

// Lets the tests with sound cells write plain numbers where tileMap expects text.
std::vector<std::string> ints(std::initializer_list<int> values) {
    std::vector<std::string> out;
    for (int v : values) out.push_back(std::to_string(v));
    return out;
}

// Returns the colours in key order after checking that the keys run from 0 without gaps. Comparing
// the result with a list therefore checks both the colours and the keys they are stored under.
std::vector<BallColor> palette() {
    std::vector<BallColor> out;
    int expectKey = 0;
    for (const auto& [k, c] : LevelData::colorsDict) {
        EXPECT_EQ(k, expectKey++) << "palette keys run 0, 1, 2, ...";
        out.push_back(c);
    }
    return out;
}

struct LevelDataTest : ::testing::Test {
    // The fixed seed makes a palette that is drawn at random come out the same on each run,
    // whatever tests ran before.
    void SetUp() override {
        LevelData::ResetStatics();
        hx::TextAssets::clearOverrides();
        hx::Random::shared().seed(20240611);
    }
    // Some tests move the asset root or leave overrides behind; a later test that reads real
    // levels needs both undone.
    void TearDown() override {
        LevelData::ResetStatics();
        hx::TextAssets::clearOverrides();
        hx::TextAssets::setRoot(HEXPOP_DATA_DIR);
    }
};

// SetUp has just called ResetStatics, so this also pins down what a reset must bring back,
// including the 40 moves that later tests find after a failed load.
TEST_F(LevelDataTest, InitialValuesOfAFreshProcess) {
    EXPECT_EQ(LevelData::mode, ModeGame::Vertical);
    EXPECT_EQ(LevelData::limitAmount, 40.0f);
    EXPECT_EQ(LevelData::LimitAmount, 40.0f);
    EXPECT_FALSE(LevelData::startReadData);
    EXPECT_TRUE(LevelData::colorsDict.empty());
    EXPECT_TRUE(LevelData::requestMissions.empty());
    EXPECT_EQ(LevelData::colors + LevelData::star1 + LevelData::star2 + LevelData::star3 + LevelData::key, 0);
    for (int v : LevelData::map) ASSERT_EQ(v, 0);
}

TEST_F(LevelDataTest, TheWorkedTileMapExample) {
    // A mission left from an earlier level, there to show that loading a tile map empties the
    // list.
    LevelData::requestMissions.emplace_back(500, MissionType::Stars);
    hx::TextAssets::setOverride(
        "Levels/3",
        tileMap({{"GM", "1"}, {"LMT", "25"}, {"COLORS", "4"}, {"STAR1", "1000"}, {"STAR2", "2500"}, {"STAR3", "4000"}},
                ints({0, 3, 3, 1, 6, 7})));
    ASSERT_TRUE(LevelData::LoadDataFromXML(3)) << LevelData::lastError();
    EXPECT_EQ(LevelData::mode, ModeGame::Rounded);
    EXPECT_EQ(LevelData::limitAmount, 25.0f);
    EXPECT_EQ(LevelData::colors, 4);
    EXPECT_EQ(LevelData::star1, 1000);
    EXPECT_EQ(LevelData::star2, 2500);
    EXPECT_EQ(LevelData::star3, 4000);
    EXPECT_TRUE(LevelData::requestMissions.empty());
    const std::vector<int> start(LevelData::map.begin(), LevelData::map.begin() + 7);
    EXPECT_EQ(start, (std::vector<int>{0, 3, 3, 1, 6, 7, 0}));
    // Cell 3 comes first and is red, 1 is blue; 0, 6 and 7 add no colour. COLORS is 4, yet the
    // palette is not filled up to it, because the map holds plain colours.
    EXPECT_EQ(palette(), (std::vector<BallColor>{BallColor::red, BallColor::blue}));
    // After a load the key stands at the number of colours entered: 0 and 1 are taken, so it is 2.
    EXPECT_EQ(LevelData::key, 2);
    EXPECT_EQ(LevelData::lastError(), "");
}

TEST_F(LevelDataTest, PaletteFollowsTheFirstOccurrenceOfEachPlainColour) {
    struct Case {
        std::vector<int> cells;
        std::string colors;
        std::vector<BallColor> expected;
    };
    using C = BallColor;
    // The first two cases differ in COLORS alone and give the same palette, so the cells decide.
    // In the third, 0, 6, 7 and -1 are passed over and the repeated 2 is entered once, which
    // leaves green and violet.
    const std::vector<Case> cases = {
        {{3, 1, 5}, "1", {C::red, C::blue, C::yellow}},
        {{3, 1, 5}, "5", {C::red, C::blue, C::yellow}},
        {{0, 6, 7, -1, 2, 2, 4, 2}, "3", {C::green, C::violet}},
        {{5, 5, 5, 5}, "4", {C::yellow}},
        {{6, 6, 4, 3, 2, 1, 5, 1}, "2", {C::violet, C::red, C::green, C::blue, C::yellow}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> cells;
        for (int v : c.cells) cells.push_back(std::to_string(v));
        ASSERT_TRUE(LevelData::ProcessGameDataFromXML(tileMap({{"COLORS", c.colors}}, cells)))
            << LevelData::lastError();
        EXPECT_EQ(palette(), c.expected) << "cells starting " << c.cells.front();
    }
}

TEST_F(LevelDataTest, PaletteOfARowMajorMapIsReadRowByRow) {
    // A yellow late in row 0 comes before a blue at the start of row 1.
    std::vector<std::string> cells(22, "0");
    // Index 10 is the last cell of row 0 and index 11 the first of row 1. Reading column by column
    // would meet the 1 in column 0 first and put blue before yellow.
    cells[10] = "5";
    cells[11] = "1";
    cells[12] = "5";
    ASSERT_TRUE(LevelData::ProcessGameDataFromXML(tileMap({}, cells)));
    EXPECT_EQ(palette(), (std::vector<BallColor>{BallColor::yellow, BallColor::blue}));
    EXPECT_EQ(LevelData::map[10], 5);
    EXPECT_EQ(LevelData::map[11], 1);
}

// With no plain colour on the map the palette is made up: yellow, red, then further colours up to
// COLORS. It never has fewer than two, so COLORS 0 and 1 both give two colours and 5 gives all
// five.
TEST_F(LevelDataTest, DefaultPaletteForEveryColourCount) {
    const std::set<BallColor> others = {BallColor::blue, BallColor::green, BallColor::violet};
    for (int colors = 0; colors <= 5; ++colors) {
        ASSERT_TRUE(
            LevelData::ProcessGameDataFromXML(tileMap({{"COLORS", std::to_string(colors)}}, ints({6, 0, 6, 7, -1}))))
            << LevelData::lastError();
        const std::vector<BallColor> p = palette();
        ASSERT_EQ(p.size(), std::size_t(std::max(2, colors))) << "COLORS " << colors;
        EXPECT_EQ(p[0], BallColor::yellow);
        EXPECT_EQ(p[1], BallColor::red);
        // A set drops duplicates, so equal sizes mean that no colour was drawn twice.
        std::set<BallColor> rest(p.begin() + 2, p.end());
        EXPECT_EQ(rest.size(), p.size() - 2) << "the palette holds each colour once";
        for (BallColor c : rest) EXPECT_TRUE(others.count(c)) << int(c);
    }
}

// The third colour is the first that is left to chance. Sixty seeds are plenty for three
// candidates to turn up, and since the seeds are fixed the outcome does not vary between runs.
TEST_F(LevelDataTest, DefaultPaletteDrawsTheThirdColourFromTheSharedRandom) {
    const std::string text = tileMap({{"COLORS", "3"}}, ints({6, 6}));
    std::set<BallColor> thirds;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        hx::Random::shared().seed(seed);
        ASSERT_TRUE(LevelData::ProcessGameDataFromXML(text));
        const BallColor first = LevelData::colorsDict.at(2);
        // Seeding again right before the second load puts the generator back where it stood;
        // without it the second draw would continue the sequence.
        hx::Random::shared().seed(seed);
        ASSERT_TRUE(LevelData::ProcessGameDataFromXML(text));
        EXPECT_EQ(LevelData::colorsDict.at(2), first) << "the same seed gives the same palette";
        thirds.insert(first);
    }
    EXPECT_EQ(thirds, (std::set<BallColor>{BallColor::blue, BallColor::green, BallColor::violet}));
}

TEST_F(LevelDataTest, AFileInheritsWhatItOmits) {
    ASSERT_TRUE(LevelData::ProcessGameDataFromXML(
        tileMap({{"GM", "1"}, {"LMT", "22"}, {"COLORS", "4"}, {"STAR1", "10"}, {"STAR2", "20"}, {"STAR3", "30"}},
                ints({1, 2}))));
    // There is no reset between the two loads, so all but STAR2 must survive from the first. The
    // unknown name "Other" is skipped, although its value is not a number.
    ASSERT_TRUE(LevelData::ProcessGameDataFromXML(tileMap({{"STAR2", "77"}, {"Other", "x"}}, ints({3}))));
    EXPECT_EQ(LevelData::mode, ModeGame::Rounded);
    EXPECT_EQ(LevelData::limitAmount, 22.0f);
    EXPECT_EQ(LevelData::colors, 4);
    EXPECT_EQ(LevelData::star1, 10);
    EXPECT_EQ(LevelData::star2, 77);
    EXPECT_EQ(LevelData::star3, 30);
    // The map and the palette come from the new file only.
    EXPECT_EQ(LevelData::map[0], 3);
    // The first file had a 2 here. The second writes a 0 over it, so an old cell cannot shine
    // through.
    EXPECT_EQ(LevelData::map[1], 0);
    EXPECT_EQ(palette(), (std::vector<BallColor>{BallColor::red}));
}

// Properties are applied in file order, so the second LMT replaces the 5, and the blanks around
// its 7 are trimmed. "lmt" and "star1" match no known name; were they matched, "abc" would fail
// the load.
TEST_F(LevelDataTest, ARepeatedPropertyKeepsItsLastValueAndNamesAreCaseSensitive) {
    ASSERT_TRUE(
        LevelData::ProcessGameDataFromXML(tileMap({{"LMT", "5"}, {"lmt", "99"}, {"LMT", " 7 "}, {"star1", "abc"}}, {})))
        << LevelData::lastError();
    EXPECT_EQ(LevelData::limitAmount, 7.0f);
    EXPECT_EQ(LevelData::LimitAmount, 7.0f);
}

TEST_F(LevelDataTest, EmptyTilesAndNegativeCells) {
    std::string text = tileMap({}, {"-1", "-5", "4"});
    // Tiled writes an empty cell as <tile/>.
    const std::string withGid = "<tile gid=\"4\"/>";
    text.replace(text.find(withGid), withGid.size(), "<tile/>");
    // A value that must go: it shows that a tile without a gid stores 0 and is not simply passed
    // over.
    LevelData::map[2] = 9;
    ASSERT_TRUE(LevelData::ProcessGameDataFromXML(text)) << LevelData::lastError();
    EXPECT_EQ(LevelData::map[0], -1);
    EXPECT_EQ(LevelData::map[1], -5);
    EXPECT_EQ(LevelData::map[2], 0);
    // Negative cells have no colour, and the one plain colour, 4, was taken out with its gid. The
    // map is left with nothing to build a palette from, so the default of yellow and red applies.
    EXPECT_EQ(palette(), (std::vector<BallColor>{BallColor::yellow, BallColor::red}));
}

TEST_F(LevelDataTest, TheWorkedPlainTextExample) {
    // -3 marks cells the loader has not written, which the zeros of a reset could not show.
    LevelData::map.fill(-3);
    // The lines end partly in CR LF and partly in LF, so the carriage return has to be trimmed off
    // numbers and rows alike.
    hx::TextAssets::setOverride("Levels/12", "GM=0\r\nLMT=30\nMNS2500/0/4\n\ndata=\n1,1,2,2,3,3,4,4,5,5,6\r\n"
                                             "6,1,2,2,3,3,4,4,5,5,0\n0,0,0,0,0,0,0,0,0,0,0\n");
    LevelData::mode = ModeGame::Animals;
    LevelData::star1 = 123;
    ASSERT_TRUE(LevelData::LoadDataFromLocal(12)) << LevelData::lastError();
    EXPECT_EQ(LevelData::mode, ModeGame::Vertical);
    EXPECT_EQ(LevelData::limitAmount, 30.0f);
    // The place in the line gives the type and a 0 gives no mission: 2500 comes first and is
    // Stars, the middle 0 is left out, and 4 comes third and is Entity.
    EXPECT_EQ(LevelData::requestMissions,
              (std::vector<Mission>{Mission(2500, MissionType::Stars), Mission(4, MissionType::Entity)}));
    EXPECT_TRUE(LevelData::startReadData);
    EXPECT_EQ(LevelData::map[0], 1);
    EXPECT_EQ(LevelData::map[10], 6);
    EXPECT_EQ(LevelData::map[11], 6);
    EXPECT_EQ(LevelData::map[21], 0);
    EXPECT_EQ(LevelData::map[32], 0);
    // The text has three rows of 11, indexes 0 to 32. Unlike a tile map, plain text may be shorter
    // than the grid, and the cells after it keep what they held.
    for (std::size_t i = 33; i < LevelData::map.size(); ++i) ASSERT_EQ(LevelData::map[i], -3) << i;
    EXPECT_EQ(LevelData::star1, 123) << "plain text carries no star thresholds";
    EXPECT_EQ(LevelData::GetScoreTarget(12), 2500);
}

TEST_F(LevelDataTest, PlainTextRowsDropEmptyPieces) {
    LevelData::map.fill(-3);
    // An empty piece takes up no cell, so the 2 moves up to index 1 and index 2 is not written.
    ASSERT_TRUE(LevelData::ProcessGameDataFromString("data=\n1,,2,\n")) << LevelData::lastError();
    EXPECT_EQ(LevelData::map[0], 1);
    EXPECT_EQ(LevelData::map[1], 2);
    EXPECT_EQ(LevelData::map[2], -3);
    // " , 3 ,4": the piece " " is not empty before trimming, so it is no number.
    EXPECT_FALSE(LevelData::ProcessGameDataFromString("data=\n , 3 ,4\n"));
}

TEST_F(LevelDataTest, DataRowsBeforeDataAreIgnoredAndTheFlagStaysSet) {
    LevelData::map.fill(-3);
    // A row of numbers before "data=" is no error; it is skipped and the load still succeeds.
    ASSERT_TRUE(LevelData::ProcessGameDataFromString("1,2,3\n"));
    EXPECT_EQ(LevelData::map[0], -3);
    // startReadData is kept between calls, so the row in the next call counts as data without a
    // "data=" of its own. Rows are counted afresh in each call, which is why 4 lands at index 0.
    ASSERT_TRUE(LevelData::ProcessGameDataFromString("data=\n"));
    ASSERT_TRUE(LevelData::ProcessGameDataFromString("4,5\n"));
    EXPECT_EQ(LevelData::map[0], 4);
    EXPECT_EQ(LevelData::map[1], 5);
}

TEST_F(LevelDataTest, MissionLines) {
    struct Case {
        std::string line;
        std::vector<Mission> expected;
    };
    // Empty pieces are dropped before places are counted, so the 1 in "MNS//1//" is in first place
    // and becomes Stars. A number that is not above zero keeps its place but gives no mission: in
    // "MNS-3/4" the 4 is still second and becomes CircleEntity.
    const std::vector<Case> cases = {
        {"MNS/7", {Mission(7, MissionType::Stars)}},
        {"MNS0/0/0", {}},
        {"MNS2500/0/4", {Mission(2500, MissionType::Stars), Mission(4, MissionType::Entity)}},
        {"MNS 5 / 6 ", {Mission(5, MissionType::Stars), Mission(6, MissionType::CircleEntity)}},
        {"MNS-3/4", {Mission(4, MissionType::CircleEntity)}},
        {"MNS//1//", {Mission(1, MissionType::Stars)}},
    };
    for (const Case& c : cases) {
        // Emptied by hand so that a mission from the case before cannot count in this one.
        LevelData::requestMissions.clear();
        ASSERT_TRUE(LevelData::ProcessGameDataFromString(c.line)) << c.line << ": " << LevelData::lastError();
        EXPECT_EQ(LevelData::requestMissions, c.expected) << c.line;
    }
}

// Two missions share a type here, and the one stored first is returned. A type that is not in the
// list gives an empty optional, not a mission of amount 0.
TEST_F(LevelDataTest, GetMissionFindsTheFirstOfItsType) {
    LevelData::requestMissions = {Mission(4, MissionType::Entity), Mission(9, MissionType::Stars),
                                  Mission(5, MissionType::Entity)};
    EXPECT_EQ(LevelData::GetMission(MissionType::Entity), Mission(4, MissionType::Entity));
    EXPECT_EQ(LevelData::GetMission(MissionType::Stars), Mission(9, MissionType::Stars));
    EXPECT_FALSE(LevelData::GetMission(MissionType::CircleEntity).has_value());
}

TEST_F(LevelDataTest, ScoreTargetWithoutAStarsMissionIsZero) {
    hx::TextAssets::setOverride("Levels/4", "LMT=3\nMNS0/8\n");
    // Nothing has loaded level 4 yet: GetScoreTarget reads the level itself, and the mission found
    // on the next line is a trace of that load. Calling it therefore changes the current level
    // data.
    EXPECT_EQ(LevelData::GetScoreTarget(4), 0);
    EXPECT_EQ(LevelData::GetMission(MissionType::CircleEntity), Mission(8, MissionType::CircleEntity));
}

TEST_F(LevelDataTest, LimitAmountClampsWritesOnly) {
    struct Case {
        float write;
        float stored;
    };
    // NaN is in the table because every ordered comparison with it is false, so a plain test for
    // "below zero" would let it through. It has to be stored as 0.
    const Case cases[] = {
        {12.5f, 12.5f}, {0.0f, 0.0f}, {-0.5f, 0.0f}, {-40.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        LevelData::LimitAmount = c.write;
        EXPECT_EQ(LevelData::limitAmount, c.stored) << c.write;
        EXPECT_EQ(LevelData::LimitAmount.get(), c.stored);
    }
    LevelData::LimitAmount = 2;
    LevelData::LimitAmount -= 1;
    EXPECT_EQ(LevelData::LimitAmount, 1.0f);
    // 1 - 3 would be -2 and is stored as 0. Adding 5 then gives 5 and not 3, so the amount cut off
    // is forgotten.
    LevelData::LimitAmount -= 3;
    EXPECT_EQ(LevelData::LimitAmount, 0.0f);
    LevelData::LimitAmount += 5;
    EXPECT_EQ(LevelData::LimitAmount, 5.0f);
    LevelData::LimitAmount.set(-1);
    EXPECT_EQ(LevelData::LimitAmount, 0.0f);
}

TEST_F(LevelDataTest, LoadFromUrlDoesNothing) {
    // Values that differ from those of a reset, so that a load or a reset inside the call would
    // show.
    LevelData::map[5] = 4;
    LevelData::mode = ModeGame::Animals;
    LevelData::LoadDataFromURL(1);
    EXPECT_EQ(LevelData::map[5], 4);
    EXPECT_EQ(LevelData::mode, ModeGame::Animals);
}

// Every kind of broken file fails the load with a sentence naming the level and the reason; what
// was stored before the failing value stays, the rest is untouched.
TEST_F(LevelDataTest, BrokenTileMapsFailWithAReasonAndKeepWhatCameBefore) {
    // Each case pairs a damaged text with what its message must contain and how far the map may
    // have been written, so a failure that comes too early or too late is noticed too.
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> inMessage;
        int lastStoredIndex; // map index known to be written before the failure (-1: none)
        int untouchedIndex;  // map index that must still hold the sentinel (-1: the whole map was read)
    };
    // The damaged cell sits at a different index in each list, so the message has to name the
    // right tile and the cells before it must be stored.
    std::vector<std::string> badGid(20, "2");
    badGid[5] = "12abc";
    std::vector<std::string> fraction(20, "2");
    fraction[13] = "1.5";
    std::vector<std::string> empty(20, "2");
    empty[3] = "";
    std::vector<std::string> huge(20, "2");
    huge[7] = "99999999999";
    std::vector<std::string> tooHigh(20, "1");
    tooHigh[9] = "13";
    std::vector<std::string> full(770, "0");
    full[769] = "2";
    // Changes one attribute name and leaves the rest sound. The search starting one character
    // after the first "<tile" finds the second, which is tile 1, and the first gid="3" from there
    // has its three letters replaced.
    std::string flipped = tileMap({}, std::vector<std::string>(20, "3"));
    flipped.replace(flipped.find("gid=\"3\"", flipped.find("<tile", flipped.find("<tile") + 1)), 3, "gad");
    // Too few tiles are noticed at the end, after the 300 have been stored, while too many are
    // refused before the first is. The LMT cases list no untouched cell, because the move count is
    // judged after the whole map has been read. Six colours fail since a made-up palette has five
    // to choose from.
    const std::vector<Case> cases = {
        {"not XML", "<map><layer></map>", {"level 9", "not well-formed XML"}, -1, 0},
        {"plain text", "GM=0\nLMT=3\n", {"level 9", "XML"}, -1, 0},
        {"too few tiles",
         tileMap({}, std::vector<std::string>(300, "4"), 300),
         {"level 9", "300 tiles", "770"},
         299,
         300},
        {"csv layer",
         "<map><layer><data encoding=\"csv\">1,2,3</data></layer></map>",
         {"level 9", "0 tiles", "csv"},
         -1,
         0},
        {"gid not a number", tileMap({}, badGid), {"level 9", "tile 5", "12abc", "32-bit integer"}, 4, 5},
        {"gid a fraction", tileMap({}, fraction), {"tile 13", "\"1.5\""}, 12, 13},
        {"gid empty", tileMap({}, empty), {"tile 3", "\"\""}, 2, 3},
        {"gid beyond int32", tileMap({}, huge), {"tile 7", "99999999999"}, 6, 7},
        {"cell value above the highest special ball", tileMap({}, tooHigh), {"tile 9", "value 13"}, 8, 9},
        // A tileset kept inside the map, or a map of more rows: cells past the 770th are not dropped.
        {"tiles after the 770th", tileMap({}, full, 780, "9"), {"level 9", "780 tiles", "exactly 770"}, -1, 0},
        // A flipped byte in "gid" is a damaged file, not an empty cell.
        {"a tile attribute misspelt", flipped, {"level 9", "tile 1", "\"gad\""}, 0, 1},
        {"no shots", tileMap({{"LMT", "0"}}, ints({1})), {"level 9", "LMT is 0", "one shot"}, 0, -1},
        {"fewer than no shots", tileMap({{"LMT", "-5"}}, ints({1})), {"level 9", "LMT is -5"}, 0, -1},
        // Near the int range the move count was shown as "-2147483648 moves" and overflowed in play.
        {"more moves than can be shown",
         tileMap({{"LMT", "2147483584"}}, ints({1})),
         {"level 9", "LMT is 2147483584", "at most 1000000"},
         0,
         -1},
        {"one move past the most", tileMap({{"LMT", "1000001"}}, ints({1})), {"level 9", "LMT is 1000001"}, 0, -1},
        {"no plain colour, six colours",
         tileMap({{"COLORS", "6"}}, ints({6, 6, 0, 7})),
         {"level 9", "COLORS", "6"},
         3,
         -1},
    };
    for (const Case& c : cases) {
        // The reset has to come before the fill, as it sets the map back to zeros. -9 occurs in
        // none of the texts, so finding it later means that the cell was not written.
        LevelData::ResetStatics();
        LevelData::map.fill(-9);
        hx::TextAssets::setOverride("Levels/9", c.text);
        EXPECT_FALSE(LevelData::LoadDataFromXML(9)) << c.what;
        for (const std::string& part : c.inMessage)
            EXPECT_NE(LevelData::lastError().find(part), std::string::npos)
                << c.what << ": \"" << LevelData::lastError() << "\" lacks \"" << part << "\"";
        if (c.lastStoredIndex >= 0) {
            EXPECT_NE(LevelData::map[std::size_t(c.lastStoredIndex)], -9) << c.what;
        }
        // The first cell after the stored ones still holds the mark, which shows that reading
        // stops at the failure instead of skipping the bad tile.
        if (c.untouchedIndex >= 0) {
            EXPECT_EQ(LevelData::map[std::size_t(c.untouchedIndex)], -9) << c.what;
        }
    }
}

TEST_F(LevelDataTest, ABrokenPropertyStopsTheLoadAtThatProperty) {
    // In each case the broken property is the second, between a GM that must be stored and a STAR1
    // that must not.
    struct Case {
        Props props;
        std::vector<std::string> inMessage;
    };
    // 2147483648 is one more than a 32-bit integer can hold. The last case has a sound number, but
    // 3 is no game mode, and the 1 from the earlier GM stays in force.
    const std::vector<Case> cases = {
        {{{"GM", "1"}, {"LMT", "abc"}, {"STAR1", "100"}}, {"\"LMT\"", "\"abc\""}},
        {{{"GM", "1"}, {"COLORS", "3x"}, {"STAR1", "100"}}, {"\"COLORS\"", "\"3x\""}},
        {{{"GM", "1"}, {"STAR2", "2147483648"}, {"STAR1", "100"}}, {"\"STAR2\"", "2147483648"}},
        {{{"GM", "1"}, {"GM", "3"}, {"STAR1", "100"}}, {"\"GM\"", "3"}},
    };
    for (const Case& c : cases) {
        LevelData::ResetStatics();
        LevelData::map[0] = -9;
        EXPECT_FALSE(LevelData::ProcessGameDataFromXML(tileMap(c.props, ints({1})), "level 4")) << c.props[1].second;
        for (const std::string& part : c.inMessage)
            EXPECT_NE(LevelData::lastError().find(part), std::string::npos) << LevelData::lastError();
        EXPECT_NE(LevelData::lastError().find("level 4"), std::string::npos);
        EXPECT_EQ(LevelData::mode, ModeGame::Rounded) << "the property before the broken one is stored";
        EXPECT_EQ(LevelData::star1, 0) << "the property after the broken one is not";
        EXPECT_EQ(LevelData::map[0], -9) << "no tile is read";
    }
}

TEST_F(LevelDataTest, AMissingLevelFileFailsAndNamesThePath) {
    // The folder exists and holds no levels, so it is the file that cannot be found and not the
    // root.
    const auto empty = std::filesystem::temp_directory_path() / "hexpop-levels-missing";
    std::filesystem::create_directories(empty);
    hx::TextAssets::setRoot(empty);
    // The list is emptied even though the load fails, so missions of the level before do not
    // linger.
    LevelData::requestMissions.emplace_back(5, MissionType::Stars);
    EXPECT_FALSE(LevelData::LoadDataFromXML(404));
    EXPECT_NE(LevelData::lastError().find("level 404"), std::string::npos) << LevelData::lastError();
    EXPECT_NE(LevelData::lastError().find("Levels/404"), std::string::npos) << LevelData::lastError();
    EXPECT_TRUE(LevelData::requestMissions.empty());
    EXPECT_FALSE(LevelData::LoadDataFromLocal(404));
    // A level that cannot be read gives the same 0 as a level without a Stars mission; the number
    // alone does not tell the two apart.
    EXPECT_EQ(LevelData::GetScoreTarget(404), 0);
}

TEST_F(LevelDataTest, BrokenPlainTextFailsWithAReason) {
    struct Case {
        const char* text;
        std::vector<std::string> inMessage;
    };
    std::string tooMany = "data=\n";
    for (int r = 0; r < 71; ++r) tooMany += "1,1,1,1,1,1,1,1,1,1,1\n";
    // Lines are counted from 1, but missions and the values of a row from 0: in "1,2,q" the q is
    // value 2. The table keeps a pointer into tooMany, so that string must not change while the
    // cases are in use.
    const std::vector<Case> cases = {
        {"GM=x", {"level 2", "line 1", "\"x\""}},
        {"GM=4", {"level 2", "mode 4"}},
        {"GM=0\nLMT=12abc", {"line 2", "\"12abc\""}},
        {"MNS5/x/3", {"mission 1", "\"x\""}},
        {"data=\n1,2,q", {"line 2", "value 2", "\"q\""}},
        {"data=\n1,2,13", {"line 2", "is 13"}},
        {tooMany.c_str(), {"line 72", "beyond", "770"}},
        {"<map></map>", {"level 2", "tile map"}},
        {"GM=0\nLMT=2147483584", {"level 2", "LMT is 2147483584"}},
    };
    for (const Case& c : cases) {
        LevelData::ResetStatics();
        hx::TextAssets::setOverride("Levels/2", c.text);
        EXPECT_FALSE(LevelData::LoadDataFromLocal(2)) << c.text;
        for (const std::string& part : c.inMessage)
            EXPECT_NE(LevelData::lastError().find(part), std::string::npos)
                << '"' << LevelData::lastError() << "\" lacks \"" << part << '"';
    }
}

TEST_F(LevelDataTest, BrokenPlainTextKeepsWhatCameBefore) {
    LevelData::map.fill(-9);
    // Lines take effect one at a time. GM and both missions are stored, the bad LMT leaves the 40
    // of the reset, and "data=" below it is never reached.
    EXPECT_FALSE(LevelData::ProcessGameDataFromString("GM=2\nMNS3/4\nLMT=zz\ndata=\n1,2\n"));
    EXPECT_EQ(LevelData::mode, ModeGame::Animals);
    EXPECT_EQ(LevelData::requestMissions.size(), 2u);
    EXPECT_EQ(LevelData::limitAmount, 40.0f);
    EXPECT_FALSE(LevelData::startReadData);
    EXPECT_EQ(LevelData::map[0], -9);

    // Row 0 is stored whole and row 1 up to its first value: the 3 goes to index 11, x fails, and
    // index 12 keeps its mark.
    EXPECT_FALSE(LevelData::ProcessGameDataFromString("data=\n1,2\n3,x,4\n"));
    EXPECT_EQ(LevelData::map[1], 2);
    EXPECT_EQ(LevelData::map[11], 3);
    EXPECT_EQ(LevelData::map[12], -9);
}

TEST_F(LevelDataTest, ASuccessfulLoadClearsTheLastError) {
    // No name is passed for the source, so the message falls back to "the level file".
    EXPECT_FALSE(LevelData::ProcessGameDataFromXML("nope"));
    EXPECT_FALSE(LevelData::lastError().empty());
    EXPECT_NE(LevelData::lastError().find("the level file"), std::string::npos);
    // A map of nothing but empty cells is a valid load. An old message must not outlive it, or a
    // caller reading lastError would see a failure that is over.
    EXPECT_TRUE(LevelData::ProcessGameDataFromXML(tileMap({}, {})));
    EXPECT_EQ(LevelData::lastError(), "");
}

TEST(LevelTextTest, Int32Parsing) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // An empty optional means refused. Blanks, tabs and line ends around the number are trimmed,
    // but the rest has to be one decimal number with at most one sign. The lowest value is written
    // as a subtraction because 2147483648 by itself does not fit an int.
    const Case cases[] = {
        {"12", 12},
        {" 12 ", 12},
        {"\t42\r\n", 42},
        {"+7", 7},
        {"-0", 0},
        {"-2147483648", -2147483647 - 1},
        {"2147483647", 2147483647},
        {"2147483648", {}},
        {"-2147483649", {}},
        {"12abc", {}},
        {"1.5", {}},
        {"", {}},
        {"   ", {}},
        {"-", {}},
        {"+", {}},
        {"+-1", {}},
        {"- 3", {}},
        {"1 2", {}},
        {"0x10", {}},
        {"007", 7},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelText::parseInt32(c.text), c.value) << '"' << c.text << '"';
}

// The path carries no file ending; TextAssets tries the known endings when it looks for the file.
TEST(LevelPathTest, LevelNumbersHaveNoLeadingZeros) {
    EXPECT_EQ(LevelData::LevelPath(1), "Levels/1");
    EXPECT_EQ(LevelData::LevelPath(37), "Levels/37");
    EXPECT_EQ(LevelData::LevelPath(0), "Levels/0");
}

// ---- text assets by path -----------------------------------------------------------------

struct TextAssetsTest : ::testing::Test {
    // The folder is named after the running test, so tests do not see each other's files.
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("hexpop-assets-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An aborted run may have left its files behind, and the tests on which file comes first
        // depend on a folder that starts empty.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Levels");
        hx::TextAssets::clearOverrides();
        hx::TextAssets::setRoot(dir);
    }
    void TearDown() override {
        hx::TextAssets::clearOverrides();
        // The root is moved away before the folder is deleted, so it does not point at a folder
        // that is gone.
        hx::TextAssets::setRoot(HEXPOP_DATA_DIR);
        std::filesystem::remove_all(dir);
    }
    // Binary mode keeps the bytes as given, with no change of line ends on any platform. An
    // existing file is replaced; folders are not created, so names must lie in dir or its
    // "Levels".
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
};

TEST_F(TextAssetsTest, ATileMapComesBeforePlainTextAndABareName) {
    // The files are added from the weakest to the strongest and none is removed, so each load has
    // to choose the newest over the ones already there.
    write("Levels/7", "bare");
    EXPECT_EQ(hx::TextAssets::load("Levels/7", nullptr), "bare");
    write("Levels/7.txt", "text");
    EXPECT_EQ(hx::TextAssets::load("Levels/7", nullptr), "text");
    write("Levels/7.tmx", "tiles");
    EXPECT_EQ(hx::TextAssets::load("Levels/7", nullptr), "tiles");
    EXPECT_EQ(hx::TextAssets::load("Levels/7.txt", nullptr), "text") << "a full file name is found as written";
}

TEST_F(TextAssetsTest, AnOverrideWinsOverTheFiles) {
    write("Levels/3.tmx", "file");
    hx::TextAssets::setOverride("Levels/3", "inline");
    EXPECT_EQ(hx::TextAssets::load("Levels/3", nullptr), "inline");
    // The file was on disk the whole time; dropping the override brings it back without touching
    // it.
    hx::TextAssets::clearOverrides();
    EXPECT_EQ(hx::TextAssets::load("Levels/3", nullptr), "file");
}

TEST_F(TextAssetsTest, PathsOutsideTheRootAndMissingFilesAreRefusedWithAReason) {
    // The file is really there, so the paths leading to it must be refused for their form and not
    // because nothing was found.
    write("secret.txt", "no");
    struct Case {
        std::string path;
        const char* inMessage;
    };
    // "Levels/../secret" would end up inside the root again and is refused all the same: a step
    // upwards is enough. For the last two the path itself must appear in the message.
    const std::vector<Case> cases = {
        {"Levels/../secret", "leaves the data folder"},
        {"../hexpop-assets-x/secret", "leaves the data folder"},
        {(dir / "secret").string(), "absolute"},
        {"/etc/hostname", "absolute"},
        {"", "empty"},
        {"Levels/99", "Levels/99"},
        {"Levels", "Levels"}, // a folder is no text asset
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(hx::TextAssets::load(c.path, &error).has_value()) << c.path;
        EXPECT_NE(error.find(c.inMessage), std::string::npos) << c.path << ": " << error;
    }
    EXPECT_FALSE(hx::TextAssets::load("Levels/99", nullptr).has_value()) << "a null error pointer is allowed";
}

TEST_F(TextAssetsTest, TheRootCanBeMoved) {
    EXPECT_EQ(hx::TextAssets::root(), dir);
    write("Levels/1.txt", "here");
    EXPECT_EQ(hx::TextAssets::load("Levels/1", nullptr), "here");
    // The same file now has a shorter path, since paths are taken from the root in force at the
    // time of the call.
    hx::TextAssets::setRoot(dir / "Levels");
    EXPECT_EQ(hx::TextAssets::load("1", nullptr), "here");
}

// ---- the levels the game ships ------------------------------------------------------------

struct Cell {
    int row;
    int col;
};

int cellAt(int row, int col) {
    // Cells are stored row by row, 11 to a row: row 3, column 4 is index 37. The index is not
    // checked, so row and column must lie inside the grid.
    return LevelData::map[std::size_t(col + LevelData::columns * row)];
}

// The cells touching a cell, as the game's field rules have them.
std::vector<Cell> neighbours(Cell c) {
    std::vector<Cell> out;
    // The field rules work on indexes, which are split back into row and column: 37 / 11 is row 3
    // and 37 % 11 is column 4.
    FieldRules::eachNeighbour(LevelData::cellCount, c.col + LevelData::columns * c.row, [&](int i) {
        out.push_back({i / LevelData::columns, i % LevelData::columns});
    });
    return out;
}

// Balls that cannot reach an anchor through neighbouring balls (they would fall at once).
int looseBalls(const std::vector<Cell>& anchors) {
    std::set<std::pair<int, int>> seen;
    std::vector<Cell> todo = anchors;
    for (Cell a : anchors) seen.insert({a.row, a.col});
    while (!todo.empty()) {
        const Cell c = todo.back();
        todo.pop_back();
        // insert reports whether the cell was new, so a ball is queued once and the loop ends even
        // where balls form rings. Empty and negative cells are tested first and carry nothing on.
        for (Cell n : neighbours(c))
            if (cellAt(n.row, n.col) >= 1 && seen.insert({n.row, n.col}).second) todo.push_back(n);
    }
    // What is left over is every ball the fill did not reach.
    int loose = 0;
    for (int r = 0; r < LevelData::rows; ++r)
        for (int c = 0; c < LevelData::columns; ++c)
            if (cellAt(r, c) >= 1 && !seen.count({r, c})) ++loose;
    return loose;
}

TEST(ShippedLevelsTest, NeighboursOfTheOffsetGrid) {
    // The order in which neighbours are visited is not part of the rule, so both sides are
    // compared in sorted order.
    auto sorted = [](std::vector<Cell> v) {
        std::vector<std::pair<int, int>> out;
        for (Cell c : v) out.push_back({c.row, c.col});
        std::sort(out.begin(), out.end());
        return out;
    };
    using V = std::vector<std::pair<int, int>>;
    // In an even row the cells above and below are in columns c - 1 and c, in an odd row in c and
    // c + 1. At the edges the cells outside the grid fall away, so the corner 0,0 keeps two
    // neighbours and 1,10 keeps three.
    EXPECT_EQ(sorted(neighbours({2, 3})), (V{{1, 2}, {1, 3}, {2, 2}, {2, 4}, {3, 2}, {3, 3}}));
    EXPECT_EQ(sorted(neighbours({1, 3})), (V{{0, 3}, {0, 4}, {1, 2}, {1, 4}, {2, 3}, {2, 4}}));
    EXPECT_EQ(sorted(neighbours({0, 0})), (V{{0, 1}, {1, 0}}));
    EXPECT_EQ(sorted(neighbours({1, 10})), (V{{0, 10}, {1, 9}, {2, 10}}));
    EXPECT_EQ(sorted(neighbours({69, 0})), (V{{68, 0}, {68, 1}, {69, 1}}));
}

TEST(ShippedLevelsTest, EveryShippedLevelLoadsAndKeepsTheRules) {
    // This test does not use the fixture, so it sets up the level data, the overrides and the root
    // by itself.
    LevelData::ResetStatics();
    hx::TextAssets::clearOverrides();
    hx::TextAssets::setRoot(HEXPOP_DATA_DIR);
    const std::filesystem::path dir = std::filesystem::path(HEXPOP_DATA_DIR) / "Levels";

    std::set<int> numbers;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".tmx") continue;
        const auto n = LevelText::parseInt32(entry.path().stem().string());
        ASSERT_TRUE(n.has_value()) << "a level file is named after its number: " << entry.path();
        numbers.insert(*n);
    }
    // The assertion also guards the next two lines, which read the first and last member and need
    // a set that is not empty.
    ASSERT_GE(numbers.size(), 14u);
    EXPECT_EQ(*numbers.begin(), 1);
    // The numbers are distinct whole numbers starting at 1, so if the largest equals their count
    // there is no room for a gap.
    EXPECT_EQ(*numbers.rbegin(), int(numbers.size())) << "levels are numbered 1, 2, 3, ... without gaps";

    std::set<ModeGame> modes;
    int withRandom = 0, verticalWithEmptyTop = 0, tallest = 0;
    std::set<std::pair<int, int>> centres;
    for (int n : numbers) {
        SCOPED_TRACE("level " + std::to_string(n));
        // The levels are loaded one after another without a reset, so a value a file omits would
        // come from the level before it. The check of the property names below rules that out.
        ASSERT_TRUE(LevelData::LoadDataFromXML(n)) << LevelData::lastError();

        // The text is parsed a second time because the grid's layout and the list of property
        // names are looked up in the XML itself.
        const auto text = hx::TextAssets::load(LevelData::LevelPath(n), nullptr);
        ASSERT_TRUE(text);
        const auto doc = hx::XmlDocument::parse(*text, nullptr);
        ASSERT_TRUE(doc);
        const hx::XmlElement root = doc->root();
        EXPECT_EQ(root.attribute("orientation"), "hexagonal");
        EXPECT_EQ(root.attribute("staggeraxis"), "y");
        EXPECT_EQ(root.attribute("staggerindex"), "odd") << "odd rows sit half a cell to the right";
        EXPECT_EQ(root.attribute("width"), "11");
        EXPECT_EQ(root.attribute("height"), "70");
        EXPECT_EQ(doc->elementsByTagName("tile").size(), 770u);
        std::set<std::string> props;
        for (const auto& p : doc->elementsByTagName("property")) {
            const std::string name(*p.attribute("name"));
            // The flying bonuses are the one optional value: a level turns them on with 1.
            if (name == "BONUSES")
                EXPECT_EQ(p.attribute("value"), "1") << "BONUSES is written only to turn the bonuses on";
            else
                props.insert(name);
        }
        EXPECT_EQ(props, (std::set<std::string>{"GM", "LMT", "COLORS", "STAR1", "STAR2", "STAR3"}))
            << "each level sets all its values instead of inheriting them";

        modes.insert(LevelData::mode);
        EXPECT_GT(LevelData::limitAmount, 0.0f);
        EXPECT_GT(LevelData::star1, 0);
        EXPECT_LT(LevelData::star1, LevelData::star2);
        EXPECT_LT(LevelData::star2, LevelData::star3);
        // The palette has an entry for each plain colour found on the map, so a COLORS that was
        // not updated after a change to the map shows here.
        EXPECT_EQ(int(LevelData::colorsDict.size()), LevelData::colors) << "COLORS matches the colours on the map";
        if (n <= 3) {
            EXPECT_LE(LevelData::colors, 3) << "the first levels are easy";
        }

        // Filled in one pass over the grid: 6 is a random cell, 7 a centre ball and anything from
        // 1 up a ball. topEmpty counts exact zeros in row 0, so negative cells are neither balls
        // nor empty.
        std::vector<Cell> centreBalls, topBalls;
        int lastRow = 0, randoms = 0, topEmpty = 0;
        for (int r = 0; r < LevelData::rows; ++r)
            for (int c = 0; c < LevelData::columns; ++c) {
                const int v = cellAt(r, c);
                if (v >= 1) lastRow = std::max(lastRow, r);
                if (v == 6) ++randoms;
                if (v == 7) centreBalls.push_back({r, c});
                if (r == 0 && v >= 1) topBalls.push_back({r, c});
                if (r == 0 && v == 0) ++topEmpty;
            }
        withRandom += randoms > 0;
        // lastRow counts from 0, so the height is one more. A level whose lowest ball is in row 29
        // is 30 rows tall.
        tallest = std::max(tallest, lastRow + 1);

        if (LevelData::mode == ModeGame::Rounded) {
            // An assertion rather than an expectation, since the next line reads the first centre
            // ball and must not run without one.
            ASSERT_EQ(centreBalls.size(), 1u) << "a rounded level has one centre ball";
            centres.insert({centreBalls[0].row, centreBalls[0].col});
            EXPECT_EQ(looseBalls(centreBalls), 0) << "every ball hangs from the centre ball";
        } else {
            EXPECT_TRUE(centreBalls.empty()) << "only a rounded level has a centre ball";
            EXPECT_EQ(looseBalls(topBalls), 0) << "every ball hangs from the top row";
        }
        if (LevelData::mode == ModeGame::Vertical) {
            EXPECT_LE(topEmpty, 5) << "six empty top cells would win before the first shot";
            // Negative cells are in neither count, so this is the number of places in the top row
            // where a star can be.
            EXPECT_GE(topEmpty + int(topBalls.size()), 6) << "the top row holds the six target stars";
            verticalWithEmptyTop += topEmpty > 0;
        }
    }
    // The checks from here on are about the levels together: a single level need not have random
    // cells or an empty top cell, but the set must cover each feature at least once.
    EXPECT_EQ(modes, (std::set<ModeGame>{ModeGame::Vertical, ModeGame::Rounded, ModeGame::Animals}));
    EXPECT_GT(withRandom, 0) << "some level uses random cells";
    EXPECT_GT(verticalWithEmptyTop, 0) << "some vertical level starts with target stars in place";
    EXPECT_GE(tallest, 30) << "some level reaches far below the screen";
    // Equal positions collapse in the set, so one member means that all round levels agree on the
    // cell.
    EXPECT_EQ(centres.size(), 1u) << "the board turns about one cell, so every round level centres there";
    LevelData::ResetStatics();
}

} // namespace
