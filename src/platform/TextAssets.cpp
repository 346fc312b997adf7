/*
 * Finds text by a resource path, first among overrides held in memory, then as a file under a root
 * folder, and reads files with a size limit. A lookup goes through the override map, the check of
 * the path and up to three file names before it ends in the bounded reader. The root and the two
 * override maps are static objects shared by all callers, with no lock around them, so they must
 * be set before the lookups that depend on them. Failures come back as nullopt with a sentence for
 * the caller to show.
 */
#include "platform/TextAssets.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <map>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace hx {

namespace {

#ifndef HEXPOP_DATA_DIR
#define HEXPOP_DATA_DIR "data"
#endif

// A static inside a function is built on first use, so the root can be read or set even while
// other static objects are being initialised.
std::filesystem::path& rootPath() {
    static std::filesystem::path root = HEXPOP_DATA_DIR;
    return root;
}

// std::less<> lets find take a string_view without building a std::string for it.
std::map<std::string, std::string, std::less<>>& overrides() {
    static std::map<std::string, std::string, std::less<>> texts;
    return texts;
}

std::map<std::string, std::string, std::less<>>& overrideSources() {
    static std::map<std::string, std::string, std::less<>> sources;
    return sources;
}

void fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// Why a path may not be looked up, or empty when it may.
std::string refusal(std::string_view path) {
    if (path.empty()) return "an empty asset path names no file";
    const std::filesystem::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory() || path.front() == '/' || path.front() == '\\')
        return "the asset path \"" + std::string(path) + "\" is absolute; asset paths are relative to the data folder";
    // Each piece is compared whole: "a/../b" is refused although it would stay inside, while
    // "a..b" passes.
    for (const auto& piece : p)
        if (piece == "..") return "the asset path \"" + std::string(path) + "\" leaves the data folder (\"..\")";
    if (path.find('\0') != std::string_view::npos) return "the asset path contains a NUL character";
    return {};
}

} // namespace

std::optional<std::string> TextAssets::load(std::string_view path, std::string* error) {
    // Overrides come before the check, so an override may be keyed by a path that would be refused
    // as a file, such as an absolute one.
    if (auto it = overrides().find(path); it != overrides().end()) return it->second;
    if (std::string why = refusal(path); !why.empty()) {
        fail(error, std::move(why));
        return std::nullopt;
    }
    const std::filesystem::path base = rootPath() / std::filesystem::path(std::string(path));
    for (const char* ext : {".tmx", ".txt", ""}) {
        std::filesystem::path candidate = base;
        // += appends to the name as it stands, so "Levels/7" becomes "Levels/7.tmx" and a dot
        // already in the name is kept.
        candidate += ext;
        std::error_code ec;
        // The first regular file decides: if it cannot be read or is too long, load fails and does
        // not try the next extension. An error while testing counts as no such file.
        if (std::filesystem::is_regular_file(candidate, ec)) return readFile(candidate, kMaxLevelBytes, true, error);
    }
    fail(error, "there is no file for \"" + std::string(path) + "\" in " + rootPath().string() + " (looked for " +
                    std::string(path) + ".tmx, " + std::string(path) + ".txt and " + std::string(path) + ")");
    return std::nullopt;
}

void TextAssets::setRoot(std::filesystem::path root) {
    rootPath() = std::move(root);
}

std::filesystem::path TextAssets::root() {
    return rootPath();
}

void TextAssets::setOverride(std::string path, std::string text, std::string source) {
    // Without a source, the one left by an earlier override of the same path must go. The path is
    // copied here because the last line moves it away.
    if (source.empty())
        overrideSources().erase(path);
    else
        overrideSources()[path] = std::move(source);
    overrides()[std::move(path)] = std::move(text);
}

std::string TextAssets::overrideSource(std::string_view path) {
    const auto it = overrideSources().find(path);
    return it == overrideSources().end() ? std::string() : it->second;
}

void TextAssets::clearOverrides() {
    overrides().clear();
    overrideSources().clear();
}

std::map<std::string, std::string> TextAssets::allOverrides() {
    return {overrides().begin(), overrides().end()};
}

} // namespace hx

namespace hx {

namespace {

// 4194304 gives "4 MiB"; a size that is not a whole number of MiB, such as 5000, gives "5000
// bytes".
std::string sizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// Closes the descriptor on every way out of readFile; -1 means there is nothing to close.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

std::optional<std::string> TextAssets::readFile(const std::filesystem::path& file, std::size_t maxBytes,
                                                bool regularOnly, std::string* error) {
    const std::string name = "\"" + file.string() + "\"";
    struct stat st {};
    // The type is looked at before opening, because opening a FIFO for reading blocks until a
    // writer comes.
    if (::stat(file.c_str(), &st) != 0) {
        fail(error, "cannot open " + name + ": " + std::strerror(errno));
        return std::nullopt;
    }
    if (S_ISDIR(st.st_mode)) {
        fail(error, name + " is a folder, not a file");
        return std::nullopt;
    }
    if (regularOnly && !S_ISREG(st.st_mode)) {
        fail(error, name + " is not a plain file (a pipe or a device); only a file can be read here");
        return std::nullopt;
    }
    const std::string tooLong = name + " is longer than " + sizeText(maxBytes) + "; it is not read";
    // st_size tells the length only of a regular file; a stream is measured by the read loop
    // alone.
    if (S_ISREG(st.st_mode) && std::uintmax_t(st.st_size) > maxBytes) {
        fail(error, tooLong);
        return std::nullopt;
    }
    Fd in;
    // With O_NONBLOCK the open returns at once even if a FIFO has taken the file's place since
    // stat.
    in.fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
    if (in.fd < 0) {
        fail(error, "cannot open " + name + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
        // A signal interrupted the read before any byte arrived; nothing is lost by trying again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            fail(error, "cannot read " + name + ": " + std::strerror(errno));
            return std::nullopt;
        }
        if (n == 0) break;
        // The file may grow while it is read: the limit holds for what is read, not what stat said.
        if (text.size() + std::size_t(n) > maxBytes) {
            fail(error, tooLong);
            return std::nullopt;
        }
        text.append(buffer, std::size_t(n));
    }
    return text;
}

} // namespace hx
