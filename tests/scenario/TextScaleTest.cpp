// Text keeps its proportions from a small phone window to a large one: every label of the level's
// display and of a dialog is asked for at three times the pixel size in a window three times as
// large, so it is rasterized afresh at that size rather than stretched.
#include <map>

#include "../platform/ui/FakeBackend.h"
#include "platform/ui/UiSystem.h"
#include "platform/view/RenderSystem.h"
#include "support/ShotFixture.h"

using namespace scenario;

namespace {

class TextScale : public ShotTest {
protected:
    // Text -> the pixel size it is drawn at, in a window of w x h.
    std::map<std::string, float> textSizes(int w, int h) {
        hx::testing::FakeBackend backend(w, h);
        auto& rs = e().system<hx::RenderSystem>();
        rs.setViewport(w, h);
        frames(2); // the camera and the anchored buttons fit the new shape
        rs.renderTo(backend);
        std::map<std::string, float> out;
        for (const auto& t : backend.texts) out[t.text] = t.pixelSize;
        return out;
    }
};

TEST_F(TextScale, DialogAndDisplayTextGrowWithTheWindow) {
    start(nullptr, 2);
    runner_->setTapHandler(
        [this](std::string_view name, std::string*) { return e().system<hx::UiSystem>().clickByPath(name); });
    run("play\nseconds 1\ntap SettingsButton\nseconds 1");
    const auto small = textSizes(360, 640);
    const auto large = textSizes(1080, 1920);
    for (const char* must : {"Settings", "Music", "Leave level", "Moves", "Level", "100"})
        EXPECT_TRUE(small.count(must) && large.count(must)) << "'" << must << "' is drawn in both windows";
    ASSERT_GT(small.size(), 10u);
    for (const auto& [words, px] : small) {
        auto it = large.find(words);
        if (it == large.end()) continue;
        EXPECT_NEAR(it->second / px, 3.f, 0.1f) << "'" << words << "' at " << px << " and " << it->second << " px";
    }
    // Readable at the small size, not oversized at the large one.
    EXPECT_GE(small.at("Music"), 12.f);
    EXPECT_GE(small.at("Level"), 10.f);
    EXPECT_LE(large.at("Settings"), 120.f);
}

} // namespace
