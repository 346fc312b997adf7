/*
 * Drives a level map through a real engine, camera and input feed, and checks what a player would
 * see and be able to pick. Stars go into Prefs, LevelProgress turns them into the map's stars and
 * locks, and the map shows them on its buttons when built or refreshed. Touches and wheel turns
 * are fed between frames, and the levels picked come back through the static levelSelected event
 * into `picked`. Scroll 0 is the bottom of the map and maxScroll() its top.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/map/LevelMap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/view/Camera.h"
#include "platform/view/SpriteRenderer.h"
#include "support/MapFixture.h"
#include "ui/LevelProgress.h"

namespace {

using hx::GameObject;
using hx::LevelMap;
using hx::Prefs;

// The level is padded to three digits, so level 7 is stored under "Level.007.StarsCount". A map
// already built shows the change only after refresh().
void stars(int level, int n) {
    Prefs::setInt(fmt::format("Level.{:03}.StarsCount", level), n);
}

// A map of 12 levels under a 8 x 14.2 unit camera (540x960 output), with buttons that have a lock and
// three stars, and a marker.
struct LevelMapTest : support::MapFixture {
    // Null until build() runs, which the table of lock cases uses to build only once.
    LevelMap* map = nullptr;
    GameObject* marker = nullptr;
    std::vector<int> picked;

    // The event belongs to the class rather than to one map, so the handler can be in place before
    // a map exists.
    void SetUp() override {
        MapFixture::SetUp();
        LevelMap::levelSelected.subscribe(this, [this](int n) { picked.push_back(n); });
    }

    // Stars are best stored before this call: the rules and sprites are set first, then the
    // closing frame brings the map up with its buttons.
    void build(int levels = 12) {
        GameObject& t = buttonTemplate();
        GameObject& root = engine.create("LevelMap");
        map = &root.addComponent<LevelMap>();
        map->levelCount = levels;
        LevelProgress::ApplyTo(*map); // the game's stars and locks, read from the store
        map->buttonTemplate = t.ref();
        map->openSprite = "level_button";
        map->lockedSprite = "level_button_locked";
        map->middleTiles = {"map_meadow"};
        map->pathDotSprite = "map_path_stone";
        marker = &engine.create("Marker", &root);
        map->marker = marker->ref();
        frame();
    }
    // Input is closed after the engine's frame, so whatever was fed before the call is still there
    // for the map to read.
    void frame() {
        engine.frame(1.f / 60);
        hx::Input::endFrame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Holds only for the current scroll; ask again once the map has moved.
    hx::Vec2 screenOf(int level) { return hx::Camera::main()->worldToScreen(map->buttonOf(level)->position()); }
    // Press and release at one point, each with a frame of its own, so the map sees both and no
    // movement between them.
    void tap(hx::Vec2 p) {
        hx::Input::feedPointerDown(p);
        frame();
        hx::Input::feedPointerUp(p);
        frame();
    }
    // Moves in equal parts, one per frame, so `steps` sets the speed: 200 px in 4 steps is 50 px a
    // frame. The last move already lands on `to`, and the release adds no distance.
    void drag(hx::Vec2 from, hx::Vec2 to, int steps) {
        hx::Input::feedPointerDown(from);
        frame();
        for (int i = 1; i <= steps; ++i) {
            hx::Input::feedPointerMove(from + (to - from) * (float(i) / float(steps)));
            frame();
        }
        hx::Input::feedPointerUp(to);
        frame();
    }
};

TEST_F(LevelMapTest, ALevelIsLockedWhileThePreviousOneHasNoStars) {
    struct Case {
        std::vector<std::pair<int, int>> stored; // level, stars
        std::vector<int> locked;
        int lastOpen;
    };
    // Level 1 is open even with an empty store. In the last case level 5 is open because 4 has
    // stars, so the last open level is 5 although 4 is locked.
    const Case cases[] = {
        {{}, {2, 3, 4, 5}, 1},
        {{{1, 1}}, {3, 4, 5}, 2},
        {{{1, 3}, {2, 2}, {3, 1}}, {5}, 4},
        // A gap: level 3 without stars locks 4 even though 4 itself has some.
        {{{1, 2}, {2, 1}, {4, 3}}, {4}, 5},
    };
    for (const Case& c : cases) {
        // Clears the stars of the case before, which would otherwise keep levels open.
        Prefs::deleteAll();
        for (auto [level, n] : c.stored) stars(level, n);
        if (!map) build(5);
        map->refresh();
        std::vector<int> locked;
        for (int n = 1; n <= 5; ++n)
            if (map->isLocked(n)) locked.push_back(n);
        EXPECT_EQ(locked, c.locked);
        EXPECT_EQ(map->lastOpenLevel(), c.lastOpen);
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(map->buttonOf(n)->findChild("Lock")->activeSelf(), map->isLocked(n)) << "level " << n;
    }
}

TEST_F(LevelMapTest, ButtonsAreNamedByLevelAndShowTheirStarsAndState) {
    stars(1, 3);
    stars(2, 1);
    build();
    for (int n = 1; n <= 12; ++n) {
        GameObject* b = map->buttonOf(n);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->name(), "Level" + std::to_string(n));
    }
    // Counts the star children that are switched on, each adding 0 or 1.
    auto shown = [&](int level) {
        int count = 0;
        for (int k = 1; k <= 3; ++k) count += map->buttonOf(level)->findChild(fmt::format("Star{}", k))->activeSelf();
        return count;
    };
    EXPECT_EQ(shown(1), 3);
    EXPECT_EQ(shown(2), 1);
    EXPECT_EQ(shown(3), 0);
    EXPECT_EQ(map->buttonOf(3)->getComponent<hx::SpriteRenderer>()->sprite.name, "level_button");
    EXPECT_EQ(map->buttonOf(4)->getComponent<hx::SpriteRenderer>()->sprite.name, "level_button_locked");
    // A stored count out of range is shown as 0..3.
    stars(3, 9);
    map->refresh();
    EXPECT_EQ(shown(3), 3);
}

// Stars on level 1 open level 2 but not 3, so three taps leave two picks, in the order tapped.
TEST_F(LevelMapTest, TappingAnOpenLevelRaisesTheEventAndALockedOneDoesNot) {
    stars(1, 2);
    build();
    tap(screenOf(2));
    tap(screenOf(3)); // locked
    tap(screenOf(1));
    EXPECT_EQ(picked, (std::vector<int>{2, 1}));
}

TEST_F(LevelMapTest, NoLevelIsPickedThroughTheInterfaceOrByADrag) {
    build();
    // A panel over the map swallows the tap.
    GameObject& canvas = engine.create("Canvas");
    canvas.addComponent<hx::Canvas>();
    GameObject& panel = engine.create("Panel", &canvas);
    panel.addComponent<hx::UiRect>().setStretch();
    panel.addComponent<hx::UiPanel>();
    // Gives the new panel a frame in the interface before the tap arrives.
    frame();
    tap(screenOf(1));
    EXPECT_TRUE(picked.empty());
    panel.setActive(false);
    frame();
    // A drag that starts on a button scrolls instead of picking it.
    const hx::Vec2 p = screenOf(1);
    drag(p, p + hx::Vec2{0, -200}, 10);
    EXPECT_TRUE(picked.empty());
    // The position is worked out afresh because the drag may have moved the button away from `p`.
    tap(screenOf(1));
    EXPECT_EQ(picked, (std::vector<int>{1}));
}

TEST_F(LevelMapTest, EntryShowsTheLastOpenLevelAndScrollingStaysInBounds) {
    for (int n = 1; n <= 9; ++n) stars(n, 1); // level 10 is the last open one
    build();
    const std::vector<int> shown = map->visibleLevels();
    EXPECT_NE(std::find(shown.begin(), shown.end(), 10), shown.end());
    EXPECT_GT(map->maxScroll(), 0);

    // The map follows the finger: pulling it up far brings its bottom into view and stops there.
    for (int i = 0; i < 4; ++i) drag({270, 900}, {270, 100}, 6);
    // Two seconds for the movement left after the last release to die out before the exact checks.
    frames(120);
    EXPECT_FLOAT_EQ(map->scroll(), 0);
    EXPECT_EQ(map->velocity(), 0);
    // Pulling it down far brings its top into view.
    for (int i = 0; i < 4; ++i) drag({270, 100}, {270, 900}, 6);
    frames(120);
    EXPECT_FLOAT_EQ(map->scroll(), map->maxScroll());
}

TEST_F(LevelMapTest, AFlickKeepsScrollingAfterReleaseAndComesToRest) {
    build();
    // Starts from the bottom, because on entry the map places itself by the last open level, and a
    // pull down needs room above.
    map->setScroll(0);
    drag({270, 500}, {270, 700}, 4); // quick: 200 px in 4 frames, pulling the map down
    const float atRelease = map->scroll();
    EXPECT_GT(map->velocity(), 0);
    frames(10);
    EXPECT_GT(map->scroll(), atRelease) << "momentum carries the map on";
    frames(300);
    EXPECT_EQ(map->velocity(), 0);
    const float rest = map->scroll();
    frames(10);
    EXPECT_FLOAT_EQ(map->scroll(), rest);
}

TEST_F(LevelMapTest, TheWheelScrollsBothWays) {
    // Two notches up and one down should end one wheelStep above the bottom, which works as long
    // as two steps fit within maxScroll().
    build();
    map->setScroll(0);
    hx::Input::feedWheel(2);
    frames(120);
    const float up = map->scroll();
    EXPECT_NEAR(up, 2 * map->wheelStep, 0.1f);
    hx::Input::feedWheel(-1);
    frames(120);
    EXPECT_NEAR(map->scroll(), up - map->wheelStep, 0.1f);
}

TEST_F(LevelMapTest, OnlyThePiecesInViewAreDrawn) {
    build();
    map->setScroll(0);
    frame();
    auto drawn = [](GameObject& o) { return o.getComponent<hx::SpriteRenderer>()->enabled(); };
    EXPECT_TRUE(drawn(*map->buttonOf(1)));
    EXPECT_FALSE(drawn(*map->buttonOf(12)));
    map->setScroll(map->maxScroll());
    // Renderers are switched during a frame, so one has to pass after the scroll is set.
    frame();
    EXPECT_FALSE(drawn(*map->buttonOf(1)));
    EXPECT_TRUE(drawn(*map->buttonOf(12)));
    // The levels said to be shown are the ones with their renderers on.
    for (int n = 1; n <= 12; ++n) {
        const auto v = map->visibleLevels();
        EXPECT_EQ(std::find(v.begin(), v.end(), n) != v.end(), drawn(*map->buttonOf(n))) << "level " << n;
    }
}

TEST_F(LevelMapTest, AStillMapLeavesItsTransformsAlone) {
    build();
    // Lets the map settle first, so that a version change in the next 30 frames could only come
    // from a map at rest.
    frames(2);
    const auto version = map->buttonOf(1)->transformVersion();
    frames(30);
    EXPECT_EQ(map->buttonOf(1)->transformVersion(), version);
    hx::Input::feedWheel(1);
    frames(2);
    EXPECT_NE(map->buttonOf(1)->transformVersion(), version);
}

TEST_F(LevelMapTest, TheMarkerWalksOnFromWhereItStoodToTheLastOpenLevel) {
    stars(1, 1);
    stars(2, 1);
    // Has to be set before the map is built, as the marker takes its starting place from it. Stars
    // on levels 1 and 2 make level 3 the goal.
    LevelMap::rememberedMarkerLevel = 1;
    build();
    EXPECT_EQ(map->markerLevel(), 1);
    EXPECT_TRUE(map->markerWalking());
    const float startY = marker->localPosition().y;
    frames(30);
    // With the 30 frames before, this gives the walk 2.5 seconds to finish.
    frames(120);
    EXPECT_FALSE(map->markerWalking());
    EXPECT_EQ(map->markerLevel(), 3);
    EXPECT_NEAR(marker->localPosition().x, map->levelPoint(3).x, 1e-3);
    EXPECT_GT(marker->localPosition().y, startY);
    // The next map starts where this one ended.
    engine.destroy(map->gameObject());
    frame();
    EXPECT_EQ(LevelMap::rememberedMarkerLevel, 3);
}

TEST(LevelSelectedEventTest, SubscribersAreCalledInOrderAndCanLeave) {
    hx::LevelSelectedEvent ev;
    std::vector<std::string> calls;
    // Only the addresses of these two matter: they tell the subscribers apart.
    int a = 0, b = 0;
    ev.subscribe(&a, [&](int n) { calls.push_back("a" + std::to_string(n)); });
    ev.subscribe(&b, [&](int n) {
        calls.push_back("b" + std::to_string(n));
        ev.unsubscribe(&b); // leaving while the event runs
    });
    // The new handler keeps a's place ahead of b, so "A4" comes before "b4". b leaves during the
    // first raise, and the second reaches only a.
    ev.subscribe(&a, [&](int n) { calls.push_back("A" + std::to_string(n)); }); // replaces a's handler
    ev.raise(4);
    ev.raise(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"A4", "b4", "A5"}));
    EXPECT_EQ(ev.size(), 1u);
}

} // namespace
