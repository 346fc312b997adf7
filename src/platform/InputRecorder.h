#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/OutputFile.h"
#include "platform/Replay.h"

namespace hx {

class EventLog;

// Writes a replay while the game runs. Before each frame the host calls beforeFrame(): the recorder
// reads what the feeders left in hx::Input since the last frame (presses, moves, releases of the
// pointer in screen pixels; keys pressed and released) and writes it with the frame's number, and the
// frame time when it is not the header's. Buttons clicked between frames (a script's `tap`, or a game
// command that clicks by name) are read from the event log's "click" entries and kept by the button's
// name; clicks made by the pointer during a frame come back from the pointer itself. Dumps are noted
// as they happen. finish() writes the end line; a file without one is refused on replay.
class InputRecorder {
public:
    // The recording is written beside `file` and renamed onto it by finish(); `inputs` are the files
    // the run reads (its level, its script, the store), which the recording may not replace.
    static std::unique_ptr<InputRecorder> open(const std::filesystem::path& file, const ReplayHeader& header,
                                               std::string* error,
                                               const std::vector<std::filesystem::path>& inputs = {});

    void watchClicks(const EventLog* log);
    void noteTap(std::string_view path);
    void noteDump(); // just before a dump takes the event log
    // dt is the frame time the game is about to get; width and height the game's area now (0: the
    // header's size, as in a headless run).
    void beforeFrame(float dt, int width = 0, int height = 0);
    void afterFrame(); // clicks logged from here to the next frame were made by name
    // Writes the end line with the fingerprint of the state the run ended in (none when empty).
    bool finish(std::string* error, const std::string& digest = {});
    long long frames() const { return frame_; }

    // What Input shows now compared with the state after the last frame, as events that recreate it.
    struct Seen {
        bool held = false;
        Vec2 position;
        int width = 0, height = 0;
        std::array<bool, std::size_t(Key::Count)> keysHeld{};
    };
    static std::vector<ReplayEvent> changes(const Seen& before, Seen* after);

private:
    void scanClicks();
    InputRecorder(std::unique_ptr<OutputFile> out, const ReplayHeader& header)
        : out_(std::move(out)), frameTime_(header.frameTime) {
        seen_.width = header.width;
        seen_.height = header.height;
    }

    std::unique_ptr<OutputFile> out_;
    float frameTime_;
    long long frame_ = 0;
    Seen seen_;
    std::vector<ReplayEvent> pending_;
    bool finished_ = false;
    const EventLog* log_ = nullptr;
    std::size_t logSeen_ = 0;
};

} // namespace hx
