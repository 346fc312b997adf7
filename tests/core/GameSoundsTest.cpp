#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameSounds.h"
#include "platform/audio/ClipLibrary.h"

namespace {

using hx::ClipLibrary;

// A sound device warms up with the music loops, the longest clips and the first heard, then makes
// every effect; nothing is left out or made twice.
TEST(GameSounds, TheDeviceMakesTheLoopsFirstThenEveryOtherClip) {
    InstallGameSounds();
    const std::vector<std::string> order = ClipLibrary::warmUpOrder();
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3),
              (std::vector<std::string>{"music_game", "music_map", "music_start"}));
    std::vector<std::string> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, ClipLibrary::names());
    EXPECT_TRUE(std::is_sorted(order.begin() + 3, order.end())) << "the effects in name order";
}

} // namespace
