#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace hexpop {

// Checks the level files under the text assets' "Levels" folder, or one file of the designer's: each
// must load, and each good one is played by the built-in player with seeds 1 to 20 (the seeds the
// shipped levels are tuned on). Prints a table for the designer, one row per level in level order.
//
// With more than one job each level is checked in a process of its own (a level scene keeps
// process-wide statics), up to `jobs` at a time; the table is the same as with one.
class LevelChecker {
public:
    static constexpr int kDefaultSeeds = 20;

    int first = 1, last = 0; // the range of level numbers; last 0: every file there is
    std::vector<std::uint64_t> seeds = defaultSeeds();
    int jobs = 1; // levels checked at once, each in a process of its own when above 1
    // A level file from anywhere, checked instead of the folder: its text is played as `fileLevel`.
    std::string levelFile;
    int fileLevel = 1;

    static std::vector<std::uint64_t> defaultSeeds();
    // Every core of the machine (at least one).
    static int everyCore();
    // The share of seeds, in percent, each level must win; a level below it makes the run fail.
    int winFloor = 80;

    // Seeds 1 to n; false and *error unless n is a whole number from 1 to 1000.
    bool parseSeedCount(const std::string& text, std::string* error);
    // A percentage from 0 to 100; false and *error on anything else.
    bool parseWinFloor(const std::string& text, std::string* error);

    // Parses "N" or "N-M"; false and *error on anything else.
    bool parseRange(const std::string& text, std::string* error);
    // A number of jobs from 1 to 256; false and *error on anything else.
    bool parseJobs(const std::string& text, std::string* error);

    // Returns the exit code: 0, or 1 when a file is broken, a level is won by fewer seeds than the
    // floor asks, a level's check could not run to its end, or there are no files at all.
    int run(std::ostream& out);

    // What the check of one level found: its lines of the table and what they count.
    struct LevelReport {
        std::string text;
        int broken = 0, belowFloor = 0, designWarnings = 0, failed = 0;
    };

private:
    LevelReport checkLevel(int number) const;
    std::vector<LevelReport> checkInProcesses(const std::vector<int>& numbers, std::ostream& out) const;
    void useLevelFileText() const;
    std::string levelFileText_;
};

} // namespace hexpop
