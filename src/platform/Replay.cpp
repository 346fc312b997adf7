#include "platform/Replay.h"

#include <fstream>
#include <sqlite3.h>

#include "platform/Prefs.h"

namespace hx {

namespace {

constexpr const char* kTypeNames[] = {"down", "move", "up", "key", "keyup", "tap", "dump"};

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

bool isPointer(ReplayEvent::Type t) {
    return t == ReplayEvent::Type::Down || t == ReplayEvent::Type::Move || t == ReplayEvent::Type::Up;
}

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

nlohmann::json ReplayEvent::toJson() const {
    nlohmann::json j = nlohmann::json::array({kTypeNames[int(type)]});
    if (isPointer(type)) {
        j.push_back(screen.x);
        j.push_back(screen.y);
    } else if (type == Type::Key || type == Type::KeyUp) {
        j.push_back(std::string(Input::keyName(key)));
    } else if (type == Type::Tap) {
        j.push_back(path);
    }
    return j;
}

bool ReplayEvent::fromJson(const nlohmann::json& j, ReplayEvent& out, std::string* error) {
    if (!j.is_array() || j.empty() || !j[0].is_string())
        return fail(error, "an event is not [\"type\", ...]: " + j.dump());
    const std::string name = j[0];
    int type = -1;
    for (int i = 0; i < int(std::size(kTypeNames)); ++i)
        if (name == kTypeNames[i]) type = i;
    if (type < 0) return fail(error, "unknown event type '" + name + "'");
    out = ReplayEvent{};
    out.type = Type(type);
    if (isPointer(out.type)) {
        if (j.size() != 3 || !j[1].is_number() || !j[2].is_number())
            return fail(error, "a pointer event needs two numbers: " + j.dump());
        out.screen = {j[1].get<float>(), j[2].get<float>()};
    } else if (out.type == Type::Key || out.type == Type::KeyUp) {
        if (j.size() != 2 || !j[1].is_string() || !Input::parseKey(j[1].get<std::string>(), out.key))
            return fail(error, "a key event needs a key name: " + j.dump());
    } else if (out.type == Type::Tap) {
        if (j.size() != 2 || !j[1].is_string()) return fail(error, "a tap needs the element's name: " + j.dump());
        out.path = j[1].get<std::string>();
    } else if (j.size() != 1) {
        return fail(error, "a dump event takes nothing: " + j.dump());
    }
    return true;
}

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
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        fail(error, "cannot read the replay " + file.string());
        return std::nullopt;
    }
    return parse(in, file.string(), error);
}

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
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object()) return refuse("not a JSON object");
        if (ended) return refuse("a line after the end line");
        try {
            if (!haveHeader) {
                if (line.value("format", "") != kFormat) return refuse("the first line is not a replay header");
                if (line.value("formatVersion", 0) != kFormatVersion)
                    return refuse("replay format " + line.value("formatVersion", nlohmann::json()).dump() +
                                  " is not known to this game (it reads format " + std::to_string(kFormatVersion) +
                                  ")");
                ReplayHeader& h = r.header;
                h.version = line.at("version").get<std::string>();
                if (h.version != HEXPOP_VERSION)
                    return refuse("recorded by hexpop " + h.version + ", but this is hexpop " HEXPOP_VERSION);
                h.seed = line.at("seed").get<std::uint64_t>();
                h.width = line.at("width").get<int>();
                h.height = line.at("height").get<int>();
                if (h.width <= 0 || h.height <= 0) return refuse("the window size is not positive");
                h.dev = line.at("dev").get<bool>();
                h.startScene = line.at("startScene").get<std::string>();
                h.frameTime = line.at("frameTime").get<float>();
                if (!(h.frameTime > 0 && h.frameTime <= 1)) return refuse("the frame time is out of range");
                h.prefs = line.value("prefs", nlohmann::json::object());
                if (!h.prefs.is_object()) return refuse("the preferences are not an object");
                const nlohmann::json texts = line.value("texts", nlohmann::json::object());
                if (!texts.is_object()) return refuse("the texts are not an object");
                for (const auto& [path, text] : texts.items()) {
                    if (!text.is_string()) return refuse("the text of " + path + " is not a string");
                    h.texts[path] = text.get<std::string>();
                }
                haveHeader = true;
            } else if (line.contains("end")) {
                r.endFrame = line.at("end").get<long long>();
                long long last = r.frames.empty() ? -1 : r.frames.back().frame;
                if (r.endFrame <= last) return refuse("the end comes before the last frame");
                if (!readEvents(line, "ev", r.endEvents, &message)) return refuse(message);
                ended = true;
            } else {
                ReplayFrame f;
                f.frame = line.at("f").get<long long>();
                long long last = r.frames.empty() ? -1 : r.frames.back().frame;
                if (f.frame <= last)
                    return refuse("frame " + std::to_string(f.frame) + " comes after frame " + std::to_string(last));
                if (line.contains("dt")) {
                    f.dt = line.at("dt").get<float>();
                    if (!(*f.dt > 0 && *f.dt <= 1)) return refuse("a frame time is out of range");
                }
                if (!readEvents(line, "ev", f.events, &message)) return refuse(message);
                r.frames.push_back(std::move(f));
            }
        } catch (const nlohmann::json::exception& e) {
            return refuse(std::string("a field is missing or of the wrong kind (") + e.what() + ")");
        }
    }
    ++lineNo;
    if (!haveHeader) return refuse("there is no replay header");
    if (!ended) return refuse("the end line is missing (the recording was cut short)");
    return r;
}

nlohmann::json Replay::readPreferences(const std::filesystem::path& storeFile) {
    nlohmann::json out = nlohmann::json::object();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(storeFile, ec)) return out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(storeFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                auto key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                if (!key) continue;
                switch (sqlite3_column_type(st, 1)) {
                case SQLITE_INTEGER:
                    out[key] = {{"int", sqlite3_column_int(st, 1)}};
                    break;
                case SQLITE_FLOAT:
                    out[key] = {{"float", float(sqlite3_column_double(st, 1))}};
                    break;
                default: {
                    auto text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                    out[key] = {{"string", text ? text : ""}};
                }
                }
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

void Replay::applyPreferences(const nlohmann::json& prefs) {
    for (const auto& [key, v] : prefs.items()) {
        if (!v.is_object()) continue;
        if (v.contains("int") && v["int"].is_number_integer())
            Prefs::setInt(key, v["int"].get<int>());
        else if (v.contains("float") && v["float"].is_number())
            Prefs::setFloat(key, v["float"].get<float>());
        else if (v.contains("string") && v["string"].is_string())
            Prefs::setString(key, v["string"].get<std::string>());
    }
}

} // namespace hx
