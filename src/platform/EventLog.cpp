/*
 * Collects events as JSON objects stamped with type and frame, until they are taken.
 */
#include "platform/EventLog.h"

namespace hx {

void EventLog::add(std::string_view type, nlohmann::json fields) {
    if (!enabled_) return;
    // Fields that are not a JSON object are dropped, leaving just the stamps.
    if (!fields.is_object()) fields = nlohmann::json::object();
    fields["type"] = type;
    fields["frame"] = frame_;
    events_.push_back(std::move(fields));
}

nlohmann::json EventLog::take() {
    nlohmann::json out = std::move(events_);
    events_ = nlohmann::json::array();
    return out;
}

} // namespace hx
