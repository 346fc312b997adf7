#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hx {

struct ScriptCommand {
    std::string name; // "frames", "dump", "dump objects" is name "dump" with args {"objects"}
    std::vector<std::string> args;
    int line = 0;
};

// A headless run's script: one command a line; blank lines and lines starting with '#' are skipped.
struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;

    // Splits the text into commands. Syntax is checked by the runner, which knows the commands.
    static Script parse(std::string_view text, std::string file);
    static std::optional<Script> load(const std::filesystem::path& path, std::string* error);
};

} // namespace hx
