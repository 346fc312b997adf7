#pragma once
#include <nlohmann/json.hpp>
#include <string_view>

namespace hx {

// What happened since the last dump: sounds played, objects shown and hidden, scenes loaded, and the
// game's own events. Each event is a JSON object with at least "type" and "frame".
class EventLog {
public:
    void add(std::string_view type, nlohmann::json fields = nlohmann::json::object());
    nlohmann::json take(); // the events so far, clearing the log
    const nlohmann::json& peek() const { return events_; }
    void setFrame(unsigned long long frame) { frame_ = frame; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

private:
    nlohmann::json events_ = nlohmann::json::array();
    unsigned long long frame_ = 0;
    bool enabled_ = true;
};

} // namespace hx
