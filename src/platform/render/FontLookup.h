#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace hx {

// Where the game's two faces (DejaVu Sans and DejaVu Sans Bold) are on this machine. A data folder that
// holds its own (`fonts/DejaVuSans.ttf`, `fonts/DejaVuSans-Bold.ttf`: an install that brings them, or
// the data-folder fuzzer's damaged copies) is used first; the shipped data holds none. Then Debian's
// own path, so the game draws the same text there as always; else the system's font configuration
// (fontconfig), which knows each distribution's layout.
class FontLookup {
public:
    static constexpr const char* kDebianRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDebianBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    struct Sources {
        std::function<bool(const std::filesystem::path&)> exists;
        std::function<std::string(bool bold)> fontconfig; // "" when it has no match
        std::filesystem::path dataFonts;                  // the data folder's fonts/, may be empty
    };
    // The path to open; Debian's path when nothing is found (so the message names a real place).
    static std::string resolve(bool bold, const Sources& from);
    // The same with this machine's files, fontconfig and data folder, worked out once per face.
    static const std::string& path(bool bold);

    // fontconfig's match for the face: a scalable font file, or "" (also when built without it).
    static std::string askFontconfig(bool bold);
};

} // namespace hx
