/*
 * Chooses the folder the game loads its data from and hands it to the parts that read files. The
 * path from executable() seeds candidates(), locate() returns the first entry that passes
 * holdsData(), and use() passes the chosen folder on. Nothing is stored here: current() reads back
 * the root that use() gave to TextAssets.
 */
#include "platform/DataDir.h"

#include <system_error>

#include "platform/TextAssets.h"
#include "platform/Translate.h"
#include "platform/render/ArtLibrary.h"

#ifndef HEXPOP_DATA_DIR
#define HEXPOP_DATA_DIR "data"
#endif
#ifndef HEXPOP_DATA_FROM_BIN
#define HEXPOP_DATA_FROM_BIN "../share/hexpop"
#endif
#ifndef HEXPOP_INSTALLED_DATA_DIR
#define HEXPOP_INSTALLED_DATA_DIR "/usr/local/share/hexpop"
#endif

namespace hx {

namespace fs = std::filesystem;

bool DataDir::holdsData(const fs::path& dir) {
    // The error_code overloads make a missing or unreadable folder count as "no" instead of
    // throwing. An empty path is refused first, since "Levels" alone would be looked up in the
    // working directory.
    std::error_code ec;
    return !dir.empty() && fs::is_directory(dir / "Levels", ec) && fs::is_directory(dir / "art", ec);
}

std::vector<fs::path> DataDir::candidates(const fs::path& executable) {
    std::vector<fs::path> out;
    // With the default relative path, /opt/x/bin/hexpop gives /opt/x/share/hexpop. The ".." is
    // removed in the text alone, without asking the file system.
    if (!executable.empty() && executable.has_parent_path())
        out.push_back((executable.parent_path() / HEXPOP_DATA_FROM_BIN).lexically_normal());
    out.emplace_back(HEXPOP_DATA_DIR);
    out.emplace_back(HEXPOP_INSTALLED_DATA_DIR);
    return out;
}

std::optional<fs::path> DataDir::locate(const std::optional<fs::path>& override, const fs::path& executable,
                                        std::string* why) {
    if (override) {
        // An override is final either way: the candidates below are not tried after it fails.
        if (holdsData(*override)) return *override;
        if (why) *why = "the data folder " + override->string() + " holds no game data (it needs Levels/ and art/)";
        return std::nullopt;
    }
    std::string tried;
    for (const auto& dir : candidates(executable)) {
        if (holdsData(dir)) return dir;
        tried += (tried.empty() ? "" : ", ") + dir.string();
    }
    if (why) *why = "no game data was found (looked in " + tried + "); give the folder with --data or $HEXPOP_DATA_DIR";
    return std::nullopt;
}

fs::path DataDir::executable(const char* argv0) {
    std::error_code ec;
    // Fails where there is no /proc; argv0 is used then.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self;
    if (!argv0 || !*argv0) return {};
    fs::path given(argv0);
    if (!given.has_parent_path()) return {}; // found on $PATH: no folder to start from
    fs::path abs = fs::absolute(given, ec);
    return ec ? given : abs;
}

void DataDir::use(const fs::path& dir) {
    TextAssets::setRoot(dir);
    ArtLibrary::setArtDirectory(dir / "art");
    // The catalogues: in the data folder (a bundle that carries its own), next to it as installed
    // (share/hexpop and share/locale), or in the build tree of a game run in place.
    std::vector<fs::path> catalogues{dir / "locale", dir.parent_path() / "locale"};
#ifdef HEXPOP_BUILD_LOCALE_DIR
    catalogues.emplace_back(HEXPOP_BUILD_LOCALE_DIR);
#endif
    i18n::setCatalogueFolders(std::move(catalogues));
    std::vector<fs::path> fonts{dir / "fonts"};
#ifdef HEXPOP_BUILD_FONT_DIR
    fonts.emplace_back(HEXPOP_BUILD_FONT_DIR);
#endif
    i18n::setFontFolders(std::move(fonts));
}

fs::path DataDir::current() {
    return TextAssets::root();
}

} // namespace hx
