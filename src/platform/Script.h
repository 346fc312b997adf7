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

// The one reader of a number given to a script command, used by every command's check before the
// script runs and by its handler: decimal only ("1.5", "-2", "3e2"; no hexadecimal, no "inf" or
// "nan", no leading "+" or blanks), finite, and within [lo, hi]; anything else is nullopt.
std::optional<double> scriptNumber(std::string_view text, double lo, double hi);
// The same for a whole number (no fraction, no exponent).
std::optional<long long> scriptWhole(std::string_view text, long long lo, long long hi);

} // namespace hx
