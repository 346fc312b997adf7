// Where the window opens and what it remembers: the 9:16 fit to a display, a remembered window put
// back, the command-line size, and the pause when the window loses the player.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <climits>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/GameWindow.h"
#include "platform/Prefs.h"
#include "platform/Screenshot.h"
#include "platform/WindowPlacement.h"
#include "platform/audio/NullMixer.h"
#include "platform/sound/AudioSystem.h"

using hx::GameWindow;
using hx::WindowPlacement;
using hx::WindowRect;

namespace {

std::string show(const WindowRect& r) {
    return std::to_string(r.w) + "x" + std::to_string(r.h) + "+" + std::to_string(r.x) + "+" + std::to_string(r.y);
}

} // namespace

TEST(WindowPlacement, FirstWindowIsTheLargestPortraitThatFitsCentred) {
    struct Case {
        WindowRect usable;
        WindowRect expected;
    };
    const Case cases[] = {
        {{0, 0, 1024, 768}, {296, 0, 432, 768}},       // the small laptop: full height, not taller
        {{0, 40, 1920, 1040}, {667, 40, 585, 1040}},   // a panel on top: the usable area counts
        {{0, 0, 1366, 728}, {480, 4, 405, 720}},       // height not a multiple of 16: whole 9:16 units
        {{0, 0, 1080, 1920}, {0, 0, 1080, 1920}},      // a portrait display is filled
        {{0, 0, 800, 600}, {233, 4, 333, 592}},        // centred both ways
        {{1920, 0, 1280, 1024}, {2272, 0, 576, 1024}}, // a second display to the right
        {{0, 0, 3840, 2160}, {1312, 0, 1215, 2160}},   // a large display: no cap, art is redrawn to size
        {{0, 0, 200, 300}, {0, 0, 180, 320}},          // smaller than the smallest window: the minimum
    };
    for (const auto& c : cases) {
        const WindowRect got = WindowPlacement::firstWindow(c.usable);
        EXPECT_EQ(got, c.expected) << "display " << show(c.usable) << " gave " << show(got);
        if (got.w > WindowPlacement::kMinW) {
            EXPECT_EQ(got.w * 16, got.h * 9) << show(got);
        }
    }
}

TEST(WindowPlacement, RememberedWindowIsKeptShrunkOrDropped) {
    const WindowRect screen{0, 0, 1024, 768};
    struct Case {
        const char* what;
        WindowRect remembered;
        std::optional<WindowRect> expected;
    };
    const Case cases[] = {
        {"fits", {100, 50, 360, 640}, WindowRect{100, 50, 360, 640}},
        {"a little off the right edge is pulled in", {800, 0, 360, 640}, WindowRect{664, 0, 360, 640}},
        {"taller than this display is shrunk", {10, 0, 540, 960}, WindowRect{10, 0, 540, 768}},
        {"on a display that is gone", {3000, 200, 360, 640}, std::nullopt},
        {"mostly above the display", {100, -600, 360, 640}, std::nullopt},
        {"smaller than the minimum", {0, 0, 100, 100}, std::nullopt},
        {"stored at the top of the int range", {INT_MAX - 10, INT_MAX - 10, 360, 640}, std::nullopt},
        {"stored at the bottom of the int range", {INT_MIN, INT_MIN, 360, 640}, std::nullopt},
        {"huge sizes on the display", {0, 0, INT_MAX, INT_MAX}, WindowRect{0, 0, 1024, 768}},
    };
    for (const auto& c : cases) EXPECT_EQ(WindowPlacement::restore(c.remembered, screen), c.expected) << c.what;
}

class WindowSettings : public ::testing::Test {
protected:
    void SetUp() override {
        hx::Prefs::useMemoryStore();
        GameWindow::setUseAskedSize(false);
    }
    void TearDown() override { GameWindow::setUseAskedSize(true); }
    static void store(const WindowRect& r) {
        hx::Prefs::setInt(GameWindow::kKeyX, r.x);
        hx::Prefs::setInt(GameWindow::kKeyY, r.y);
        hx::Prefs::setInt(GameWindow::kKeyW, r.w);
        hx::Prefs::setInt(GameWindow::kKeyH, r.h);
    }
    const WindowRect screen{0, 0, 1024, 768};
};

TEST_F(WindowSettings, ChoosesCommandLineThenStoredThenFirstWindow) {
    EXPECT_EQ(GameWindow::choose(screen, 540, 960), (WindowRect{296, 0, 432, 768})); // nothing stored
    store({50, 60, 360, 640});
    EXPECT_EQ(GameWindow::choose(screen, 540, 960), (WindowRect{50, 60, 360, 640}));
    store({5000, 60, 360, 640}); // left on a display that is no longer there
    EXPECT_EQ(GameWindow::choose(screen, 540, 960), (WindowRect{296, 0, 432, 768}));
    GameWindow::setUseAskedSize(true); // --width 600 --height 900 on a 768-high display
    EXPECT_EQ(GameWindow::choose(screen, 600, 900), (WindowRect{212, 0, 600, 768}));
}

// Under a window manager the frame (here openbox's: a 20 px title bar, 1 px sides, a 5 px bottom edge)
// must fit the screen with the window: a 768 px window and its title bar would hang off a 768 px screen.
TEST_F(WindowSettings, FramedWindowFitsWithItsFrame) {
    const GameWindow::Borders openbox{20, 1, 5, 1};
    struct Case {
        const char* what;
        WindowRect screen;
        std::optional<WindowRect> stored;
        WindowRect expected;
    };
    const Case cases[] = {
        {"1024x768, nothing remembered", {0, 0, 1024, 768}, std::nullopt, {305, 23, 414, 736}},
        {"1366x768, nothing remembered", {0, 0, 1366, 768}, std::nullopt, {476, 23, 414, 736}},
        {"a remembered full-height window is shortened",
         {0, 0, 1024, 768},
         WindowRect{296, 0, 432, 768},
         {296, 20, 432, 743}},
        {"a remembered window that fits stays", {0, 0, 1024, 768}, WindowRect{100, 50, 360, 640}, {100, 50, 360, 640}},
    };
    for (const auto& c : cases) {
        const WindowRect inside = GameWindow::insideBorders(c.screen, openbox);
        const WindowRect r = GameWindow::choose(inside, 540, 960, c.stored);
        EXPECT_EQ(r, c.expected) << c.what;
        EXPECT_GE(r.x - openbox.left, c.screen.x) << c.what;
        EXPECT_GE(r.y - openbox.top, c.screen.y) << c.what;
        EXPECT_LE(r.x + r.w + openbox.right, c.screen.x + c.screen.w) << c.what;
        EXPECT_LE(r.y + r.h + openbox.bottom, c.screen.y + c.screen.h) << c.what;
    }
    // The remembered window given is the one used, not what the store holds by now.
    store({0, 0, 1024, 768});
    EXPECT_EQ(GameWindow::choose(GameWindow::insideBorders(screen, openbox), 540, 960, std::nullopt),
              (WindowRect{305, 23, 414, 736}));
    // No frame, or a nonsensical one, leaves the area as it is.
    EXPECT_EQ(GameWindow::insideBorders(screen, {}), screen);
    EXPECT_EQ(GameWindow::insideBorders(screen, {-5, -5, -5, -5}), screen);
    EXPECT_EQ(GameWindow::insideBorders(screen, {800, 0, 0, 0}), screen);
}

namespace {

struct PauseWatcher : hx::ComponentOf<PauseWatcher, hx::Behaviour> {
    std::vector<bool> calls;
    void onApplicationPause(bool paused) override { calls.push_back(paused); }
};

SDL_Event windowEvent(Uint32 id, Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = what;
    return e;
}

} // namespace

// A real window on SDL's dummy display: moves are remembered, focus loss and minimise pause the game
// and hold the sound until the player is back on both counts.
TEST_F(WindowSettings, RealWindowRemembersItselfAndPausesWhileAway) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* w = SDL_CreateWindow("t", 70, 80, 360, 640, SDL_WINDOW_RESIZABLE);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    GameWindow::attach(w);
    const Uint32 id = SDL_GetWindowID(w);
    hx::Engine engine;
    auto* mixer = new hx::NullMixer();
    engine.system<hx::AudioSystem>().setMixer(std::unique_ptr<hx::Mixer>(mixer));
    auto& watcher = engine.create("w").addComponent<PauseWatcher>();

    EXPECT_TRUE(GameWindow::handle(windowEvent(id, SDL_WINDOWEVENT_MOVED), engine));
    int x = 0, y = 0;
    SDL_GetWindowPosition(w, &x, &y);
    EXPECT_EQ(hx::Prefs::getInt(GameWindow::kKeyX, -1), x);
    EXPECT_EQ(hx::Prefs::getInt(GameWindow::kKeyY, -1), y);
    EXPECT_EQ(hx::Prefs::getInt(GameWindow::kKeyW), 360);
    EXPECT_EQ(hx::Prefs::getInt(GameWindow::kKeyH), 640);

    GameWindow::handle(windowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST), engine);
    EXPECT_TRUE(engine.paused());
    EXPECT_TRUE(mixer->paused());
    GameWindow::handle(windowEvent(id, SDL_WINDOWEVENT_MINIMIZED), engine);
    GameWindow::handle(windowEvent(id, SDL_WINDOWEVENT_RESTORED), engine);
    EXPECT_TRUE(engine.paused()) << "restored but still without focus";
    GameWindow::handle(windowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED), engine);
    EXPECT_FALSE(engine.paused());
    EXPECT_FALSE(mixer->paused());
    EXPECT_EQ(watcher.calls, (std::vector<bool>{true, false}));

    EXPECT_FALSE(GameWindow::handle(windowEvent(id + 1, SDL_WINDOWEVENT_FOCUS_LOST), engine)) << "another window";
    EXPECT_FALSE(engine.paused());

    GameWindow::setFullscreen(true);
    EXPECT_EQ(hx::Prefs::getInt(GameWindow::kKeyFullscreen), 1);
    GameWindow::setFullscreen(false);
    EXPECT_EQ(hx::Prefs::getInt(GameWindow::kKeyFullscreen), 0);

    GameWindow::attach(nullptr);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(WindowPlacement, GameAreaBarsAWindowOutsideThePhoneShapes) {
    struct Case {
        int w, h;
        WindowRect expected;
    };
    const Case cases[] = {
        {432, 768, {0, 0, 432, 768}},    // 9:16 exactly: no bars
        {400, 900, {0, 0, 400, 900}},    // a tall phone shape is the game's own
        {1024, 768, {296, 0, 432, 768}}, // a landscape window: bars at the sides
        {900, 800, {225, 0, 450, 800}},  // a little wider than 9:16
        {300, 1000, {0, 150, 300, 700}}, // taller than 9:21: bars above and below
        {0, 0, {0, 0, 0, 0}},            // a window not yet sized
    };
    for (const auto& c : cases) {
        const WindowRect got = WindowPlacement::gameArea(c.w, c.h);
        EXPECT_EQ(got, c.expected) << c.w << "x" << c.h << " gave " << show(got);
    }
}

TEST(ScreenshotName, DatedLabelledAndNeverAPath) {
    std::tm when{};
    when.tm_year = 126;
    when.tm_mon = 11;
    when.tm_mday = 25;
    when.tm_hour = 8;
    when.tm_min = 5;
    when.tm_sec = 9;
    EXPECT_EQ(hx::Screenshot::fileName(when, "level-12"), "hexpop-2026-12-25-080509-level-12.png");
    EXPECT_EQ(hx::Screenshot::fileName(when, ""), "hexpop-2026-12-25-080509.png");
    EXPECT_EQ(hx::Screenshot::fileName(when, "../x/y"), "hexpop-2026-12-25-080509----x-y.png");
    EXPECT_EQ(hx::Screenshot::folder("/home/p/Bilder", "/home/p"), std::filesystem::path("/home/p/Bilder/hexpop"));
    EXPECT_EQ(hx::Screenshot::folder("", "/home/p"), std::filesystem::path("/home/p/Pictures/hexpop"));
}
