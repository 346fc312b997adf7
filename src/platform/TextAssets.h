#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hx {

// Text assets by resource path, relative to the data root (by default HEXPOP_DATA_DIR).
//
// A path names a file without its extension: "Levels/7" is found as <root>/Levels/7.tmx, else
// <root>/Levels/7.txt, else <root>/Levels/7 exactly as written. An override set for a path (a
// level file given on the command line, an inline fixture of a test) is found before any file.
// Paths that could leave the root (absolute, or with a ".." piece) are refused.
class TextAssets {
public:
    // The text, or nullopt and a sentence in *error (when error is not null).
    static std::optional<std::string> load(std::string_view path, std::string* error);

    static void setRoot(std::filesystem::path root);
    static std::filesystem::path root();

    // `source` names where the text came from (a level file's own path) for messages about it.
    static void setOverride(std::string path, std::string text, std::string source = {});
    // The source given with the override of `path`, or empty (no override, or none was named).
    static std::string overrideSource(std::string_view path);
    static void clearOverrides();
    // Every override, path and text: a recording carries them so that it replays the same level.
    static std::map<std::string, std::string> allOverrides();

    // Reads a whole file of at most maxBytes. A file that is larger, or a stream that goes on past
    // maxBytes (a pipe, /dev/zero), is refused before more than maxBytes+1 bytes are held; so is a
    // folder. With regularOnly, anything but a plain file (a FIFO, a device) is refused without
    // being opened, so that a reader never waits for a writer that does not come. Every refusal is
    // a sentence in *error naming the file.
    static std::optional<std::string> readFile(const std::filesystem::path& file, std::size_t maxBytes,
                                               bool regularOnly, std::string* error);
    // What a level, a script and a replay may weigh.
    static constexpr std::size_t kMaxLevelBytes = 4u << 20;
    static constexpr std::size_t kMaxScriptBytes = 4u << 20;
    static constexpr std::size_t kMaxReplayBytes = 64u << 20;
};

} // namespace hx
