// Recording what reached Input, reading it back, and refusing files that cannot be trusted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <unistd.h>

#include "platform/Input.h"
#include "platform/InputRecorder.h"
#include "platform/Replay.h"

namespace {

using Feed = std::function<void()>;

// What a frame can read from Input.
struct Observed {
    bool down, up, held;
    // Compared without tolerance, so a recording has to bring back each coordinate bit for bit. A
    // value such as 1.f / 3 fails the replay test if the file drops even its last digits.
    hx::Vec2 pos;
    // Key numbers in ascending order, as observe() collects them, so two frames compare equal
    // whatever order their keys were pressed in.
    std::vector<int> keysDown, keysHeld;
    bool operator==(const Observed& o) const {
        return down == o.down && up == o.up && held == o.held && pos.x == o.pos.x && pos.y == o.pos.y &&
               keysDown == o.keysDown && keysHeld == o.keysHeld;
    }
};

// Takes a snapshot of the current frame through Input's getters. Call it after the frame's feeds
// and before Input::endFrame(), at the same point when recording and when replaying, or the two
// snapshots describe different moments.
Observed observe() {
    Observed o{hx::Input::pointerDown(),
               hx::Input::pointerUp(),
               hx::Input::pointerHeld(),
               hx::Input::pointerPosition(),
               {},
               {}};
    // Runs over every key number below Count, development keys included, so a key added to the
    // enum before Count is compared without a change here.
    for (int k = 0; k < int(hx::Key::Count); ++k) {
        if (hx::Input::keyDown(hx::Key(k))) o.keysDown.push_back(k);
        if (hx::Input::key(hx::Key(k))) o.keysHeld.push_back(k);
    }
    return o;
}

// Input is static state shared by every test in the process, so the fixture resets it on both
// sides: a test neither inherits a held pointer or key nor leaves one behind, even when an ASSERT
// ends it early.
class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files.
        // Tests within one process get the same folder one after another, which is why TearDown
        // has to remove it.
        dir_ = std::filesystem::temp_directory_path() / ("hexpop-replay-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        hx::Input::setDevKeysAllowed(false);
        hx::Input::reset();
    }
    void TearDown() override {
        hx::Input::setDevKeysAllowed(false);
        hx::Input::reset();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

hx::Vec2 P(float x, float y) {
    return {x, y};
}

// One scripted run of input. Each entry of `frames` is one frame, and its feeds run in order
// before that frame is looked at; an empty entry is a frame without input, which still counts
// towards the length of the recording.
struct FeedCase {
    const char* name;
    // Goes both to Input's development key switch and into the recording's header.
    bool dev;
    std::vector<std::vector<Feed>> frames; // the feeds before each frame
};

// The feeds are closures, so building this table leaves Input alone until the test runs them.
// Several cases put more than one feed in a frame, because the order within a frame matters as
// well: a release followed by a press must not come back as a press followed by a release.
std::vector<FeedCase> feedCases() {
    using I = hx::Input;
    return {
        {"press, drag and release over frames",
         false,
         {{[] { I::feedPointerDown(P(10, 20)); }},
          {[] { I::feedPointerMove(P(11.25f, 19.5f)); }},
          {},
          {[] { I::feedPointerMove(P(40, 41)); }, [] { I::feedPointerUp(P(42.125f, 43)); }}}},
        {"press and release before one frame",
         false,
         {{[] { I::feedPointerMove(P(5, 5)); }, [] { I::feedPointerDown(P(100, 200)); },
           [] { I::feedPointerUp(P(101, 203)); }}}},
        {"release and press again before one frame",
         false,
         {{[] { I::feedPointerDown(P(1, 2)); }},
          {},
          {[] { I::feedPointerUp(P(3, 4)); }, [] { I::feedPointerDown(P(7, 8)); }},
          {}}},
        {"a fractional position kept exactly", false, {{[] { I::feedPointerMove(P(0.1f, 1.f / 3)); }}, {[] {
                                                           I::feedPointerMove(P(-12345.678f, 9e-5f));
                                                       }}}},
        {"the back key tapped within a frame and held over frames",
         false,
         {{[] { I::feedKeyDown(hx::Key::Escape); }, [] { I::feedKeyUp(hx::Key::Escape); }},
          {[] { I::feedKeyDown(hx::Key::Escape); }},
          {},
          {[] { I::feedKeyUp(hx::Key::Escape); }}}},
        {"development keys only reach Input with --dev",
         true,
         {{[] { I::feedKeyDown(hx::Key::W); }},
          {[] { I::feedKeyDown(hx::Key::Num5); }, [] { I::feedKeyUp(hx::Key::W); }},
          {[] { I::feedKeyUp(hx::Key::Num5); }}}},
        {"development keys without --dev never reach Input", false, {{[] { I::feedKeyDown(hx::Key::W); }}, {[] {
                                                                         I::feedKeyUp(hx::Key::W);
                                                                     }}}},
    };
}

// Plays each case twice, first from the table while recording, then from the file, and compares
// the snapshots frame by frame. The two passes are compared with each other, not with values
// written here.
TEST_F(ReplayTest, WhatEachFrameSawIsSeenAgainOnReplay) {
    for (const auto& c : feedCases()) {
        SCOPED_TRACE(c.name);
        // Set once for both passes. Nothing sets it again before the replay, so the Input::reset()
        // between the passes must leave it alone, or the development keys would be missing from
        // the second pass.
        hx::Input::setDevKeysAllowed(c.dev);
        hx::Input::reset();
        // All cases share this path, so open() has to begin the file anew: a second header after
        // an earlier case's end line would be refused on loading.
        const auto file = dir_ / "feeds.replay";
        hx::ReplayHeader header;
        header.dev = c.dev;
        std::string error;
        auto rec = hx::InputRecorder::open(file, header, &error);
        ASSERT_TRUE(rec) << error;
        // Indexed by frame number, counted from 0 as in the recording.
        std::vector<Observed> seen;
        for (const auto& feeds : c.frames) {
            for (const auto& f : feeds) f();
            // Keep the order: feed, look, record, end the frame. The snapshot stored here then
            // belongs to the frame that beforeFrame() numbers next, so seen[n] and recorded frame
            // n are the same frame.
            seen.push_back(observe());
            rec->beforeFrame(header.frameTime);
            hx::Input::endFrame();
        }
        ASSERT_TRUE(rec->finish(&error)) << error;

        auto replay = hx::Replay::load(file, &error);
        ASSERT_TRUE(replay) << error;
        EXPECT_EQ(replay->endFrame, (long long)c.frames.size());
        // The replay must start from the state the recording started from; a position or key left
        // over from the first pass could hide an event missing from the file.
        hx::Input::reset();
        // Index of the next recorded frame not yet played. The file has entries only for frames
        // where something happened, in rising order, so one forward walk is enough. In the first
        // case the entries are frames 0, 1 and 3: at frame 2 the index already points at frame 3,
        // nothing is fed, and it waits.
        std::size_t next = 0;
        for (long long frame = 0; frame < replay->endFrame; ++frame) {
            if (next < replay->frames.size() && replay->frames[next].frame == frame) {
                // The range expression is evaluated once, so `next` moves on by one frame here,
                // not by one per event.
                for (const auto& ev : replay->frames[next++].events) {
                    using T = hx::ReplayEvent::Type;
                    // Only pointer and key events are handled, as the cases feed nothing else. A
                    // case with a wheel turn would need its own branch here.
                    if (ev.type == T::Down) hx::Input::feedPointerDown(ev.screen);
                    if (ev.type == T::Move) hx::Input::feedPointerMove(ev.screen);
                    if (ev.type == T::Up) hx::Input::feedPointerUp(ev.screen);
                    if (ev.type == T::Key) hx::Input::feedKeyDown(ev.key);
                    if (ev.type == T::KeyUp) hx::Input::feedKeyUp(ev.key);
                }
            }
            EXPECT_TRUE(observe() == seen[std::size_t(frame)]) << "frame " << frame;
            hx::Input::endFrame();
        }
    }
}

// Four notes go in around three frames. Frame 0 has the usual time and no input, so it gets no
// entry; frame 1 is kept for its time alone, and frame 2 for its tap.
TEST_F(ReplayTest, FrameTimesTapsAndDumpsKeepTheirPlace) {
    const auto file = dir_ / "window.replay";
    hx::ReplayHeader header;
    header.seed = 77;
    header.prefs = {{"OpenLevel", {{"int", 4}}}};
    std::string error;
    auto rec = hx::InputRecorder::open(file, header, &error);
    ASSERT_TRUE(rec) << error;
    rec->beforeFrame(header.frameTime); // nothing: no line
    rec->beforeFrame(0.0213f);          // a slow window frame
    // Noted after frame 1 was recorded, so it belongs to the next one, frame 2.
    rec->noteTap("Canvas/Pause/Button");
    rec->beforeFrame(header.frameTime);
    // No frame follows, so the dump has no frame to join and must turn up in endEvents.
    rec->noteDump();
    ASSERT_TRUE(rec->finish(&error)) << error;

    auto r = hx::Replay::load(file, &error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->header.seed, 77u);
    EXPECT_EQ(r->header.prefs, header.prefs);
    ASSERT_EQ(r->frames.size(), 2u);
    EXPECT_EQ(r->frames[0].frame, 1);
    EXPECT_EQ(r->frames[0].dt, 0.0213f);
    EXPECT_TRUE(r->frames[0].events.empty());
    EXPECT_EQ(r->frames[1].frame, 2);
    // This frame ran at the header's frame time, so no time of its own is stored.
    EXPECT_FALSE(r->frames[1].dt);
    ASSERT_EQ(r->frames[1].events.size(), 1u);
    EXPECT_EQ(r->frames[1].events[0].type, hx::ReplayEvent::Type::Tap);
    EXPECT_EQ(r->frames[1].events[0].path, "Canvas/Pause/Button");
    // The number of frames recorded, one past the last frame number, 2.
    EXPECT_EQ(r->endFrame, 3);
    ASSERT_EQ(r->endEvents.size(), 1u);
    EXPECT_EQ(r->endEvents[0].type, hx::ReplayEvent::Type::Dump);
}

// What the window feeds the game besides the pointer and the keys is recorded too: its slowest
// frame time (a float cap, once refused by the reader's bound), the wheel and a resized window.
TEST_F(ReplayTest, TheWindowsFrameCapWheelAndSizeAreRecorded) {
    const auto file = dir_ / "window.replay";
    hx::ReplayHeader header;
    std::string error;
    auto rec = hx::InputRecorder::open(file, header, &error);
    ASSERT_TRUE(rec) << error;
    // The size passed here must appear as a resize on frame 0. Calls that leave the size out, as
    // in the test above, record no resize.
    rec->beforeFrame(hx::Replay::kMaxFrameTime, 600, 1000);
    hx::Input::endFrame();
    // Fed after frame 0 has ended, so the turn belongs to frame 1.
    hx::Input::feedWheel(-2.5f);
    rec->beforeFrame(header.frameTime, 600, 1000);
    hx::Input::endFrame();
    rec->beforeFrame(header.frameTime, 600, 1000); // the same size again: nothing
    hx::Input::endFrame();
    ASSERT_TRUE(rec->finish(&error)) << error;

    auto r = hx::Replay::load(file, &error);
    ASSERT_TRUE(r) << error;
    // Three frames but two entries: frame 2 has the usual time, the same size and no input.
    ASSERT_EQ(r->frames.size(), 2u);
    EXPECT_EQ(r->frames[0].dt, hx::Replay::kMaxFrameTime) << "the cap itself is within the bound";
    ASSERT_EQ(r->frames[0].events.size(), 1u);
    EXPECT_EQ(r->frames[0].events[0].type, hx::ReplayEvent::Type::Resize);
    EXPECT_EQ(r->frames[0].events[0].width, 600);
    EXPECT_EQ(r->frames[0].events[0].height, 1000);
    ASSERT_EQ(r->frames[1].events.size(), 1u);
    EXPECT_EQ(r->frames[1].events[0].type, hx::ReplayEvent::Type::Wheel);
    EXPECT_EQ(r->frames[1].events[0].steps, -2.5f);
    EXPECT_EQ(r->endFrame, 3);
}

// A valid header as a single line without its newline, which callers add. The default version is
// this build's own, since a recording from another version is refused.
std::string headerLine(const std::string& version = HEXPOP_VERSION) {
    hx::ReplayHeader h;
    h.version = version;
    return h.toJson().dump();
}

// The header with one field's JSON text replaced.
std::string header(const std::string& field, const std::string& json) {
    // `json` is parsed as JSON, so a string value would need its own quotes.
    nlohmann::json h = nlohmann::json::parse(headerLine());
    h[field] = nlohmann::json::parse(json);
    std::string text = h.dump();
    // nlohmann prints a number too large for any integer type as a float: put the digits back.
    if (json.find_first_not_of("0123456789") == std::string::npos) {
        // For example 155555555555555555555555 does not fit in 64 bits and would be printed in
        // floating form. The key was set just above, so it is found; the value then runs to the
        // next comma or closing brace. Smaller whole numbers pass through here too and are
        // replaced by the same digits.
        const std::string key = "\"" + field + "\":";
        const std::size_t at = text.find(key) + key.size();
        text.replace(at, text.find_first_of(",}", at) - at, json);
    }
    return text;
}

TEST_F(ReplayTest, DamagedFilesAndOtherVersionsAreRefused) {
    // Has to parse, so that each refusal below comes from the one thing its case changes and not
    // from a broken header.
    const std::string ok = headerLine() + "\n{\"f\":3,\"ev\":[[\"down\",1,2]]}\n{\"end\":5}\n";
    std::string error;
    std::istringstream good(ok);
    ASSERT_TRUE(hx::Replay::parse(good, "good", &error)) << error;

    struct Case {
        const char* name;
        std::string text;
        // A fragment of the expected message, enough to show that the file was refused for the
        // intended reason.
        const char* says;
    };
    // Some cases sit close to a limit: 0.1000001 is still above 0.1 as a float, while the test
    // above has the cap itself accepted. The last case relies on the default header containing an
    // empty "texts" object; without it the regex replaces nothing, the file stays valid and the
    // case fails.
    const Case cases[] = {
        {"not JSON", headerLine() + "\n{\"f\":3,\"ev\":[[\"down\",1,2]\n{\"end\":5}\n", "not a JSON object"},
        {"no header", "{\"f\":3}\n{\"end\":5}\n", "not a replay header"},
        {"empty file", "", "no replay header"},
        {"another version", headerLine("0.0.0-other") + "\n{\"end\":1}\n", "recorded by hexpop 0.0.0-other"},
        {"frames out of order", headerLine() + "\n{\"f\":3}\n{\"f\":2}\n{\"end\":5}\n", "frame 2 comes after frame 3"},
        {"a frame repeated", headerLine() + "\n{\"f\":3}\n{\"f\":3}\n{\"end\":5}\n", "comes after"},
        {"cut short", headerLine() + "\n{\"f\":3}\n", "end line is missing"},
        {"end before a frame", headerLine() + "\n{\"f\":7}\n{\"end\":5}\n", "end comes before"},
        {"more after the end", ok + "{\"f\":9}\n", "after the end"},
        {"unknown event", headerLine() + "\n{\"f\":1,\"ev\":[[\"jump\"]]}\n{\"end\":5}\n", "unknown event type 'jump'"},
        {"unknown key", headerLine() + "\n{\"f\":1,\"ev\":[[\"key\",\"F13\"]]}\n{\"end\":5}\n", "key name"},
        {"pointer without numbers", headerLine() + "\n{\"f\":1,\"ev\":[[\"up\",\"a\",2]]}\n{\"end\":5}\n",
         "two numbers"},
        {"frame number of the wrong kind", headerLine() + "\n{\"f\":\"one\"}\n{\"end\":5}\n", "not a whole number"},
        {"a fractional frame number", headerLine() + "\n{\"f\":1.5}\n{\"end\":5}\n", "frame number 1.5"},
        // An end this far away would run for days: refused before a frame is played.
        {"an end frame of 10^8", headerLine() + "\n{\"end\":100000000}\n", "end frame 100000000"},
        {"an end frame beyond 64 bits", headerLine() + "\n{\"end\":1e30}\n", "end frame"},
        {"a negative seed", header("seed", "-1") + "\n{\"end\":5}\n", "the seed -1"},
        {"a seed of 1e30", header("seed", "1e30") + "\n{\"end\":5}\n", "the seed"},
        {"a window a billion pixels wide", header("width", "1000000000") + "\n{\"end\":5}\n", "window size"},
        {"a window of no height", header("height", "0") + "\n{\"end\":5}\n", "window size"},
        {"a frame time of a second", header("frameTime", "1") + "\n{\"end\":5}\n", "frame time 1"},
        {"a frame's own time of a second", headerLine() + "\n{\"f\":1,\"dt\":1}\n{\"end\":5}\n", "frame time 1"},
        {"a format version past every integer", header("formatVersion", "155555555555555555555555") + "\n{\"end\":5}\n",
         "replay format"},
        {"a preference out of range", header("prefs", R"({"Gems":{"int":1e30}})") + "\n{\"end\":5}\n", "Gems"},
        {"a float preference past float", header("prefs", R"({"T":{"float":1e300}})") + "\n{\"end\":5}\n", "T"},
        {"a pointer far off the window", headerLine() + "\n{\"f\":1,\"ev\":[[\"up\",1e30,2]]}\n{\"end\":5}\n",
         "two numbers"},
        {"a digest that is no text", headerLine() + "\n{\"end\":5,\"digest\":7}\n", "digest"},
        {"a frame time of zero", headerLine() + "\n{\"f\":1,\"dt\":0}\n{\"end\":5}\n", "frame time"},
        {"a frame time just past the window's cap", headerLine() + "\n{\"f\":1,\"dt\":0.1000001}\n{\"end\":5}\n",
         "frame time"},
        {"a wheel turn past every map", headerLine() + "\n{\"f\":1,\"ev\":[[\"wheel\",1e39]]}\n{\"end\":5}\n",
         "wheel event"},
        {"a wheel turn of no number", headerLine() + "\n{\"f\":1,\"ev\":[[\"wheel\",\"up\"]]}\n{\"end\":5}\n",
         "wheel event"},
        {"a resize to nothing", headerLine() + "\n{\"f\":1,\"ev\":[[\"resize\",0,500]]}\n{\"end\":5}\n", "resize"},
        {"a resize a million pixels wide",
         headerLine() + "\n{\"f\":1,\"ev\":[[\"resize\",1000000,500]]}\n{\"end\":5}\n", "resize"},
        {"a resize of fractions", headerLine() + "\n{\"f\":1,\"ev\":[[\"resize\",500.5,500]]}\n{\"end\":5}\n",
         "resize"},
        {"a level text that is no text",
         std::regex_replace(headerLine(), std::regex(R"("texts":\{\})"), R"("texts":{"Levels/1":7})") +
             "\n{\"end\":5}\n",
         "text of Levels/1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.text);
        // Otherwise a message from the previous case could satisfy the checks when this one sets
        // none.
        error.clear();
        EXPECT_FALSE(hx::Replay::parse(in, "rec.replay", &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The name handed to parse() must stand in the message, followed by a colon, so a player
        // can tell which file was refused.
        EXPECT_NE(error.find("rec.replay:"), std::string::npos) << error;
    }
}

// SetUp has created the folder, so only the file itself is missing.
TEST_F(ReplayTest, AMissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(hx::Replay::load(dir_ / "nowhere.replay", &error));
    EXPECT_NE(error.find("nowhere.replay"), std::string::npos) << error;
}

} // namespace
