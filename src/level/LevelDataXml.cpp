// The tile-map reader of LevelData: a TMX file with one <tile gid="N"/> per cell.
#include <fmt/format.h>

#include "level/LevelData.h"
#include "level/LevelText.h"
#include "platform/Random.h"
#include "platform/Xml.h"

namespace {

std::string sourceName(std::string_view source) {
    return source.empty() ? std::string("the level file") : std::string(source);
}

// The static a map property is stored in, or null for a name the reader skips.
int* intProperty(std::string_view name) {
    // A name listed here is accepted by isKey and stored by the last branch of the property loop
    // without further code.
    if (name == "COLORS") return &LevelData::colors;
    if (name == "STAR1") return &LevelData::star1;
    if (name == "STAR2") return &LevelData::star2;
    if (name == "STAR3") return &LevelData::star3;
    return nullptr;
}

// The property loop looks at the value of these names only. Its last branch dereferences
// intProperty's result unchecked, so a name added here needs either an entry there or a branch of
// its own.
bool isKey(std::string_view name) {
    return name == "GM" || name == "LMT" || name == "BONUSES" || intProperty(name) != nullptr;
}

// Tiled leaves a <data> element without <tile> children when a layer is saved as CSV or base64.
std::string encodingHint(const hx::XmlDocument& doc) {
    // The first <data> element with an encoding decides the hint. The result is the tail of the
    // "too few tiles" message, so it starts with a space and is empty when there is nothing to
    // explain.
    for (const hx::XmlElement& data : doc.elementsByTagName("data"))
        if (auto enc = data.attribute("encoding"))
            return fmt::format(" (its tile layer is stored as \"{}\"; save the map with the tile layer "
                               "format \"XML\" so that every cell is a <tile gid=\"N\"/> element)",
                               *enc);
    return {};
}

} // namespace

// Works in a fixed order: properties, cells, the play rule, then a made-up palette if the cells
// gave none. The palette step needs both COLORS and the finished cells, so it cannot move up.
bool LevelData::ProcessGameDataFromXML(std::string_view text, std::string_view source) {
    const std::string who = sourceName(source);
    std::string why;
    const auto doc = hx::XmlDocument::parse(text, &why);
    if (!doc) return fail(fmt::format("{} is not a tile map: the text is not well-formed XML ({})", who, why));

    int bonusesOn = 0; // stored with the rest once the whole file has been read
    for (const hx::XmlElement& prop : doc->elementsByTagName("property")) {
        const auto name = prop.attribute("name");
        // Foreign properties are skipped before their value is parsed, so a map may carry text
        // properties of its own without failing the load.
        if (!name || !isKey(*name)) continue;
        const auto valueAttr = prop.attribute("value");
        if (!valueAttr) return fail(fmt::format("{}: the property \"{}\" has no \"value\" attribute", who, *name));
        const std::string_view valueText = *valueAttr;
        const auto value = LevelText::parseInt32(valueText);
        if (!value)
            return fail(fmt::format("{}: the property \"{}\" has the value \"{}\", which is not a 32-bit integer", who,
                                    *name, valueText));
        if (*name == "GM") {
            const auto m = Modes::fromInt(*value);
            if (!m)
                return fail(fmt::format("{}: the property \"GM\" is {}, but the modes are 0 (Vertical), "
                                        "1 (Rounded) and 2 (Animals)",
                                        who, *value));
            mode = *m;
        } else if (*name == "BONUSES") {
            if (*value != 0 && *value != 1)
                return fail(fmt::format("{}: the property \"BONUSES\" is {}, but it is 0 (no flying bonuses) or 1 "
                                        "(flying bonuses and butterflies)",
                                        who, *value));
            bonusesOn = *value;
        } else if (*name == "LMT") {
            limitAmount = float(*value); // not clamped: only writes through LimitAmount are
            statedLimit = *value;
        } else {
            *intProperty(*name) = *value;
        }
    }

    // The palette and its next key start over together: clearing only the map would let the new
    // keys begin above 0.
    colorsDict.clear();
    key = 0;

    const std::vector<hx::XmlElement> tiles = doc->elementsByTagName("tile");
    // Too many tiles are refused before a cell is written. Too few are noticed in the loop, at the
    // first missing one: with 769 tiles, cells 0 to 768 are stored before index 769 fails.
    if (tiles.size() > std::size_t(cellCount))
        return fail(fmt::format("{} has {} tiles, but a level has exactly {} ({} columns by {} rows); a tileset "
                                "kept in the map adds <tile> elements of its own, so keep it in its own file",
                                who, tiles.size(), cellCount, columns, rows));
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            const int index = col + columns * row;
            if (std::size_t(index) >= tiles.size())
                return fail(fmt::format("{} has {} tiles, but a level needs {} ({} columns by {} rows){}", who,
                                        tiles.size(), cellCount, columns, rows, encodingHint(*doc)));
            // Tiled writes an empty cell as <tile/>: no gid means 0. Any other attribute is a
            // damaged file (a flipped byte in "gid"), not an empty cell.
            for (std::string_view attr : tiles[std::size_t(index)].attributeNames())
                if (attr != "gid")
                    return fail(fmt::format("{}: tile {} (row {}, column {}) has the attribute \"{}\"; a cell is "
                                            "written <tile gid=\"N\"/>, or <tile/> when it is empty",
                                            who, index, row, col, attr));
            const auto gidText = tiles[std::size_t(index)].attribute("gid");
            int v = 0;
            if (gidText) {
                const auto gid = LevelText::parseInt32(*gidText);
                if (!gid)
                    return fail(fmt::format("{}: tile {} (row {}, column {}) has the gid \"{}\", which is not a "
                                            "32-bit integer",
                                            who, index, row, col, *gidText));
                v = *gid;
            }
            // Only the upper end is checked, because a negative value is a legal cell that means
            // "nothing".
            if (v > highestCellValue)
                return fail(fmt::format("{}: tile {} (row {}, column {}) has the value {}; a cell holds {}", who, index,
                                        row, col, v, cellValuesText));
            // Each plain colour gets the next key when it is first met, row by row from the left:
            // cells 3, 0, 3, 1 give key 0 colour 3 and key 1 colour 1.
            if (BallColors::isPlayable(v)) {
                bool known = false;
                for (const auto& [k, c] : colorsDict) known = known || int(c) == v;
                if (!known) colorsDict[key++] = BallColor(v);
            }
            map[std::size_t(index)] = v;
        }
    }

    // Asked only after the properties and all 770 cells are stored, because it judges the level as
    // read. An empty answer means that nothing stands against playing it.
    if (std::string rule = playRule(who); !rule.empty()) return fail(std::move(rule));

    if (colorsDict.empty()) {
        // COLORS counts only for a level without plain colours. The limit also keeps the draw
        // below from running forever: there are five colours to give, so for a sixth every
        // candidate would already be held.
        if (colors > 5)
            return fail(fmt::format("{} holds no ball of a plain colour and asks for {} colours (COLORS), but a "
                                    "level can have at most 5",
                                    who, colors));
        // These two are set whatever COLORS says, so the palette has at least two colours even
        // with COLORS 0.
        colorsDict[0] = BallColor::yellow;
        colorsDict[1] = BallColor::red;
        static constexpr BallColor kOthers[] = {BallColor::blue, BallColor::green, BallColor::violet};
        // COLORS 4 runs this for i = 0 and 1 and fills keys 2 and 3. With COLORS 2 or less it does
        // not run.
        for (int i = 0; i < colors - 2; ++i) {
            // Yellow is already held by key 0, so the loop below draws at least once. It draws
            // again until it hits a free colour, and each draw moves the shared random source on.
            BallColor candidate = BallColor::yellow;
            auto held = [&](BallColor c) {
                for (const auto& [k, have] : colorsDict)
                    if (have == c) return true;
                return false;
            };
            while (held(candidate)) candidate = kOthers[hx::Random::shared().range(0, 3)];
            colorsDict[i + 2] = candidate;
        }
    }
    bonuses = bonusesOn;
    lastError_.clear();
    return true;
}
