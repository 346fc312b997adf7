/*
 * Turns pointer, wheel and key state from Input, plus click entries of the event log, into JSON
 * lines: a header, then frame lines, then an end line. Events gather in pending_ until
 * beforeFrame() writes them under the number of the frame about to run, or finish() puts the
 * leftovers on the end line. logSeen_ marks how much of the log is already consumed, so it has to
 * move in step with the log around every frame and dump.
 */
#include "platform/InputRecorder.h"

#include "platform/EventLog.h"
#include "platform/JsonText.h"

namespace hx {

std::unique_ptr<InputRecorder> InputRecorder::open(const std::filesystem::path& file, const ReplayHeader& header,
                                                   std::string* error,
                                                   const std::vector<std::filesystem::path>& inputs) {
    std::string why;
    auto out = OutputFile::create(file, inputs, &why);
    if (!out) {
        if (error) *error = "the run is not recorded: " + why;
        return nullptr;
    }
    out->write(jsonText(header.toJson()) + '\n');
    std::unique_ptr<InputRecorder> r(new InputRecorder(std::move(out), header));
    // The returned events are dropped: a key already held here is not written as a press, though
    // its later release is.
    r->changes(r->seen_, &r->seen_); // start from what Input holds now
    return r;
}

void InputRecorder::noteTap(std::string_view path) {
    ReplayEvent ev;
    ev.type = ReplayEvent::Type::Tap;
    ev.path = std::string(path);
    pending_.push_back(std::move(ev));
}

void InputRecorder::watchClicks(const EventLog* log) {
    log_ = log;
    // Entries logged before watching began are skipped.
    logSeen_ = log ? log->peek().size() : 0;
}

void InputRecorder::scanClicks() {
    if (!log_) return;
    const auto& events = log_->peek();
    // With logSeen_ at 5 and only 2 entries in the log, both are new and are read from index 0.
    if (events.size() < logSeen_) logSeen_ = 0; // taken meanwhile
    for (std::size_t i = logSeen_; i < events.size(); ++i)
        if (events[i].value("type", "") == "click") noteTap(events[i].value("object", ""));
    logSeen_ = events.size();
}

void InputRecorder::afterFrame() {
    // Passes over clicks logged during the frame; otherwise a pointer click would be recorded
    // twice, as pointer events and as a tap.
    logSeen_ = log_ ? log_->peek().size() : 0;
}

void InputRecorder::noteDump() {
    // Clicks are read first so that their taps stand before the dump in pending_.
    scanClicks();
    pending_.push_back({ReplayEvent::Type::Dump, {}, Key::Escape, {}});
    logSeen_ = 0; // the dump empties the log
}

std::vector<ReplayEvent> InputRecorder::changes(const Seen& before, Seen* after) {
    using T = ReplayEvent::Type;
    std::vector<ReplayEvent> out;
    const Vec2 p = Input::pointerPosition();
    const bool down = Input::pointerDown(), up = Input::pointerUp(), held = Input::pointerHeld();
    // Only the last position and the edges are visible to the frame; this order recreates both.
    if (down && up) {
        // The final held state tells which edge came last: still held means released and pressed
        // again, otherwise pressed and released.
        if (held)
            out.push_back({T::Up, p, {}, {}}), out.push_back({T::Down, p, {}, {}});
        else
            out.push_back({T::Down, p, {}, {}}), out.push_back({T::Up, p, {}, {}});
    } else if (down) {
        out.push_back({T::Down, p, {}, {}});
    } else if (up) {
        out.push_back({T::Up, p, {}, {}});
    } else if (p.x != before.position.x || p.y != before.position.y) {
        // Written only without an edge, since Down and Up carry the position themselves.
        out.push_back({T::Move, p, {}, {}});
    }
    if (const float w = Input::wheel(); w != 0) {
        ReplayEvent ev;
        ev.type = T::Wheel;
        ev.steps = w;
        out.push_back(ev);
    }
    Seen now;
    now.held = held;
    now.position = p;
    // Input is not asked for the size, so it is carried over; beforeFrame() maintains it.
    now.width = before.width;
    now.height = before.height;
    for (std::size_t i = 0; i < std::size_t(Key::Count); ++i) {
        const Key k = Key(i);
        now.keysHeld[i] = Input::key(k);
        if (Input::keyDown(k)) {
            out.push_back({T::Key, {}, k, {}});
            // A key pressed and let go between two frames was not held before and is not held now,
            // so only keyDown reveals it; both events are written.
            if (!now.keysHeld[i]) out.push_back({T::KeyUp, {}, k, {}});
        } else if (before.keysHeld[i] && !now.keysHeld[i]) {
            out.push_back({T::KeyUp, {}, k, {}});
        }
    }
    // Assigned last, because callers pass the same object as before and after.
    if (after) *after = now;
    return out;
}

void InputRecorder::beforeFrame(float dt, int width, int height) {
    scanClicks();
    if (width > 0 && height > 0 && (width != seen_.width || height != seen_.height)) {
        ReplayEvent ev;
        ev.type = ReplayEvent::Type::Resize;
        ev.width = seen_.width = width;
        ev.height = seen_.height = height;
        pending_.push_back(ev);
    }
    auto events = changes(seen_, &seen_);
    pending_.insert(pending_.end(), events.begin(), events.end());
    // A quiet frame at the header's frame time writes nothing but still counts: with events only
    // before frames 0 and 7, the lines carry f 0 and f 7.
    if (!pending_.empty() || dt != frameTime_) {
        nlohmann::json line = {{"f", frame_}};
        if (dt != frameTime_) line["dt"] = dt;
        if (!pending_.empty()) {
            auto& list = line["ev"] = nlohmann::json::array();
            for (const auto& ev : pending_) list.push_back(ev.toJson());
        }
        out_->write(jsonText(line) + '\n');
        pending_.clear();
    }
    ++frame_;
}

bool InputRecorder::finish(std::string* error, const std::string& digest) {
    if (finished_) return true;
    finished_ = true;
    scanClicks();
    // Frames count from 0, so after frames 0 to 2 the end line holds 3.
    nlohmann::json line = {{"end", frame_}};
    if (!digest.empty()) line["digest"] = digest;
    if (!pending_.empty()) {
        auto& list = line["ev"] = nlohmann::json::array();
        for (const auto& ev : pending_) list.push_back(ev.toJson());
    }
    out_->write(jsonText(line) + '\n');
    std::string why;
    if (!out_->commit(&why)) {
        if (error) *error = "the recording is lost: " + why;
        return false;
    }
    return true;
}

} // namespace hx
