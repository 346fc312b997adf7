#include "platform/TextAssets.h"

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <system_error>

namespace hx {

namespace {

#ifndef HEXPOP_DATA_DIR
#define HEXPOP_DATA_DIR "data"
#endif

std::filesystem::path& rootPath() {
    static std::filesystem::path root = HEXPOP_DATA_DIR;
    return root;
}

std::map<std::string, std::string, std::less<>>& overrides() {
    static std::map<std::string, std::string, std::less<>> texts;
    return texts;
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
    for (const auto& piece : p)
        if (piece == "..") return "the asset path \"" + std::string(path) + "\" leaves the data folder (\"..\")";
    if (path.find('\0') != std::string_view::npos) return "the asset path contains a NUL character";
    return {};
}

std::optional<std::string> readFile(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        fail(error, "cannot open " + file.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        fail(error, "cannot read " + file.string());
        return std::nullopt;
    }
    return std::move(text).str();
}

} // namespace

std::optional<std::string> TextAssets::load(std::string_view path, std::string* error) {
    if (auto it = overrides().find(path); it != overrides().end()) return it->second;
    if (std::string why = refusal(path); !why.empty()) {
        fail(error, std::move(why));
        return std::nullopt;
    }
    const std::filesystem::path base = rootPath() / std::filesystem::path(std::string(path));
    for (const char* ext : {".tmx", ".txt", ""}) {
        std::filesystem::path candidate = base;
        candidate += ext;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return readFile(candidate, error);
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

void TextAssets::setOverride(std::string path, std::string text) {
    overrides()[std::move(path)] = std::move(text);
}

void TextAssets::clearOverrides() {
    overrides().clear();
}

std::map<std::string, std::string> TextAssets::allOverrides() {
    return {overrides().begin(), overrides().end()};
}

} // namespace hx
