/*
 * Turns script text into a list of commands, each with its line number. load reads the file within
 * a size limit and hands the text to parse, which splits it at line ends and blanks and judges no
 * command.
 */
#include "platform/Script.h"

#include <sstream>

#include "platform/TextAssets.h"

namespace hx {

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
        // Counts blank and comment lines too, so that messages point at the right line.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string word;
        ScriptCommand cmd;
        cmd.line = lineNo;
        while (words >> word) {
            if (cmd.name.empty()) {
                // Only a '#' that opens the line's first word starts a comment; later ones are
                // ordinary arguments.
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
