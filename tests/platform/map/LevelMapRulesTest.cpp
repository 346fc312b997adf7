#include <gtest/gtest.h>

#include <map>
#include <vector>

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/map/LevelMap.h"
#include "platform/view/Camera.h"
#include "platform/view/SpriteRenderer.h"
#include "support/MapFixture.h"

// The map shows whatever stars and locks it is handed: it has no rule and no stored key of its own.
namespace {

using hx::GameObject;
using hx::LevelMap;

struct LevelMapRulesTest : support::MapFixture {
    LevelMap* map = nullptr;

    // Six levels; `hand` gives the map its stars and locks before it starts.
    template <class Hand> void build(Hand hand) {
        GameObject& t = buttonTemplate();
        GameObject& root = engine.create("LevelMap");
        map = &root.addComponent<LevelMap>();
        map->levelCount = 6;
        map->buttonTemplate = t.ref();
        map->openSprite = "open";
        map->lockedSprite = "shut";
        map->marker = engine.create("Marker", &root).ref();
        hand(*map);
        engine.frame(1.f / 60);
    }
    int starsShown(int level) {
        int count = 0;
        for (int k = 1; k <= 3; ++k) count += map->buttonOf(level)->findChild(fmt::format("Star{}", k))->activeSelf();
        return count;
    }
    bool lockShown(int level) { return map->buttonOf(level)->findChild("Lock")->activeSelf(); }
    std::string art(int level) { return map->buttonOf(level)->getComponent<hx::SpriteRenderer>()->sprite.name; }
};

TEST_F(LevelMapRulesTest, ButtonsShowTheStarsAndLocksTheMapIsHanded) {
    // A rule unlike any stored progress: only level 5 is locked, and a level's stars are its number mod 4.
    // Stars stored under the game's key must not matter to the map.
    hx::Prefs::setInt("Level.001.StarsCount", 0);
    std::vector<int> asked;
    build([&](LevelMap& m) {
        m.levelStars = [&](int level) {
            asked.push_back(level);
            return level % 4;
        };
        m.levelLocked = [](int level) { return level == 5; };
    });
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(map->isLocked(n), n == 5) << n;
        EXPECT_EQ(lockShown(n), n == 5) << n;
        EXPECT_EQ(art(n), n == 5 ? "shut" : "open") << n;
        EXPECT_EQ(map->starsOf(n), n % 4) << n;
        EXPECT_EQ(starsShown(n), n == 5 ? 0 : n % 4) << n << ": a locked level shows no stars";
    }
    EXPECT_FALSE(asked.empty());
    EXPECT_EQ(map->lastOpenLevel(), 6) << "the highest level not locked, past a locked one";
    EXPECT_EQ(map->markerLevel(), 6);
}

TEST_F(LevelMapRulesTest, WithoutAnyRuleEveryLevelIsOpenWithNoStars) {
    hx::Prefs::setInt("Level.001.StarsCount", 3); // no key is read by the map itself
    build([](LevelMap&) {});
    for (int n = 1; n <= 6; ++n) {
        EXPECT_FALSE(map->isLocked(n)) << n;
        EXPECT_FALSE(lockShown(n)) << n;
        EXPECT_EQ(starsShown(n), 0) << n;
    }
    EXPECT_EQ(map->lastOpenLevel(), 6);
}

TEST_F(LevelMapRulesTest, RefreshAsksAgain) {
    std::map<int, int> stars;
    build([&](LevelMap& m) {
        m.levelStars = [&](int level) { return stars[level]; };
        m.levelLocked = [&](int level) { return level > 1 && stars[level - 1] == 0; };
    });
    EXPECT_TRUE(lockShown(2));
    stars[1] = 2;
    EXPECT_TRUE(lockShown(2)) << "shown as it was until refreshed";
    map->refresh();
    EXPECT_FALSE(lockShown(2));
    EXPECT_EQ(starsShown(1), 2);
    EXPECT_EQ(map->lastOpenLevel(), 2);
}

} // namespace
