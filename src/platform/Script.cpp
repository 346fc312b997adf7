/*
 * Splits a script's text into commands that carry their line numbers, and reads the numbers given
 * to them. load reads the file and hands its text to parse, which judges no command. The two
 * number readers accept a word only when all of it is a number within the limits, else they give
 * nullopt.
 */
#include "platform/Script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/TextAssets.h"

namespace hx {

std::optional<double> scriptNumber(std::string_view text, double lo, double hi) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
    // Conversion stops at the first character that does not fit, so "0x10" reads 0, leaves p at
    // the 'x' and is refused. from_chars does accept "inf" and "nan", and NaN passes both range
    // tests, hence isfinite.
    if (ec != std::errc{} || p != end || !std::isfinite(v) || v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<long long> scriptWhole(std::string_view text, long long lo, long long hi) {
    long long v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc{} || p != end || v < lo || v > hi) return std::nullopt;
    return v;
}

Script Script::parse(std::string_view text, std::string file) {
    Script s;
    s.file = std::move(file);
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string word;
        ScriptCommand cmd;
        cmd.line = lineNo;
        while (words >> word) {
            if (cmd.name.empty()) {
                // Only a command's first word can start a comment: in "frames 5 # x" the '#' and
                // 'x' become arguments.
                if (word[0] == '#') break;
                cmd.name = word;
            } else {
                cmd.args.push_back(word);
            }
        }
        if (!cmd.name.empty()) s.commands.push_back(std::move(cmd));
        if (end == text.size()) break;
    }
    return s;
}

std::optional<Script> Script::load(const std::filesystem::path& path, std::string* error) {
    // A script may come through a pipe (`--script <(...)`), so only its length is bounded.
    std::string why;
    const auto text = TextAssets::readFile(path, TextAssets::kMaxScriptBytes, false, &why);
    if (!text) {
        if (error) *error = "the script is not run: " + why;
        return std::nullopt;
    }
    return parse(*text, path.string());
}

} // namespace hx
