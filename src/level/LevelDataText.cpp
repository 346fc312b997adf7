// The plain-text reader of LevelData: key lines "GM=", "LMT=", "MNS", then "data=" and rows of
// comma-separated cell values.
#include <fmt/format.h>

#include "level/LevelData.h"
#include "level/LevelText.h"

namespace {

std::string sourceName(std::string_view source) {
    return source.empty() ? std::string("the level file") : std::string(source);
}

// Copies the text without the parts equal to `what`: on a match at i the loop jumps over it,
// elsewhere it copies one character. With "GM=", the line "GM=1" becomes "1". `what` must not be
// empty, since an empty one matches everywhere without moving i.
std::string removeAll(std::string_view text, std::string_view what) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i, what.size()) == what) {
            i += what.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// The pieces between separators, empty pieces dropped.
std::vector<std::string_view> splitDroppingEmpty(std::string_view text, char sep) {
    // Dropping empty pieces closes the gap they leave: "3,,5" gives "3" and "5", so the 5 has
    // index 1, not 2. The pieces are views into `text` and are valid only as long as its
    // characters are.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(sep, start), text.size());
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

} // namespace

// Stores most values line by line as it reads them; `bonuses` waits for the end. The row branch is
// tested last, so a key line is still taken as a key after "data=". While startReadData is false,
// a line with no known key is skipped.
bool LevelData::ProcessGameDataFromString(std::string_view text, std::string_view source) {
    const std::string who = sourceName(source);
    if (LevelText::trim(text).starts_with('<'))
        return fail(fmt::format("{} is a tile map, not a plain-text level", who));

    int dataRow = 0;
    int lineNo = 0;
    int bonusesOn = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        // Without this, a row ending in a comma and "\r" could leave "\r" as its last piece, which
        // is no integer. It also keeps the character out of the line quoted in messages.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (LevelText::isBlank(line)) continue;

        auto where = [&] { return fmt::format("{}, line {} (\"{}\")", who, lineNo, line); };
        auto keyValue = [&](std::string_view prefix) -> std::optional<int> {
            const std::string rest = removeAll(line, prefix);
            const auto v = LevelText::parseInt32(rest);
            // The failure is recorded here together with the line, so the callers only have to
            // return false.
            if (!v) fail(fmt::format("{}: \"{}\" is not a 32-bit integer", where(), LevelText::trim(rest)));
            return v;
        };

        if (line.starts_with("GM=")) {
            const auto v = keyValue("GM=");
            if (!v) return false;
            const auto m = Modes::fromInt(*v);
            if (!m)
                return fail(
                    fmt::format("{}: the mode {} is none of 0 (Vertical), 1 (Rounded), 2 (Animals)", where(), *v));
            mode = *m;
        } else if (line.starts_with("LMT=")) {
            const auto v = keyValue("LMT=");
            if (!v) return false;
            limitAmount = float(*v);
            // A float holds every whole number exactly only up to 16777216: LMT=16777217 becomes
            // 16777216 in limitAmount but stays exact here.
            statedLimit = *v;
        } else if (line.starts_with("BONUSES=")) {
            const auto v = keyValue("BONUSES=");
            if (!v) return false;
            if (*v != 0 && *v != 1)
                return fail(fmt::format("{}: BONUSES is {}, but it is 0 (no flying bonuses) or 1 (flying bonuses and "
                                        "butterflies)",
                                        where(), *v));
            bonusesOn = *v;
        } else if (line.starts_with("MNS")) {
            const std::string rest = removeAll(line, "MNS");
            const auto pieces = splitDroppingEmpty(LevelText::trim(rest), '/');
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                const auto amount = LevelText::parseInt32(pieces[i]);
                if (!amount)
                    return fail(fmt::format("{}: mission {} \"{}\" is not a 32-bit integer", where(), i,
                                            LevelText::trim(pieces[i])));
                // The position in the list picks the mission type: "MNS 0/5" adds nothing for type
                // 0 and an amount of 5 for type 1.
                if (*amount >= 1) requestMissions.emplace_back(*amount, MissionType(int(i)));
            }
        } else if (line.starts_with("data=")) {
            startReadData = true;
        } else if (startReadData) {
            const std::string row = removeAll(line, "\r");
            const auto pieces = splitDroppingEmpty(row, ',');
            for (std::size_t c = 0; c < pieces.size(); ++c) {
                const auto v = LevelText::parseInt32(pieces[c]);
                if (!v)
                    return fail(fmt::format("{}: value {} of data row {} (\"{}\") is not a 32-bit integer", where(), c,
                                            dataRow, LevelText::trim(pieces[c])));
                if (*v > highestCellValue)
                    return fail(fmt::format("{}: value {} of data row {} is {}; a cell holds {}", where(), c, dataRow,
                                            *v, cellValuesText));
                // Value 3 of data row 2 goes to cell 3 + 11 * 2 = 25. The last cell is 769 (row
                // 69, value 10); row 70 would start at 770 and is refused.
                const std::size_t index = c + std::size_t(columns) * std::size_t(dataRow);
                if (index >= map.size())
                    return fail(fmt::format("{}: value {} of data row {} lies beyond the {} cells of the board",
                                            where(), c, dataRow, cellCount));
                map[index] = *v;
            }
            // Blank lines never get here, so they take up no board row, although lineNo counts
            // them.
            ++dataRow;
        }
    }
    bonuses = bonusesOn;
    if (limitAmount > kMaxMoves) return fail(playRule(who));
    lastError_.clear();
    return true;
}
