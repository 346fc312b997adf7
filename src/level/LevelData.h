#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BallColor.h"
#include "core/FieldRules.h"
#include "core/Mission.h"
#include "core/MissionType.h"
#include "core/ModeGame.h"
#include "core/SpecialBall.h"
#include "level/LimitAmountProperty.h"

// The data of the level being played, read from its level file and kept in process-wide statics.
// Every level scene puts them back to their start values (ResetStatics) before its file is read, so
// a key or a row the file leaves out has its start value, never what the level before it left:
// GM 0 (Vertical), LMT 40, COLORS 0, STAR1-3 0, empty cells. A load itself writes only what its file
// provides.
//
// Level n is the text asset "Levels/n". The game plays tile maps (LoadDataFromXML); the
// plain-text format (LoadDataFromLocal) only serves GetScoreTarget.
//
// A load that meets a broken file stops at the failing value and returns false: what was stored
// before stays stored, and lastError() tells which level broke and why. The board builder does
// not build a level whose load failed.
class LevelData {
public:
    static constexpr int columns = FieldRules::kColumns;
    static constexpr int rows = 70;
    static constexpr int cellCount = columns * rows; // 770

    // Cell values: negative = nothing, 0 = empty, 1..5 = a ball of that colour, 6 = a ball of a
    // random palette colour, 7 = the centre ball, 8..12 = a special ball (SpecialBall: light, cloud,
    // Rainbow, black_hole, animal). Index = column + 11 * row.
    static constexpr int lowestCellValue = 0; // below this: "nothing is created"
    static constexpr int highestCellValue = SpecialBalls::highestValue;
    // What a cell may hold, for the messages about a value out of range.
    static constexpr std::string_view cellValuesText =
        "0 (empty), 1 to 5 (a colour), 6 (random), 7 (the centre ball), 8 to 12 (a light, cloud, rainbow, "
        "black hole or animal) or a negative value (nothing)";

    static std::array<int, cellCount> map;
    static std::vector<Mission> requestMissions;
    static ModeGame mode;
    static float limitAmount;
    static bool startReadData;
    static std::map<int, BallColor> colorsDict; // the level palette: key 0, 1, 2, ... to a colour
    static int key;
    static int colors;
    static int star1;
    static int star2;
    static int star3;
    // The flying bonuses and butterflies of the level: the map property BONUSES (plain text:
    // "BONUSES="), 1 on, 0 or absent off. Every load sets it, so even a load without a reset before it
    // never keeps another file's bonuses.
    static int bonuses;

    // Shots left; writes below 0 store 0.
    static LimitAmountProperty LimitAmount;

    static bool LoadDataFromXML(int currentLevel);
    // `source` names the file in messages ("level 7"); empty gives "the level file".
    static bool ProcessGameDataFromXML(std::string_view text, std::string_view source = {});
    static bool LoadDataFromLocal(int currentLevel);
    static bool ProcessGameDataFromString(std::string_view text, std::string_view source = {});
    static void LoadDataFromURL(int currentLevel); // UNFINISHED("LevelData::LoadDataFromURL"): no level server

    // The amount of the Stars mission of the level's plain-text file; 0 when it has none or the
    // file cannot be read.
    static int GetScoreTarget(int currentLevel);
    static std::optional<Mission> GetMission(MissionType type);

    // Why the last load failed, as a sentence naming the level; empty after a load that worked.
    static const std::string& lastError();

    // What the level just loaded does that a designer should look at, though it can be played:
    // star thresholds missing or out of order, a Vertical top row that cannot give six target
    // stars or gives them before the first shot, a Rounded level without exactly one centre ball,
    // balls that hang from nothing, a centre ball outside a Rounded level. One sentence each.
    static std::vector<std::string> DesignWarnings();

    // "Levels/" followed by the number in decimal without leading zeros.
    static std::string LevelPath(int level);

    // Back to the start values: every level scene does it before its file is read (LevelState), and so
    // do tests and tools that load many levels.
    static void ResetStatics();

private:
    static bool fail(std::string message);
    // Why the level just read cannot be played as it stands, or empty: a level without a shot.
    static std::string playRule(std::string_view who);
    // The most moves a level may give: the display, the pre-level panel, the built-in player and the
    // twelve bought moves all count in int, and a count this size is no bubble-shooter level.
    static constexpr int kMaxMoves = 1'000'000;
    static inline long long statedLimit = 40; // LMT as the file wrote it (limitAmount is a float)
    static std::string lastError_;
};
