#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace hexpop {

// Checks the level files under the text assets' "Levels" folder: each must load, and each good one
// is played by the built-in player with a few seeds, in-process. Prints a table for the designer.
class LevelChecker {
public:
    int first = 1, last = 0; // the range of level numbers; last 0: every file there is
    std::vector<std::uint64_t> seeds{1, 2, 3};
    // The share of seeds, in percent, each level must win; a level below it makes the run fail.
    int winFloor = 80;

    // Seeds 1 to n; false and *error unless n is a whole number from 1 to 1000.
    bool parseSeedCount(const std::string& text, std::string* error);
    // A percentage from 0 to 100; false and *error on anything else.
    bool parseWinFloor(const std::string& text, std::string* error);

    // Parses "N" or "N-M"; false and *error on anything else.
    bool parseRange(const std::string& text, std::string* error);

    // Returns the exit code: 0, or 1 when a file is broken, a level is won by fewer seeds than the
    // floor asks, or there are no files at all.
    int run(std::ostream& out);
};

} // namespace hexpop
