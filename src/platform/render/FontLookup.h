#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace hx {

// Where the game's two faces (DejaVu Sans and DejaVu Sans Bold) are on this machine. Debian's own path
// comes first, so the game draws the same text there as always; else the system's font configuration
// is asked (fontconfig), which knows each distribution's layout; else a font the data folder holds
// (`fonts/DejaVuSans.ttf`, `fonts/DejaVuSans-Bold.ttf`, for an install that brings its own).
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
