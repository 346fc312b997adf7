/*
 * Saves a render backend's picture as a PNG in the user's pictures folder. take runs the whole
 * path: it finds the folder from the environment, the user-dirs file or the home folder, builds a
 * name from the local time and a label, and has the backend write the file. The backend and the
 * label callback are shared static state, and take fails until setSource has supplied a backend.
 */
#include "platform/Screenshot.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "platform/render/RenderBackend.h"

namespace hx {

namespace {
// Borrowed, not owned: it must be replaced or set to null before the backend is destroyed.
RenderBackend* source = nullptr;
} // namespace

// A relative path counts as unset. When neither argument is absolute the result is empty, which
// take reports as having nowhere to write.
std::filesystem::path Screenshot::folder(const std::string& pictures, const std::string& home) {
    if (!pictures.empty() && pictures.front() == '/') return std::filesystem::path(pictures) / "hexpop";
    if (!home.empty() && home.front() == '/') return std::filesystem::path(home) / "Pictures" / "hexpop";
    return {};
}

std::string Screenshot::homeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    // getpwuid_r places the strings of entry in this buffer, so it must live until pw_dir has been
    // copied into the result.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

std::string Screenshot::picturesFromUserDirs(const std::string& fileText, const std::string& home) {
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    std::string found;
    std::size_t pos = 0;
    while (pos < fileText.size()) {
        std::size_t end = fileText.find('\n', pos);
        if (end == std::string::npos) end = fileText.size();
        std::string_view line(fileText.data() + pos, end - pos);
        // Advanced before any continue below, so a skipped line cannot stall the loop.
        pos = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        if (!line.starts_with(kKey)) continue; // comments and the other folders
        line.remove_prefix(kKey.size());
        // Later lines win, as they would for the shell the file is written for; an odd one clears
        // what an earlier line gave.
        found.clear();
        // The size test matters for a lone quote, which is both front and back: size() - 2 would
        // wrap.
        if (line.size() < 2 || line.front() != '"' || line.back() != '"') continue;
        std::string_view value = line.substr(1, line.size() - 2);
        std::string path;
        // With home "/home/u", the value "$HOME/Pics" is cut to "/Pics" and gives "/home/u/Pics".
        if (value.starts_with("$HOME")) {
            value.remove_prefix(5);
            if (!value.empty() && value.front() != '/') continue; // "$HOMEX" is no folder under home
            if (home.empty() || home.front() != '/') continue;
            path = home + std::string(value);
        } else {
            path = std::string(value);
        }
        // Nothing else is expanded: another variable, a quote, an escape or a command stays odd.
        if (path.empty() || path.front() != '/' || path.find_first_of("$\"`") != std::string::npos) continue;
        // A folder that is home itself means "no pictures folder" in that file.
        if (std::filesystem::path(path).lexically_normal() == std::filesystem::path(home + "/").lexically_normal())
            continue;
        found = path;
    }
    return found;
}

std::filesystem::path Screenshot::userDirsFile(const std::string& configHome, const std::string& home) {
    const std::filesystem::path base = !configHome.empty() && configHome.front() == '/'
                                           ? std::filesystem::path(configHome)
                                           : std::filesystem::path(home) / ".config";
    return base / "user-dirs.dirs";
}

// An absolute XDG_PICTURES_DIR wins over the user-dirs file. An empty result makes folder fall
// back to Pictures under home.
std::string Screenshot::picturesDir() {
    const char* pics = std::getenv("XDG_PICTURES_DIR");
    if (pics && pics[0] == '/') return pics;
    const std::string home = homeFolder();
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::ifstream in(userDirsFile(config ? config : "", home));
    if (!in) return {};
    std::string text(64 * 1024, '\0'); // a few lines; a huge file is read no further
    in.read(text.data(), std::streamsize(text.size()));
    // A file shorter than the buffer sets the stream's fail bit, yet gcount still tells how much
    // arrived; the resize drops the unused zero bytes.
    text.resize(std::size_t(in.gcount()));
    return picturesFromUserDirs(text, home);
}

std::string Screenshot::fileName(std::tm when, const std::string& label) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &when);
    std::string name = std::string("hexpop-") + stamp;
    if (!label.empty()) {
        name += '-';
        // Other characters become dashes, so "level 7/b" gives "level-7-b" and a label cannot add
        // a folder to the path. The cast is needed because isalnum is undefined for most negative
        // values.
        for (char c : label) name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '-';
    }
    return name + ".png";
}

// Returned by reference so that a caller can assign the callback. It starts empty, and take tests
// it before calling it.
std::function<std::string()>& Screenshot::label() {
    static std::function<std::string()> l;
    return l;
}

void Screenshot::setSource(RenderBackend* backend) {
    source = backend;
}

// where is optional and is written only on success; failures past the first test also go to
// stderr.
bool Screenshot::take(std::string* where) {
    if (!source) return false;
    const auto dir = folder(picturesDir(), homeFolder());
    if (dir.empty()) {
        std::fprintf(stderr, "hexpop: the screenshot was not written (there is no home folder to put it in; "
                             "set HOME or XDG_PICTURES_DIR)\n");
        return false;
    }
    std::error_code ec;
    // The error_code overload does not throw on a file system error, and a folder that already
    // exists is no error.
    std::filesystem::create_directories(dir, ec);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const auto path = dir / fileName(local, label() ? label()() : std::string());
    std::string error;
    if (!source->savePng(path.string(), &error)) {
        std::fprintf(stderr, "hexpop: the screenshot was not written (%s)\n", error.c_str());
        return false;
    }
    std::fprintf(stderr, "hexpop: screenshot %s\n", path.c_str());
    if (where) *where = path.string();
    return true;
}

} // namespace hx
