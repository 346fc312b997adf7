/*
 * Writes replay events and headers as JSON and reads recorded runs back with every field checked.
 * load hands a file's text to parse, which takes one JSON object a line and passes each event to
 * ReplayEvent::fromJson. Numbers are range-checked before they are narrowed, and the first problem
 * abandons the whole result with a message. The toJson methods write the field names that the
 * readers look up, so both sides must change together. readPreferences and applyPreferences carry
 * values out of an SQLite file and into Prefs, in the same one-member form that parse demands of
 * the header.
 */
#include "platform/Replay.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <sqlite3.h>
#include <sstream>

#include "platform/JsonText.h"
#include "platform/Prefs.h"
#include "platform/TextAssets.h"

namespace hx {

namespace {

// Indexed by ReplayEvent::Type, so the order must match the enum: toJson writes
// kTypeNames[int(type)] and fromJson casts the found index back. Type::Wheel is 7 and gives
// "wheel"; a name inserted here alone would shift the later types.
constexpr const char* kTypeNames[] = {"down", "move", "up", "key", "keyup", "tap", "dump", "wheel", "resize"};

// The result is always false, so a caller can report and refuse in one statement; a null error
// drops the message.
bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// A whole number within [lo, hi], or nullopt: a float, a string or an out-of-range number is refused
// before it is converted, so that no conversion can overflow.
std::optional<long long> wholeIn(const nlohmann::json& j, long long lo, long long hi) {
    // Tested first because is_number_integer also holds for unsigned values, and reading those as
    // long long could wrap: 18446744073709551615 would become -1 and fit a range that includes -1.
    // The comparison needs hi to be 0 or more, as it is for the callers here.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > std::uint64_t(hi)) return std::nullopt;
        return (long long)v >= lo ? std::optional<long long>(v) : std::nullopt;
    }
    if (!j.is_number_integer()) return std::nullopt;
    const auto v = j.get<long long>();
    return v >= lo && v <= hi ? std::optional<long long>(v) : std::nullopt;
}

// A frame time: a number in (0, kMaxFrameTime].
std::optional<float> frameTimeOf(const nlohmann::json& j) {
    if (!j.is_number()) return std::nullopt;
    const double v = j.get<double>();
    // Written as a negated test so that NaN is refused too.
    if (!(v > 0 && v <= double(Replay::kMaxFrameTime))) return std::nullopt;
    // A tiny positive double can turn into zero as a float: 1e-50 passes the test above but is
    // refused here, so a returned frame time is greater than 0.
    return float(v) > 0 ? std::optional<float>(float(v)) : std::nullopt;
}

// One recorded preference: exactly one of {"int": N}, {"float": X} or {"string": "..."}, its
// number within the range of its type.
bool isPreference(const nlohmann::json& v) {
    // The size test makes the three kinds exclusive: {"int": 1, "float": 2} is refused, and so is
    // an empty object.
    if (!v.is_object() || v.size() != 1) return false;
    if (v.contains("int")) return wholeIn(v["int"], INT_MIN, INT_MAX).has_value();
    // A whole number will do, so {"float": 1} passes; 1e39 does not, as it lies beyond FLT_MAX
    // (about 3.4e38) and would not fit the later get<float>.
    if (v.contains("float")) return v["float"].is_number() && std::abs(v["float"].get<double>()) <= double(FLT_MAX);
    return v.contains("string") && v["string"].is_string();
}

bool isPointer(ReplayEvent::Type t) {
    return t == ReplayEvent::Type::Down || t == ReplayEvent::Type::Move || t == ReplayEvent::Type::Up;
}

// A line without the field has no events and succeeds. Events read before a bad one stay in out,
// so a caller must drop out on false, as parse does by refusing the whole replay.
bool readEvents(const nlohmann::json& line, const char* field, std::vector<ReplayEvent>& out, std::string* error) {
    if (!line.contains(field)) return true;
    const auto& list = line[field];
    if (!list.is_array()) return fail(error, std::string("'") + field + "' is not a list of events");
    for (const auto& j : list) {
        ReplayEvent ev;
        if (!ReplayEvent::fromJson(j, ev, error)) return false;
        out.push_back(std::move(ev));
    }
    return true;
}

} // namespace

// The array holds the type name, then just what that type uses: ["down", x, y], ["key", name],
// ["resize", w, h]; a dump adds nothing. Floats widen to double exactly, so get<float> in fromJson
// restores the same value.
nlohmann::json ReplayEvent::toJson() const {
    nlohmann::json j = nlohmann::json::array({kTypeNames[int(type)]});
    if (isPointer(type)) {
        j.push_back(screen.x);
        j.push_back(screen.y);
    } else if (type == Type::Key || type == Type::KeyUp) {
        j.push_back(std::string(Input::keyName(key)));
    } else if (type == Type::Tap) {
        j.push_back(path);
    } else if (type == Type::Wheel) {
        j.push_back(steps);
    } else if (type == Type::Resize) {
        j.push_back(width);
        j.push_back(height);
    }
    return j;
}

// On false, out may be partly filled and must not be used. Sizes are tested before j[1] or j[2] is
// read, because indexing a const array past its end is undefined.
bool ReplayEvent::fromJson(const nlohmann::json& j, ReplayEvent& out, std::string* error) {
    if (!j.is_array() || j.empty() || !j[0].is_string())
        return fail(error, "an event is not [\"type\", ...]: " + jsonText(j));
    const std::string name = j[0];
    int type = -1;
    for (int i = 0; i < int(std::size(kTypeNames)); ++i)
        if (name == kTypeNames[i]) type = i;
    if (type < 0) return fail(error, "unknown event type '" + name + "'");
    // Fields this type does not use go back to their defaults, so operator== is not misled by
    // leftovers when a caller reuses one variable.
    out = ReplayEvent{};
    out.type = Type(type);
    if (isPointer(out.type)) {
        // A point of the recorded window, or near it: a pointer can leave the window while held.
        auto coordinate = [](const nlohmann::json& v) {
            return v.is_number() && std::abs(v.get<double>()) <= Replay::kMaxCoordinate;
        };
        if (j.size() != 3 || !coordinate(j[1]) || !coordinate(j[2]))
            return fail(error, "a pointer event needs two numbers of at most " +
                                   std::to_string(int(Replay::kMaxCoordinate)) + " pixels: " + jsonText(j));
        out.screen = {j[1].get<float>(), j[2].get<float>()};
    } else if (out.type == Type::Key || out.type == Type::KeyUp) {
        if (j.size() != 2 || !j[1].is_string() || !Input::parseKey(j[1].get<std::string>(), out.key))
            return fail(error, "a key event needs a key name: " + jsonText(j));
    } else if (out.type == Type::Tap) {
        if (j.size() != 2 || !j[1].is_string()) return fail(error, "a tap needs the element's name: " + jsonText(j));
        out.path = j[1].get<std::string>();
    } else if (out.type == Type::Wheel) {
        if (j.size() != 2 || !j[1].is_number() || !(std::abs(j[1].get<double>()) <= Replay::kMaxWheelSteps))
            return fail(error, "a wheel event needs a number of steps of at most " +
                                   std::to_string(int(Replay::kMaxWheelSteps)) + ": " + jsonText(j));
        out.steps = j[1].get<float>();
    } else if (out.type == Type::Resize) {
        // The size test guards the indexing: a wrong number of elements leaves both values empty
        // and meets the same refusal as a side of 0 or 20000. Unlike the header's window, a
        // resized area may be as small as 1 pixel.
        const auto w = j.size() == 3 ? wholeIn(j[1], 1, Replay::kMaxAreaSide) : std::nullopt;
        const auto h = j.size() == 3 ? wholeIn(j[2], 1, Replay::kMaxAreaSide) : std::nullopt;
        if (!w || !h)
            return fail(error, "a resize needs a width and a height from 1 to " + std::to_string(Replay::kMaxAreaSide) +
                                   " pixels: " + jsonText(j));
        out.width = int(*w);
        out.height = int(*h);
    } else if (j.size() != 1) {
        // Dump is the one type left here, so the array must hold its name alone.
        return fail(error, "a dump event takes nothing: " + jsonText(j));
    }
    return true;
}

// parse requires each of these fields except prefs and texts, which default to empty objects
// there.
nlohmann::json ReplayHeader::toJson() const {
    return {{"format", Replay::kFormat},
            {"formatVersion", Replay::kFormatVersion},
            {"version", version},
            {"seed", seed},
            {"width", width},
            {"height", height},
            {"dev", dev},
            {"startScene", startScene},
            {"frameTime", frameTime},
            {"prefs", prefs},
            {"texts", texts}};
}

std::optional<Replay> Replay::load(const std::filesystem::path& file, std::string* error) {
    std::string why;
    const auto text = TextAssets::readFile(file, TextAssets::kMaxReplayBytes, false, &why);
    if (!text) {
        fail(error, "the replay is not played: " + why);
        return std::nullopt;
    }
    std::istringstream in(*text);
    return parse(in, file.string(), error);
}

// haveHeader and ended split the lines into one header, any number of frames and one end line. r
// is returned only when both are set; a refusal discards it whole.
std::optional<Replay> Replay::parse(std::istream& in, const std::string& source, std::string* error) {
    Replay r;
    bool haveHeader = false, ended = false;
    int lineNo = 0;
    std::string message;
    auto refuse = [&](const std::string& why) {
        fail(error, source + ":" + std::to_string(lineNo) + ": " + why + "; the replay is not played");
        return std::nullopt;
    };
    for (std::string text; std::getline(in, text);) {
        ++lineNo;
        // Blank lines are skipped but counted, so the numbers in messages match the file. They may
        // also stand before the header and after the end line.
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        // With exceptions turned off here, malformed text gives a discarded value instead of a
        // throw.
        nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object()) return refuse("not a JSON object");
        if (ended) return refuse("a line after the end line");
        try {
            if (!haveHeader) {
                if (line.value("format", "") != kFormat) return refuse("the first line is not a replay header");
                const nlohmann::json formatVersion = line.value("formatVersion", nlohmann::json());
                // The range holds kFormatVersion alone, so a missing value, 1.0 or "1" gives
                // nullopt, which compares unequal and is refused.
                if (wholeIn(formatVersion, kFormatVersion, kFormatVersion) != kFormatVersion)
                    return refuse("replay format " + jsonText(formatVersion) +
                                  " is not known to this game (it reads format " + std::to_string(kFormatVersion) +
                                  ")");
                ReplayHeader& h = r.header;
                h.version = line.at("version").get<std::string>();
                if (h.version != HEXPOP_VERSION)
                    return refuse("recorded by hexpop " + h.version + ", but this is hexpop " HEXPOP_VERSION);
                const nlohmann::json& seed = line.at("seed");
                // wholeIn cannot serve here: a seed may reach 2^64-1, while a long long ends at
                // 2^63-1.
                if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<long long>() >= 0))
                    return refuse("the seed " + jsonText(seed) + " is not a whole number from 0 to 2^64-1");
                h.seed = seed.get<std::uint64_t>();
                const auto width = wholeIn(line.at("width"), kMinSide, kMaxSide);
                const auto height = wholeIn(line.at("height"), kMinSide, kMaxSide);
                if (!width || !height)
                    return refuse("the window size " + jsonText(line.at("width")) + "x" + jsonText(line.at("height")) +
                                  " is not within " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) +
                                  " pixels a side");
                h.width = int(*width);
                h.height = int(*height);
                h.dev = line.at("dev").get<bool>();
                h.startScene = line.at("startScene").get<std::string>();
                const auto frameTime = frameTimeOf(line.at("frameTime"));
                if (!frameTime)
                    return refuse("the frame time " + jsonText(line.at("frameTime")) + " is not within (0, " +
                                  std::to_string(double(kMaxFrameTime)).substr(0, 3) + "] s");
                h.frameTime = *frameTime;
                h.prefs = line.value("prefs", nlohmann::json::object());
                if (!h.prefs.is_object()) return refuse("the preferences are not an object");
                // Checked while loading, so that a bad entry refuses the file; applyPreferences
                // would just skip it.
                for (const auto& [key, v] : h.prefs.items())
                    if (!isPreference(v))
                        return refuse("the preference " + key +
                                      " is not {\"int\": a 32-bit whole number}, "
                                      "{\"float\": a number} or {\"string\": a text}");
                const nlohmann::json texts = line.value("texts", nlohmann::json::object());
                if (!texts.is_object()) return refuse("the texts are not an object");
                for (const auto& [path, text] : texts.items()) {
                    if (!text.is_string()) return refuse("the text of " + path + " is not a string");
                    h.texts[path] = text.get<std::string>();
                }
                haveHeader = true;
            } else if (line.contains("end")) {
                const auto end = wholeIn(line.at("end"), 0, kMaxFrames);
                if (!end)
                    return refuse("the end frame " + jsonText(line.at("end")) + " is not a whole number from 0 to " +
                                  std::to_string(kMaxFrames) + " (a day at 60 frames a second)");
                r.endFrame = *end;
                // endFrame is a count while frame numbers start at 0, so it must exceed the last
                // number: after frame 9, an end of 10 is accepted and 9 is refused. Without frame
                // lines last is -1, and an end of 0 is valid.
                long long last = r.frames.empty() ? -1 : r.frames.back().frame;
                if (r.endFrame <= last) return refuse("the end comes before the last frame");
                if (!readEvents(line, "ev", r.endEvents, &message)) return refuse(message);
                if (line.contains("digest")) {
                    const nlohmann::json& digest = line.at("digest");
                    // Empty text is refused because an empty endDigest already means that the
                    // recording has none.
                    if (!digest.is_string() || digest.get<std::string>().empty())
                        return refuse("the digest of the final state is not a string");
                    r.endDigest = digest.get<std::string>();
                }
                ended = true;
            } else {
                ReplayFrame f;
                const auto number = wholeIn(line.at("f"), 0, kMaxFrames - 1);
                if (!number)
                    return refuse("the frame number " + jsonText(line.at("f")) + " is not a whole number from 0 to " +
                                  std::to_string(kMaxFrames - 1));
                f.frame = *number;
                // Numbers must strictly increase, so a duplicate is refused as well. Gaps are
                // fine: a frame without input needs no line.
                long long last = r.frames.empty() ? -1 : r.frames.back().frame;
                if (f.frame <= last)
                    return refuse("frame " + std::to_string(f.frame) + " comes after frame " + std::to_string(last));
                if (line.contains("dt")) {
                    f.dt = frameTimeOf(line.at("dt"));
                    if (!f.dt) return refuse("the frame time " + jsonText(line.at("dt")) + " is out of range");
                }
                if (!readEvents(line, "ev", f.events, &message)) return refuse(message);
                r.frames.push_back(std::move(f));
            }
        } catch (const nlohmann::json::exception& e) {
            // Reached when at() finds no such field or get meets another type, which is why many
            // reads above have no check of their own.
            return refuse(std::string("a field is missing or of the wrong kind (") + e.what() + ")");
        }
    }
    // Moves past the last line read, so the two refusals below point to where the absent line was
    // expected.
    ++lineNo;
    if (!haveHeader) return refuse("there is no replay header");
    if (!ended) return refuse("the end line is missing (the recording was cut short)");
    return r;
}

// Each value is tagged by its SQLite column type. A file that is absent, cannot be opened or has
// no prefs table gives an empty object and no error.
nlohmann::json Replay::readPreferences(const std::filesystem::path& storeFile) {
    nlohmann::json out = nlohmann::json::object();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(storeFile, ec)) return out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(storeFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                // The text belongs to the statement and lasts only until the next step; out[key]
                // makes its own copy.
                auto key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                if (!key) continue;
                switch (sqlite3_column_type(st, 1)) {
                case SQLITE_INTEGER: {
                    const sqlite3_int64 v = sqlite3_column_int64(st, 1);
                    if (v >= INT_MIN && v <= INT_MAX) out[key] = {{"int", int(v)}}; // the store skips others
                    break;
                }
                case SQLITE_FLOAT:
                    out[key] = {{"float", float(sqlite3_column_double(st, 1))}};
                    break;
                // Text, blobs and NULL come here. sqlite3_column_text gives a null pointer for
                // NULL, which is recorded as an empty string.
                default: {
                    auto text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                    out[key] = {{"string", text ? text : ""}};
                }
                }
            }
        }
        // SQLite accepts null in both clean-up calls, and a handle must be closed even after a
        // failed open, so all paths past the open share this exit.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Sets the keys that prefs names and deletes none, so other keys in the store keep their values.
// The intended store must be installed in Prefs beforehand. Entries of another form are skipped,
// and isPreference has already proved that an int fits get<int>.
void Replay::applyPreferences(const nlohmann::json& prefs) {
    for (const auto& [key, v] : prefs.items()) {
        if (!isPreference(v)) continue;
        if (v.contains("int") && v["int"].is_number_integer())
            Prefs::setInt(key, v["int"].get<int>());
        else if (v.contains("float") && v["float"].is_number())
            Prefs::setFloat(key, v["float"].get<float>());
        else if (v.contains("string") && v["string"].is_string())
            Prefs::setString(key, v["string"].get<std::string>());
    }
}

} // namespace hx
