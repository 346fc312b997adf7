#include <gtest/gtest.h>

#include <sstream>

#include "host/AutoPlayer.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/ScriptRunner.h"
#include "platform/map/LevelMap.h"
#include "platform/ui/UiSystem.h"
#include "progress/InitScript.h"
#include "progress/LIFESAddCounter.h"
#include "scenes/Scenes.h"
#include "support/ScenarioFixture.h"

namespace {

// From the map to level 1, played and won by the built-in player, and back: the map shows the stars the
// level stored, opens level 2 and walks the marker there.
TEST(MapRoundTripTest, ALevelWonOnTheWayShowsItsStarsAndOpensTheNext) {
    hx::Prefs::useMemoryStore();
    LevelState::ResetProcess();
    LIFESAddCounter::ResetStatics();
    hx::LevelMap::levelSelected.clear();
    hx::LevelMap::rememberedMarkerLevel = 0;
    hx::Random::shared().seed(1);
    {
        hx::Engine engine;
        engine.system<hx::UiSystem>();
        hexpop::registerScenes(engine);
        std::ostringstream out;
        hx::ScriptRunner runner(engine, out);
        hexpop::addGameCommands(runner);
        ASSERT_TRUE(engine.loadSceneNow(1));
        runner.advanceFrames(2);
        auto* map = engine.findObjectOfType<hx::LevelMap>();
        ASSERT_TRUE(map);
        EXPECT_TRUE(map->isLocked(2));

        hx::LevelMap::levelSelected.raise(1); // as a tap on the button does
        EXPECT_EQ(hx::Prefs::getInt("OpenLevel"), 1);
        engine.loadScene(2); // what the play dialog's button does
        runner.advanceFrames(2);
        ASSERT_EQ(engine.sceneName(), "game");

        hexpop::AutoPlayer player(runner, false);
        hexpop::AutoPlayer::Result result;
        std::string error;
        ASSERT_TRUE(player.play(result, &error)) << error;
        ASSERT_EQ(result.result, "win");
        ASSERT_GT(result.stars, 0);
        // The winning sequence scores the moves left and ends by storing the stars and the score.
        runner.advanceSeconds(15);
        const int won = hx::Prefs::getInt("Level.001.StarsCount");
        EXPECT_GE(won, result.stars);

        engine.loadScene(1);
        runner.advanceFrames(2);
        map = engine.findObjectOfType<hx::LevelMap>();
        ASSERT_TRUE(map);
        EXPECT_EQ(map->starsOf(1), won);
        EXPECT_FALSE(map->isLocked(2));
        EXPECT_TRUE(map->buttonOf(1)->findChild("Star" + std::to_string(won))->activeSelf());
        runner.advanceSeconds(3);
        EXPECT_EQ(map->markerLevel(), 2);
    }
    LevelState::ResetProcess();
    hx::LevelMap::levelSelected.clear();
    LIFESAddCounter::ResetStatics();
}

} // namespace
