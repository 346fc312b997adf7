/*
 * Checks where elements land on screen, how points convert between canvas and screen, and in which
 * order images are drawn. Positions are given in canvas units with y up, and expected rectangles
 * in output pixels with y down. The rectangle tests ask the system directly and need no frame,
 * while the drawing tests run one and read the sprites the backend recorded.
 */
#include <cmath>

#include "UiFixture.h"
#include "platform/ui/UiImage.h"

namespace hx::testing {
namespace {

using UiLayoutTest = UiFixture;

struct LayoutCase {
    int screenW, screenH;
    PixelRect topLeftBox, stretched, nestedCorner;
};

TEST_F(UiLayoutTest, AnchorsAndOffsetsMapToScreenRectsAtEachWindowSize) {
    // A box anchored at the top left, 20 px in and 30 px down.
    auto& box = element("Box", nullptr, {0, 1}, {100, 50}, {20, -30});
    // With the pivot at the top left, the position (20, -30) places the box's corner; with the
    // centre pivot it would place its middle.
    box.getComponent<UiRect>()->pivot = {0, 1};
    // A panel stretched over the canvas with margins left 10, bottom 20, right 30, top 40.
    auto& panel = engine.create("Panel", canvas);
    panel.addComponent<UiRect>().setStretch({10, 20}, {30, 40});
    // A parent at the centre at half scale, with a child in its top-right corner.
    auto& parent = element("Parent", nullptr, {0.5f, 0.5f}, {200, 200});
    // At 540x960 the parent shrinks to 100 pixels around (270, 480), so its right edge is 320 and
    // its top 430. The child shrinks to 25 and starts at (295, 430).
    parent.setLocalScale({0.5f, 0.5f, 1});
    auto& corner = element("Corner", &parent, {1, 1}, {50, 50});
    corner.getComponent<UiRect>()->pivot = {1, 1};

    // The scale is the geometric mean of 2 for the width and 1 for the height. Anchors follow the
    // real output, so the stretched panel starts from 1080 and 960, and only its margins, 10 + 30
    // and 40 + 20, are multiplied.
    const float s = std::sqrt(2.f); // 1080x960 against 540x960, half way between x2 and x1
    const LayoutCase cases[] = {
        {540, 960, {20, 30, 100, 50}, {10, 40, 500, 900}, {295, 430, 25, 25}},
        {1080, 1920, {40, 60, 200, 100}, {20, 80, 1000, 1800}, {590, 860, 50, 50}},
        {1080,
         960,
         {20 * s, 30 * s, 100 * s, 50 * s},
         {10 * s, 40 * s, 1080 - 40 * s, 960 - 60 * s},
         {540 + 25 * s, 480 - 50 * s, 25 * s, 25 * s}},
    };
    for (const auto& c : cases) {
        backend.resize(c.screenW, c.screenH);
        std::string at = std::to_string(c.screenW) + "x" + std::to_string(c.screenH);
        expectRect(rectOf(box), c.topLeftBox, "box " + at);
        expectRect(rectOf(panel), c.stretched, "panel " + at);
        expectRect(rectOf(corner), c.nestedCorner, "corner " + at);
    }
}

TEST_F(UiLayoutTest, ObjectsWithoutALayoutFillTheirParent) {
    auto& holder = element("Holder", nullptr, {0.5f, 0.5f}, {300, 100}, {0, 100});
    auto& plain = engine.create("Plain", &holder);
    expectRect(rectOf(plain), rectOf(holder), "plain child");
    // World has no canvas above it, so it gets no rectangle at all rather than an empty one.
    EXPECT_FALSE(ui().screenRect(engine.create("World")).has_value());
}

TEST_F(UiLayoutTest, SizeAndSetSizeWorkWithStretchedAnchors) {
    auto& bar = engine.create("Bar", canvas);
    auto& r = bar.addComponent<UiRect>();
    r.anchorMin = {0.25f, 0.5f};
    r.anchorMax = {0.75f, 0.5f};
    r.sizeDelta = {10, 40};
    EXPECT_NEAR(r.size().x, 280, 1e-3f); // half of 540 plus 10
    EXPECT_NEAR(r.size().y, 40, 1e-3f);
    // The anchors alone span 270, so a width of 100 needs a negative sizeDelta.
    r.setSize({100, 20});
    EXPECT_NEAR(r.size().x, 100, 1e-3f);
    EXPECT_NEAR(rectOf(bar).width, 100, 1e-3f);
}

TEST_F(UiLayoutTest, ScreenAndCanvasPointsMapBothWays) {
    backend.resize(1080, 1920);
    const Canvas& c = *canvas->getComponent<Canvas>();
    // The canvas origin is its centre. At scale 2 this corner is 540 pixels right of it and 960
    // above, hence (270, 480).
    Vec2 p = ui().screenToCanvas(c, {1080, 0}); // top right corner
    EXPECT_NEAR(p.x, 270, 1e-3f);
    EXPECT_NEAR(p.y, 480, 1e-3f);
    Vec2 back = ui().canvasToScreen(c, {-270, -480});
    EXPECT_NEAR(back.x, 0, 1e-3f);
    EXPECT_NEAR(back.y, 1920, 1e-3f);
}

TEST_F(UiLayoutTest, LaterSiblingsDrawOnTopAndHiddenOnesNotAtAll) {
    auto& back = element("Back", nullptr, {0.5f, 0.5f}, {100, 100});
    back.addComponent<UiImage>("back");
    auto& hidden = element("Hidden", &back, {0.5f, 0.5f}, {10, 10});
    hidden.addComponent<UiImage>("hidden");
    hidden.setActive(false);
    auto& front = element("Front", nullptr, {0.5f, 0.5f}, {100, 100});
    front.addComponent<UiImage>("front");
    // Child is created last but belongs to Back, whose children are drawn before its next sibling,
    // so Front still comes after it.
    auto& child = element("Child", &back, {0.5f, 0.5f}, {10, 10});
    child.addComponent<UiImage>("child");
    frame();
    ASSERT_EQ(backend.sprites.size(), 3u);
    EXPECT_EQ(backend.artOf(backend.sprites[0].texture), "back");
    EXPECT_EQ(backend.artOf(backend.sprites[1].texture), "child");
    EXPECT_EQ(backend.artOf(backend.sprites[2].texture), "front");
}

TEST_F(UiLayoutTest, CanvasesDrawInSortingOrder) {
    auto& low = engine.create("Low");
    low.addComponent<Canvas>().sortingOrder = 5;
    auto& overlay = engine.create("Overlay");
    overlay.addComponent<Canvas>().sortingOrder = -1;
    element("A", &low, {0.5f, 0.5f}, {10, 10}).addComponent<UiImage>("low");
    element("B", &overlay, {0.5f, 0.5f}, {10, 10}).addComponent<UiImage>("overlay");
    element("C", canvas, {0.5f, 0.5f}, {10, 10}).addComponent<UiImage>("main");
    frame();
    ASSERT_EQ(backend.sprites.size(), 3u);
    EXPECT_EQ(backend.artOf(backend.sprites[0].texture), "overlay");
    EXPECT_EQ(backend.artOf(backend.sprites[1].texture), "main");
    EXPECT_EQ(backend.artOf(backend.sprites[2].texture), "low");
    // All three images cover this point, and the hit goes to the one on the canvas drawn last.
    EXPECT_EQ(ui().hitTest({270, 480})->name(), "A");
}

} // namespace
} // namespace hx::testing
