#include "level/LevelData.h"

#include <string>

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
LimitAmountProperty LevelData::LimitAmount;
std::string LevelData::lastError_;

namespace {

std::string levelName(int level) {
    return "level " + std::to_string(level);
}

} // namespace

std::string LevelData::LevelPath(int level) {
    return "Levels/" + std::to_string(level);
}

bool LevelData::LoadDataFromXML(int currentLevel) {
    requestMissions.clear();
    std::string why;
    const auto text = hx::TextAssets::load(LevelPath(currentLevel), &why);
    if (!text) return fail(levelName(currentLevel) + " cannot be loaded: " + why);
    return ProcessGameDataFromXML(*text, levelName(currentLevel));
}

bool LevelData::LoadDataFromLocal(int currentLevel) {
    requestMissions.clear();
    std::string why;
    const auto text = hx::TextAssets::load(LevelPath(currentLevel), &why);
    if (!text) return fail(levelName(currentLevel) + " cannot be loaded: " + why);
    return ProcessGameDataFromString(*text, levelName(currentLevel));
}

void LevelData::LoadDataFromURL(int) {}

int LevelData::GetScoreTarget(int currentLevel) {
    LoadDataFromLocal(currentLevel);
    const auto stars = GetMission(MissionType::Stars);
    return stars ? stars->amount : 0;
}

std::optional<Mission> LevelData::GetMission(MissionType type) {
    for (const Mission& m : requestMissions)
        if (m.type == type) return m;
    return std::nullopt;
}

const std::string& LevelData::lastError() {
    return lastError_;
}

bool LevelData::fail(std::string message) {
    lastError_ = std::move(message);
    return false;
}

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
    lastError_.clear();
}
