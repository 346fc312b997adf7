/*
 * Runs one frame with a line or a text in the scene and compares what the recording backend
 * received with pixel values worked out by hand. The expected numbers follow one mapping: the
 * world origin lands at (270, 480), a unit is 96 pixels, and y is flipped because it grows
 * downwards on screen. The records hold the latest frame's draws, so an empty list means that
 * nothing was drawn in it.
 */
#include "AnimFixture.h"
#include "platform/anim/LineRenderer.h"
#include "platform/anim/TextMesh.h"

namespace hx::testing {
namespace {

using AnimLineText = WorldDrawFixture;

TEST_F(AnimLineText, TheLinePassesItsPointsInScreenPixels) {
    auto& o = engine.create("AimLine");
    auto& line = o.addComponent<LineRenderer>();
    line.setPositions({{0, 0, 0}, {1, 1, 0}, {-2, 3, 0}});
    line.width = 0.1f;
    line.setColor({0, 1, 0, 1});
    frames(1);
    ASSERT_EQ(backend.lines.size(), 1u);
    const auto& l = backend.lines[0];
    // Point (-2, 3) becomes 270 - 2 * 96 = 78 and 480 - 3 * 96 = 192.
    EXPECT_EQ(l.points, (std::vector<Vec2f>{{270, 480}, {366, 384}, {78, 192}}));
    EXPECT_NEAR(l.width, 9.6f, 1e-4f);
    EXPECT_EQ(l.color, (Color{0, 1, 0, 1}));
}

TEST_F(AnimLineText, LocalPointsFollowTheObjectAndColoursBlendAlongTheLine) {
    auto& o = engine.create("TopLine");
    o.setPosition({1, 0, 0});
    auto& line = o.addComponent<LineRenderer>();
    line.useWorldSpace = false;
    line.setPosition(0, {0, 0, 0});
    // Setting index 2 before index 1 makes the line grow to three points; the gap is filled
    // afterwards.
    line.setPosition(2, {2, 0, 0});
    line.setPosition(1, {1, 0, 0});
    line.startColor = {1, 1, 1, 1};
    line.endColor = {1, 1, 1, 0};
    frames(1);
    ASSERT_EQ(backend.lines.size(), 2u);
    EXPECT_EQ(backend.lines[0].points, (std::vector<Vec2f>{{366, 480}, {462, 480}}));
    EXPECT_EQ(backend.lines[1].points, (std::vector<Vec2f>{{462, 480}, {558, 480}}));
    // Each segment has one colour, taken at its middle: a quarter along the fade from 1 to 0 gives
    // 0.75, three quarters gives 0.25.
    EXPECT_FLOAT_EQ(backend.lines[0].color.a, 0.75f);
    EXPECT_FLOAT_EQ(backend.lines[1].color.a, 0.25f);

    // A single point makes no segment, so nothing is drawn.
    line.setPositionCount(1);
    frames(1);
    EXPECT_TRUE(backend.lines.empty());
    o.setActive(false);
    line.setPositionCount(3);
    frames(1);
    EXPECT_TRUE(backend.lines.empty());
}

TEST_F(AnimLineText, WorldTextSitsAtItsObjectAndScalesWithIt) {
    auto& popup = engine.create("ScorePopup");
    popup.setPosition({-1, 2, 0});
    popup.setLocalScale({2, 2, 1});
    auto& t = popup.addComponent<TextMesh>("120", 0.25f, Color{1, 1, 0, 1});
    t.outline = {0, 0, 0, 1};
    t.outlineWidth = 0.02f;
    t.alignment = TextAlign::Left;
    frames(1);
    ASSERT_EQ(backend.texts.size(), 1u);
    const TextDraw& d = backend.texts[0];
    EXPECT_EQ(d.text, "120");
    EXPECT_EQ(d.anchor, (Vec2f{270 - 96, 480 - 192}));
    // Object scale counts as well: 0.25 * 2 * 96 = 48 pixels, and the outline is 0.02 * 2 * 96 =
    // 3.84.
    EXPECT_NEAR(d.pixelSize, 48, 1e-4f);
    EXPECT_NEAR(d.outlineWidth, 3.84f, 1e-4f);
    EXPECT_EQ(d.align, TextAlign::Left);
    EXPECT_EQ(d.color, (Color{1, 1, 0, 1}));
    t.text.clear();
    frames(1);
    EXPECT_TRUE(backend.texts.empty());
}

} // namespace
} // namespace hx::testing
