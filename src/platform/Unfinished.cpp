/*
 * Counts in one process-wide map how often each named part is reached; the overload with fields
 * also logs a "seam" event when an engine exists.
 */
#include "platform/Unfinished.h"

#include "platform/Engine.h"

namespace hx {

namespace {

std::map<std::string, int, std::less<>>& reached() {
    static std::map<std::string, int, std::less<>> counts;
    return counts;
}

} // namespace

void unfinished(std::string_view part) {
    auto& counts = reached();
    if (auto it = counts.find(part); it != counts.end())
        ++it->second;
    else
        counts.emplace(std::string(part), 1);
}

void unfinished(std::string_view part, nlohmann::json fields) {
    unfinished(part);
    if (auto* engine = Engine::currentOrNull()) {
        // Set last, so it replaces a "hook" the caller passed. Without an engine the count still
        // stands.
        fields["hook"] = std::string(part);
        engine->events().add("seam", std::move(fields));
    }
}

const std::map<std::string, int, std::less<>>& unfinishedReached() {
    return reached();
}

void clearUnfinishedReached() {
    reached().clear();
}

} // namespace hx
