#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Unfinished.h"

using namespace hx;

namespace {

int reachedCount(std::string_view part) {
    auto it = unfinishedReached().find(part);
    return it == unfinishedReached().end() ? 0 : it->second;
}

nlohmann::json seamEvents(Engine& engine) {
    nlohmann::json out = nlohmann::json::array();
    for (auto& e : engine.events().peek())
        if (e.value("type", "") == "seam") out.push_back(e);
    return out;
}

} // namespace

// A plain mark only counts the reach; a mark with fields also logs a "seam" event naming the part.
TEST(Unfinished, AMarkCountsItsReachesAndOnlyADroppedActionIsLogged) {
    clearUnfinishedReached();
    Engine engine;
    engine.events().take();
    UNFINISHED("quiet part");
    UNFINISHED("quiet part");
    EXPECT_EQ(reachedCount("quiet part"), 2);
    EXPECT_TRUE(seamEvents(engine).empty());

    UNFINISHED("dropping part", {{"boostType", 3}});
    EXPECT_EQ(reachedCount("dropping part"), 1);
    const auto seams = seamEvents(engine);
    ASSERT_EQ(seams.size(), 1u);
    EXPECT_EQ(seams[0]["hook"], "dropping part");
    EXPECT_EQ(seams[0]["boostType"], 3);

    clearUnfinishedReached();
    EXPECT_EQ(reachedCount("quiet part"), 0);
}

// With no engine running (a tool, a test without a scene) a dropping mark still counts and logs nothing.
TEST(Unfinished, WithoutAnEngineAMarkOnlyCounts) {
    clearUnfinishedReached();
    ASSERT_EQ(Engine::currentOrNull(), nullptr);
    UNFINISHED("dropping part", {{"boostType", 1}});
    EXPECT_EQ(reachedCount("dropping part"), 1);
}
