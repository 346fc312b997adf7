#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hx {

// Finds the game's data folder (levels and art) for an installed game as well as for one run from its
// build tree, and points the text assets and the art library at it.
//
// The places tried, first that holds data wins:
//   1. the folder given on the command line or in $HEXPOP_DATA_DIR (when given it must hold data:
//      a wrong override is an error, not a silent fallback to other data);
//   2. next to the program as installed (<bindir>/../share/hexpop, the relative path fixed at build time),
//      so a package moved to another prefix still finds its data;
//   3. the source tree the program was built from (a build folder run in place);
//   4. the install prefix fixed at build time.
class DataDir {
public:
    // A folder holds data when it has the level folder and the art folder.
    static bool holdsData(const std::filesystem::path& dir);
    // The places tried without an override, in order, for a program at `executable`.
    static std::vector<std::filesystem::path> candidates(const std::filesystem::path& executable);
    // The data folder, or nullopt and a sentence in *why.
    static std::optional<std::filesystem::path> locate(const std::optional<std::filesystem::path>& override,
                                                       const std::filesystem::path& executable, std::string* why);
    // This program's own file (from /proc/self/exe, else argv0).
    static std::filesystem::path executable(const char* argv0);
    // Points the text assets and the art library at dir.
    static void use(const std::filesystem::path& dir);
    static std::filesystem::path current(); // the folder in use
};

} // namespace hx
