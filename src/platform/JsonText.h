#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace hx {

// The one way the game writes JSON text (dumps, recordings, the built-in player's line): on one
// line, and a byte that is not UTF-8 (a Latin-1 level property, a store key, a raw stored date) is
// written as U+FFFD instead of ending the run.
inline std::string jsonText(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace hx
