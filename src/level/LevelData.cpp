/*
 * Holds the data of one level at a time in static members and checks it for design mistakes. The
 * load functions clear the missions, fetch the level's text through TextAssets and hand it to a
 * parser; a failed fetch goes through fail, which leaves its message for lastError. DesignWarnings
 * and its helpers read the map, mode and thresholds as they stand, so a level must be loaded
 * first. Loading another level replaces what callers see, and ResetStatics returns to the starting
 * values.
 */
#include "level/LevelData.h"

#include <fmt/format.h>
#include <string>

#include "core/FieldRules.h"
#include "platform/TextAssets.h"

std::array<int, LevelData::cellCount> LevelData::map{};
std::vector<Mission> LevelData::requestMissions;
ModeGame LevelData::mode = ModeGame::Vertical;
float LevelData::limitAmount = 40;
bool LevelData::startReadData = false;
std::map<int, BallColor> LevelData::colorsDict;
int LevelData::key = 0;
int LevelData::colors = 0;
int LevelData::star1 = 0;
int LevelData::star2 = 0;
int LevelData::star3 = 0;
int LevelData::bonuses = 0;
LimitAmountProperty LevelData::LimitAmount;
std::string LevelData::lastError_;

namespace {

// A level given as a file of its own is named by that file, not by the number it stands in for.
std::string levelName(int level) {
    const std::string file = hx::TextAssets::overrideSource(LevelData::LevelPath(level));
    return file.empty() ? "level " + std::to_string(level) : "the level file \"" + file + "\"";
}

} // namespace

std::string LevelData::LevelPath(int level) {
    return "Levels/" + std::to_string(level);
}

bool LevelData::LoadDataFromXML(int currentLevel) {
    // Cleared before the fetch, so a level that cannot be read does not leave the previous level's
    // missions behind.
    requestMissions.clear();
    std::string why;
    const auto text = hx::TextAssets::load(LevelPath(currentLevel), &why);
    if (!text) return fail(levelName(currentLevel) + " cannot be loaded: " + why);
    return ProcessGameDataFromXML(*text, levelName(currentLevel));
}

// Fetches the same asset as LoadDataFromXML but hands it to ProcessGameDataFromString.
bool LevelData::LoadDataFromLocal(int currentLevel) {
    requestMissions.clear();
    std::string why;
    const auto text = hx::TextAssets::load(LevelPath(currentLevel), &why);
    if (!text) return fail(levelName(currentLevel) + " cannot be loaded: " + why);
    return ProcessGameDataFromString(*text, levelName(currentLevel));
}

void LevelData::LoadDataFromURL(int) {}

// Loads the level to find its target, so the level data held until then is replaced. Returns 0
// when the file cannot be read or has no Stars mission.
int LevelData::GetScoreTarget(int currentLevel) {
    LoadDataFromLocal(currentLevel);
    const auto stars = GetMission(MissionType::Stars);
    return stars ? stars->amount : 0;
}

// Returns a copy of the first mission of that type, so a later load does not invalidate it.
std::optional<Mission> LevelData::GetMission(MissionType type) {
    for (const Mission& m : requestMissions)
        if (m.type == type) return m;
    return std::nullopt;
}

const std::string& LevelData::lastError() {
    return lastError_;
}

// Returns false so that a loader can store the message and leave in one statement.
bool LevelData::fail(std::string message) {
    lastError_ = std::move(message);
    return false;
}

// Repeats the starting values from the definitions above, such as Vertical and a limit of 40. A
// changed default must be changed in both places, or a level checked after a reset starts out
// differently from the first one.
void LevelData::ResetStatics() {
    map.fill(0);
    requestMissions.clear();
    mode = ModeGame::Vertical;
    limitAmount = 40;
    startReadData = false;
    colorsDict.clear();
    key = 0;
    colors = 0;
    star1 = star2 = star3 = 0;
    bonuses = 0;
    lastError_.clear();
}

namespace {

constexpr int kCentreBall = 7;
constexpr int kTargetStars = 6; // a Vertical level is won with six target stars in row 0

// The map is stored row by row, so row 2, column 3 is at 2 * columns + 3. The column is not
// checked: one past the end would read the next row.
int cell(int row, int col) {
    return LevelData::map[std::size_t(col + LevelData::columns * row)];
}

bool isBall(int v) {
    return v >= 1 && v <= LevelData::highestCellValue;
}

int countCells(int value) {
    int n = 0;
    for (int v : LevelData::map) n += v == value;
    return n;
}

int emptyTopCells() {
    int n = 0;
    for (int col = 0; col < LevelData::columns; ++col) n += cell(0, col) == 0;
    return n;
}

// Balls not joined to the anchors (row 0, or the centre ball) through neighbouring balls.
int hangingFromNothing(bool fromCentre) {
    constexpr int C = LevelData::columns, R = LevelData::rows;
    const auto isBallAt = [](int i) { return isBall(LevelData::map[std::size_t(i)]); };
    std::vector<char> held;
    std::vector<int> queue;
    FieldRules::hanging(
        C * R, isBallAt, [&](int i) { return fromCentre ? LevelData::map[std::size_t(i)] == kCentreBall : i < C; },
        held, queue);
    int loose = 0;
    // Only cells holding a ball are counted; an empty cell is never loose.
    for (int i = 0; i < C * R; ++i) loose += isBallAt(i) && !held[std::size_t(i)];
    return loose;
}

} // namespace

// Returns an empty string when the limit is playable, otherwise a message that starts with who.
std::string LevelData::playRule(std::string_view who) {
    if (limitAmount < 1) return fmt::format("{}: LMT is {}, but a level needs at least one shot", who, limitAmount);
    if (limitAmount > kMaxMoves)
        return fmt::format("{}: LMT is {}, more moves than a level can give (at most {})", who, statedLimit, kMaxMoves);
    return {};
}

// Collects all findings instead of stopping at the first, and changes nothing. An empty list means
// there is nothing to warn about.
std::vector<std::string> LevelData::DesignWarnings() {
    std::vector<std::string> out;
    // The thresholds give at most one warning, as the order is compared only when all are at least
    // 1. They must rise strictly: 300/300/500 is reported.
    if (star1 < 1 || star2 < 1 || star3 < 1)
        out.push_back(fmt::format("the star thresholds STAR1/2/3 are {}/{}/{}; a threshold below 1 gives its star "
                                  "for no score (a file without them has thresholds of 0)",
                                  star1, star2, star3));
    else if (!(star1 < star2 && star2 < star3))
        out.push_back(fmt::format("the star thresholds {}/{}/{} do not rise from STAR1 to STAR3", star1, star2, star3));
    if (mode == ModeGame::Vertical) {
        int targets = 0;
        // A cell that is neither empty nor a ball cannot become a target star. Five usable cells
        // in row 0 bring the warning, six do not.
        for (int col = 0; col < columns; ++col) targets += cell(0, col) == 0 || isBall(cell(0, col));
        if (targets < kTargetStars)
            out.push_back(fmt::format("row 0 has {} cells that are empty or hold a ball, fewer than the {} target "
                                      "stars the level asks for: it cannot be won",
                                      targets, kTargetStars));
    }
    if (mode == ModeGame::Rounded && countCells(kCentreBall) != 1)
        out.push_back(fmt::format("a Rounded level needs exactly one centre ball (cell value 7), but it has {}{}",
                                  countCells(kCentreBall),
                                  countCells(kCentreBall) == 0 ? ", so the first shot wins it" : ""));
    // Empty cells count as usable above but as already won here, so both limits apply to the same
    // row: five empty cells pass this check, six do not.
    if (mode == ModeGame::Vertical && emptyTopCells() >= kTargetStars)
        out.push_back(fmt::format("row 0 has {} empty cells; each is a target star already won, and {} of them win "
                                  "the level before the first shot (at most {} may be empty)",
                                  emptyTopCells(), kTargetStars, kTargetStars - 1));
    if (mode != ModeGame::Rounded && countCells(kCentreBall) > 0)
        out.push_back(fmt::format("{} centre ball(s) (cell value 7) in a {} level, which has no centre",
                                  countCells(kCentreBall), Modes::name(mode)));
    // The anchor follows the mode: the centre ball for Rounded, row 0 for every other mode.
    const bool fromCentre = mode == ModeGame::Rounded;
    if (const int loose = hangingFromNothing(fromCentre); loose > 0)
        out.push_back(fmt::format("{} ball(s) hang from nothing: they are not joined to {} through other balls", loose,
                                  fromCentre ? "the centre ball" : "row 0"));
    return out;
}
