// The level file's switch for flying bonuses: the map property BONUSES, and "BONUSES=" in plain text.
#include <gtest/gtest.h>

#include "level/LevelData.h"
#include "support/ScenarioFixture.h"

namespace {

// LevelData keeps its values in statics, so they are reset on both sides: nothing leaks in from an
// earlier test or out to a later one.
class BonusLevelFileTest : public ::testing::Test {
protected:
    void SetUp() override { LevelData::ResetStatics(); }
    void TearDown() override { LevelData::ResetStatics(); }
};

// Null leaves the property out of the map altogether, which is a different case from giving it the
// value "0".
std::string tileMapWith(const char* bonuses) {
    scenario::Properties props = {{"GM", "0"}, {"LMT", "5"}};
    if (bonuses) props.push_back({"BONUSES", bonuses});
    return scenario::tileMapLevel(props, {{1, 2, 3}});
}

TEST_F(BonusLevelFileTest, ReadFromEitherFormatAndNeverInherited) {
    struct Case {
        const char* what;
        std::string text;
        bool xml;
        bool loads;
        int bonuses;                    // after the load, which follows one that turned them on
        std::vector<std::string> words; // of the message of a load that fails
    };
    // Rows that load without the property expect 0 although the level before had 1, so absence
    // switches bonuses off. Rows that fail expect 1, the value from before. "BONUSES= 0" shows
    // that a space before the number is accepted.
    const std::vector<Case> cases = {
        {"absent", tileMapWith(nullptr), true, true, 0, {}},
        {"0", tileMapWith("0"), true, true, 0, {}},
        {"1", tileMapWith("1"), true, true, 1, {}},
        {"2", tileMapWith("2"), true, false, 1, {"level 3", "BONUSES", "is 2", "0", "1"}},
        {"-1", tileMapWith("-1"), true, false, 1, {"BONUSES", "is -1"}},
        {"not a number", tileMapWith("yes"), true, false, 1, {"BONUSES", "\"yes\"", "32-bit integer"}},
        {"plain text absent", "GM=0\nLMT=3\n", false, true, 0, {}},
        {"plain text on", "GM=0\nBONUSES=1\nLMT=3\n", false, true, 1, {}},
        {"plain text off", "BONUSES= 0\n", false, true, 0, {}},
        {"plain text 5", "BONUSES=5\n", false, false, 1, {"level 3", "line 1", "BONUSES is 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a good level with bonuses on; otherwise an expected 0 could simply
        // be the reset value.
        ASSERT_TRUE(LevelData::ProcessGameDataFromXML(tileMapWith("1"), "level 2"));
        ASSERT_EQ(LevelData::bonuses, 1);
        const bool loaded = c.xml ? LevelData::ProcessGameDataFromXML(c.text, "level 3")
                                  : LevelData::ProcessGameDataFromString(c.text, "level 3");
        EXPECT_EQ(loaded, c.loads) << LevelData::lastError();
        EXPECT_EQ(LevelData::bonuses, c.bonuses) << "a failed load keeps what was stored";
        // Each word is looked for on its own, so the message may be reworded as long as it names
        // these parts.
        for (const std::string& w : c.words) EXPECT_NE(LevelData::lastError().find(w), std::string::npos) << w;
    }
}

} // namespace
