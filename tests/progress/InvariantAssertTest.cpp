/*
 * Checks HX_ASSERT in both kinds of build: switched on, a broken condition reports its place,
 * expression and reason and ends the process; switched off, it does nothing. The failing cases run
 * as death tests in a child process, so the test run itself goes on.
 */
#include <gtest/gtest.h>

#include "level/LevelData.h"
#include "platform/Assert.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "progress/GameSeams.h"
#include "progress/InitScript.h"

using InitScriptName::InitScript;

namespace {

#if HX_ASSERTS_ON

TEST(InvariantAssert, ReportsWhereWhatAndWhyThenAborts) {
    // The threadsafe style runs the test binary anew for the child instead of continuing from a
    // plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int cells = 2;
    EXPECT_DEATH(HX_ASSERT(cells == 1, "one ball per cell"),
                 "InvariantAssertTest\\.cpp:[0-9]+: assertion failed: cells == 1: one ball per cell");
    HX_ASSERT(cells == 2, "a holding invariant lets the run go on");
}

// Lives written below 0 behind the counter's back: the next read of the count stops the run there.
TEST(InvariantAssert, BrokenLifeCountStopsAtItsOwner) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            hx::Prefs::useMemoryStore();
            InitScript::ResetStatics();
            GameSeams::resetToDefaults();
            LevelData::ResetStatics();
            hx::Engine engine;
            InitScript& init = engine.create("Init").addComponent<InitScript>();
            InitScript::Lifes = -1;
            init.GetLife();
        },
        "assertion failed: .*Lifes >= 0.*the lives stay within 0 and their cap");
}

#else

TEST(InvariantAssert, OffBuildsNeitherStopNorEvaluate) {
    int evaluated = 0;
    // Had the condition run, the counter would be 1.
    HX_ASSERT(++evaluated == 5, "never evaluated here");
    EXPECT_EQ(evaluated, 0);
}

#endif

} // namespace
