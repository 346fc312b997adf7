// The aim line: where its dots go for an aim at a ball, at a side wall or into the open, when they are
// shown, the colour they take from the launcher ball, and how each dot crawls towards the next.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/Grid.h"
#include "core/Layers.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/anim/LineRenderer.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/RenderBackend.h"
#include "platform/view/Camera.h"
#include "platform/view/RenderSystem.h"
#include "platform/view/SpriteRenderer.h"
#include "play/DrawLine.h"
#include "play/LinePoint.h"
#include "play/mainscript.h"
#include "scenes/AimLineScene.h"

namespace {

using hx::Vec2;

constexpr float kEps = 2e-3f;
constexpr Vec2 kOrigin{0, -4};    // the launcher, where the path starts
constexpr float kWallFace = 3.0f; // inner faces of the side walls at x = -3 and x = 3
constexpr float kBallRadius = 0.3f;

void expectNear(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, kEps) << what;
    EXPECT_NEAR(got.y, want.y, kEps) << what;
}

std::string at(Vec2 p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// A small level scene: a camera, two side walls, a launcher slot holding a red ball and the aim line
// at the slot. Tests add the field balls and obstacles they need.
struct AimLineTest : ::testing::Test {
    hx::Engine engine;
    hx::GameObject* catapult = nullptr;
    hx::GameObject* launcherBall = nullptr;
    DrawLine* aim = nullptr;

    void SetUp() override {
        hx::Input::reset();
        mainscript::StopControl = false;
        Grid::waitForAnim = false;
        DrawLine::waypoints = {};

        hx::GameObject& cam = engine.create("Main Camera");
        cam.setTag("MainCamera");
        cam.setLocalPosition({0, 0, -10});
        cam.addComponent<hx::Camera>().orthographicSize = 6;

        for (float side : {-1.f, 1.f}) {
            hx::GameObject& wall = engine.create("Border");
            wall.setLayer(Layers::Border);
            wall.setLocalPosition({side * (kWallFace + 0.15f), 0, 0});
            wall.addComponent<hx::BoxCollider2D>().setSize({0.3f, 30});
        }

        catapult = &engine.create("boxCatapult");
        catapult->setLocalPosition({kOrigin.x, kOrigin.y, -1});
        catapult->addComponent<Grid>();
        launcherBall = &launcherBallOf("ball_red");
        catapult->getComponent<Grid>()->Busy(launcherBall);
    }

    void TearDown() override {
        hx::Input::reset();
        mainscript::StopControl = false;
    }

    // The aim line as the level scene makes it; its first frame makes the dots.
    void buildAim() {
        hexpop::buildAimLine(engine);
        hx::GameObject* o = engine.find("DrawLine");
        ASSERT_NE(o, nullptr);
        aim = o->getComponent<DrawLine>();
        ASSERT_NE(aim, nullptr);
        frame();
    }

    // A ball waiting in the launcher: on the launcher's layer, with a solid circle the path starts inside.
    hx::GameObject& launcherBallOf(const std::string& art) {
        hx::GameObject& b = engine.create("ball_launcher");
        b.setLayer(Layers::Launcher);
        b.setLocalPosition({kOrigin.x, kOrigin.y, -1});
        b.addComponent<hx::SpriteRenderer>().sprite = {art, {0.66f, 0.66f}};
        b.addComponent<hx::CircleCollider2D>().setRadius(kBallRadius);
        return b;
    }

    hx::GameObject& fieldBall(Vec2 p) {
        hx::GameObject& b = engine.create("ball_field");
        b.setLayer(Layers::Ball);
        b.setLocalPosition(p);
        b.addComponent<hx::SpriteRenderer>().sprite = {"ball_blue", {0.66f, 0.66f}};
        b.addComponent<hx::CircleCollider2D>().setRadius(kBallRadius);
        return b;
    }

    // A thin bar across the way up, from x = -2 to 2, whose lower face is at y.
    hx::GameObject& bar(const std::string& name, int layer, float y) {
        hx::GameObject& o = engine.create(name);
        o.setLayer(layer);
        o.setLocalPosition({0, y + 0.05f, 0});
        auto& box = o.addComponent<hx::BoxCollider2D>();
        box.setSize({4, 0.1f});
        box.setTrigger(true);
        return o;
    }

    Vec2 screen(Vec2 world) { return hx::Camera::main()->worldToScreen({world.x, world.y, 0}); }
    void frame(float dt = 1 / 60.f) {
        engine.frame(dt);
        hx::Input::endFrame();
    }
    void press(Vec2 world) {
        hx::Input::feedPointerDown(screen(world));
        frame();
    }
    void moveTo(Vec2 world) {
        hx::Input::feedPointerMove(screen(world));
        frame();
    }
    void release(Vec2 world) {
        hx::Input::feedPointerUp(screen(world));
        frame();
    }

    static std::vector<hx::GameObject*> shown(const std::vector<hx::ObjectRef>& dots) {
        std::vector<hx::GameObject*> out;
        for (const auto& d : dots)
            if (d && d->activeSelf()) out.push_back(d.get());
        return out;
    }
    int shownCount() { return int(shown(aim->pointers).size() + shown(aim->pointers2).size()); }
    static LinePoint& point(const hx::ObjectRef& dot) { return *dot->getComponent<LinePoint>(); }

    // The run of `count` dots from `from` in direction `dir`, `spacing` apart: each sits at its place
    // and points to the next one; the last points to itself (so no dot after it was placed) and may
    // already have hidden itself; the dots after it are hidden.
    void expectRun(const std::vector<hx::ObjectRef>& dots, Vec2 from, Vec2 dir, float spacing, int count,
                   const std::string& what) {
        for (int i = 0; i < int(dots.size()); ++i) {
            const std::string which = what + ", dot " + std::to_string(i);
            const hx::GameObject& dot = *dots[std::size_t(i)];
            if (i >= count) {
                EXPECT_FALSE(dot.activeSelf()) << which;
                continue;
            }
            if (i + 1 < count) {
                EXPECT_TRUE(dot.activeSelf()) << which;
            }
            const Vec2 place = from + dir * (spacing * float(i));
            const LinePoint& p = point(dots[std::size_t(i)]);
            expectNear(p.startPoint, place, which + " place");
            expectNear(p.nextPoint, i + 1 < count ? from + dir * (spacing * float(i + 1)) : place, which + " next");
        }
    }
};

TEST_F(AimLineTest, TheSceneMakesEighteenHiddenDotsAtTheLauncher) {
    buildAim();
    EXPECT_NEAR(aim->gameObject().position().x, kOrigin.x, kEps);
    EXPECT_NEAR(aim->gameObject().position().y, kOrigin.y, kEps);
    ASSERT_EQ(aim->pointers.size(), 15u);
    ASSERT_EQ(aim->pointers2.size(), 3u);
    for (auto* run : {&aim->pointers, &aim->pointers2})
        for (const auto& dot : *run) {
            ASSERT_TRUE(dot);
            EXPECT_EQ(dot->parent(), &aim->gameObject());
            EXPECT_FALSE(dot->activeSelf());
            ASSERT_NE(dot->getComponent<LinePoint>(), nullptr);
            auto* s = dot->getComponent<hx::SpriteRenderer>();
            ASSERT_NE(s, nullptr);
            // A round dot, or the red launcher ball's shape once the line has been laid out with it.
            EXPECT_TRUE(s->sprite.name == "aim_dot" || s->sprite.name == "aim_red") << s->sprite.name;
            EXPECT_FLOAT_EQ(point(dot).speed, 5);
        }
    expectNear(DrawLine::waypoints[0], kOrigin, "origin");
    expectNear(DrawLine::waypoints[1], kOrigin + Vec2{0, 5}, "first stop before any aim");
}

// Aims at a ball of the field: the first run ends at the hit, dots two thirds of a unit apart from
// the launcher, and there is no second run.
struct BallAim {
    const char* name;
    Vec2 ball;
    Vec2 finger;
    Vec2 hit;
    int dots;
};

TEST_F(AimLineTest, AnAimAtABallEndsTheDotsAtTheHit) {
    const BallAim cases[] = {
        // 3.9 units straight up: dots at 0, 2/3 ... 10/3, the last of them hidden by the crawl.
        {"straight up", {0, 0.2f}, {0, 3}, {0, -0.1f}, 6},
        // 2.7 units up and to the right, along (0.6, 0.8).
        {"up-right", {1.8f, -1.6f}, {1.8f, -1.6f}, {1.62f, -1.84f}, 5},
        // Further up-left than a wall would allow: the ball is met first.
        {"up-left", {-0.9f, -2.8f}, {-1.5f, -2}, {-0.72f, -3.04f}, 2},
    };
    buildAim();
    for (const BallAim& c : cases) {
        SCOPED_TRACE(c.name);
        hx::GameObject& b = fieldBall(c.ball);
        press(c.finger);
        expectNear(DrawLine::waypoints[0], kOrigin, "origin");
        expectNear(DrawLine::waypoints[1], c.hit, "first stop");
        expectNear(DrawLine::waypoints[2], c.hit, "end of the second run");
        const Vec2 dir = (c.hit - kOrigin).normalized();
        expectRun(aim->pointers, kOrigin, dir, 2 / 3.f, c.dots, "first run");
        EXPECT_TRUE(shown(aim->pointers2).empty());

        // The last dot has nowhere to crawl and hides itself; the others stay.
        frame();
        expectRun(aim->pointers, kOrigin, dir, 2 / 3.f, c.dots, "held");
        EXPECT_EQ(int(shown(aim->pointers).size()), c.dots - 1);
        EXPECT_FALSE(aim->pointers[std::size_t(c.dots - 1)]->activeSelf());

        release(c.finger);
        engine.destroy(b);
        frame();
    }
}

// Aims at a side wall: the first run ends at the wall, and a run of three dots half a unit apart
// leaves the hit point in the mirrored direction.
struct WallAim {
    const char* name;
    Vec2 finger;
    Vec2 hit;
    Vec2 mirrored;
    int dots; // of the first run
};

TEST_F(AimLineTest, AnAimAtASideWallAddsTheMirroredSecondRun) {
    const WallAim cases[] = {
        {"left wall", {-1.5f, -2}, {-kWallFace, 0}, {0.6f, 0.8f}, 8},
        {"right wall", {1.5f, -2}, {kWallFace, 0}, {-0.6f, 0.8f}, 8},
        {"right wall, shallow", {2, -2.5f}, {kWallFace, -1.75f}, {-0.8f, 0.6f}, 6},
    };
    buildAim();
    auto& line = aim->gameObject().addComponent<hx::LineRenderer>();
    aim->line = &line;
    for (const WallAim& c : cases) {
        SCOPED_TRACE(c.name);
        press(c.finger);
        expectNear(DrawLine::waypoints[1], c.hit, "first stop");
        expectNear(DrawLine::waypoints[2], c.hit + c.mirrored * 100, "end of the second run");
        expectRun(aim->pointers, kOrigin, (c.hit - kOrigin).normalized(), 2 / 3.f, c.dots, "first run");
        expectRun(aim->pointers2, c.hit, c.mirrored, 0.5f, 3, "second run");

        // The optional line goes origin, finger, far end of the mirrored run.
        ASSERT_EQ(line.positionCount(), 3);
        expectNear(line.positions[0].xy(), kOrigin, "line start");
        expectNear(line.positions[1].xy(), c.finger, "line middle");
        expectNear(line.positions[2].xy(), c.hit + c.mirrored * 100, "line end");
        release(c.finger);
    }
}

// Things on the way that are neither a field ball nor a side wall do not end the path: with nothing
// else ahead it is 10 units long (15 dots, the last at 9 1/3); a ball further on still stops it.
struct Obstacle {
    const char* name;
    int layer;
    bool endsPath; // a side wall
};

TEST_F(AimLineTest, OnlyFieldBallsAndSideWallsEndThePath) {
    const Obstacle cases[] = {
        {"GameOverBorder", Layers::Border, false},
        {"borderForRoundedLevels", Layers::Border, false},
        {"GameOverBorder", 14, false},
        {"Border", 14, false}, // a wall's name on another layer
        {"cell", Layers::Mesh, false},
        {"Border", Layers::Border, true}, // the rule's counterpart: this one bends the path
    };
    constexpr float kBarY = -1.0f;
    buildAim();
    for (const Obstacle& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on layer " + std::to_string(c.layer));
        hx::GameObject& o = bar(c.name, c.layer, kBarY);
        const Vec2 up{0, 1};

        press({0, 3});
        if (c.endsPath) {
            expectNear(DrawLine::waypoints[1], {0, kBarY}, "stopped at the bar");
            expectNear(DrawLine::waypoints[2], Vec2{0, kBarY} + up * 100, "mirrored straight on");
        } else {
            expectNear(DrawLine::waypoints[1], kOrigin + up * 10, "ten units long");
            expectNear(DrawLine::waypoints[2], kOrigin + up * 10, "no second run");
            expectRun(aim->pointers, kOrigin, up, 2 / 3.f, 15, "first run");
            EXPECT_NEAR(point(aim->pointers[14]).startPoint.y - kOrigin.y, 28 / 3.f, kEps);
            EXPECT_TRUE(shown(aim->pointers2).empty());
        }

        // A ball beyond the bar: 8.7 units away.
        hx::GameObject& b = fieldBall({0, 5.0f});
        moveTo({0.f, 3.5f});
        if (!c.endsPath) {
            expectNear(DrawLine::waypoints[1], {0, 4.7f}, "stopped at the ball beyond");
            expectRun(aim->pointers, kOrigin, up, 2 / 3.f, 14, "first run up to the ball");
        }
        release({0, 3.5f});
        engine.destroy(o);
        engine.destroy(b);
        frame();
    }
}

TEST_F(AimLineTest, NoDotsWhileTheFingerIsUp) {
    fieldBall({0, 0.2f});
    buildAim();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_FALSE(aim->draw);
    EXPECT_EQ(shownCount(), 0);

    // A move without a press (a hovering mouse) shows nothing either.
    moveTo({0, 3});
    EXPECT_EQ(shownCount(), 0);

    press({0, 3});
    EXPECT_TRUE(aim->draw);
    EXPECT_GE(shownCount(), 5);
    for (int i = 0; i < 10; ++i) frame(); // held: still drawn
    EXPECT_TRUE(aim->draw);
    EXPECT_EQ(shownCount(), 5);

    release({0, 3});
    EXPECT_FALSE(aim->draw);
    EXPECT_EQ(shownCount(), 0);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(shownCount(), 0);

    // Released even while controls are stopped: the dots go.
    press({-1.5f, -2});
    EXPECT_GT(shownCount(), 0);
    mainscript::StopControl = true;
    release({-1.5f, -2});
    EXPECT_EQ(shownCount(), 0);
}

TEST_F(AimLineTest, HoldingTheFingerStillKeepsTheDotsWhereTheyAre) {
    hx::GameObject& b = fieldBall({0, 0.2f});
    buildAim();
    press({0, 3});
    expectRun(aim->pointers, kOrigin, {0, 1}, 2 / 3.f, 6, "at the ball");
    EXPECT_FALSE(aim->startAnim);

    // The ball moves away but the finger stays: the path is found again, the dots are not laid again.
    b.setPosition({0, 2.2f, 0});
    frame();
    EXPECT_TRUE(aim->startAnim);
    expectNear(DrawLine::waypoints[1], {0, 1.9f}, "the path follows the field");
    EXPECT_EQ(int(shown(aim->pointers).size()), 5) << "only the crawl's hiding of the last dot";
    expectNear(point(aim->pointers[5]).startPoint, kOrigin + Vec2{0, 10 / 3.f}, "last dot unchanged");
    EXPECT_FALSE(aim->pointers[6]->activeSelf());

    // The finger moves: the dots follow the new path.
    moveTo({0, 3.5f});
    EXPECT_FALSE(aim->startAnim);
    expectRun(aim->pointers, kOrigin, {0, 1}, 2 / 3.f, 9, "after the move");
}

TEST_F(AimLineTest, StoppedControlsFreezeThePath) {
    fieldBall({0, 0.2f});
    buildAim();
    press({0, 3});
    const auto before = DrawLine::waypoints;
    mainscript::StopControl = true;
    moveTo({-1.5f, -2}); // would aim at the left wall
    expectNear(DrawLine::waypoints[1], before[1], "first stop kept");
    EXPECT_TRUE(shown(aim->pointers2).empty());
    EXPECT_TRUE(aim->draw);

    // The finger has not moved since, but the stopped frames did not count as seen: the dots follow.
    mainscript::StopControl = false;
    frame();
    EXPECT_FALSE(aim->startAnim);
    expectNear(DrawLine::waypoints[1], {-kWallFace, 0}, "bent at the wall once controls are back");
    expectRun(aim->pointers2, {-kWallFace, 0}, {0.6f, 0.8f}, 0.5f, 3, "second run");
}

TEST_F(AimLineTest, APathThatMeetsNothingKeepsItsLastStops) {
    hx::GameObject& b = fieldBall({0, 0.2f});
    buildAim();
    press({0, 3});
    expectNear(DrawLine::waypoints[1], {0, -0.1f}, "at the ball");
    // Nothing at all on the way: no ball, and no launcher ball for the path to start in.
    engine.destroy(b);
    catapult->getComponent<Grid>()->Busy(nullptr);
    engine.destroy(*launcherBall);
    frame();
    moveTo({0.1f, 3});
    expectNear(DrawLine::waypoints[1], {0, -0.1f}, "still the old stop");
    expectNear(DrawLine::waypoints[2], {0, -0.1f}, "still the old end");
    expectRun(aim->pointers, kOrigin, {0, 1}, 2 / 3.f, 6, "dots up to the old stop");
}

TEST_F(AimLineTest, TheDotsTakeTheColourOfTheLauncherBall) {
    fieldBall({0, 0.2f});
    buildAim();
    const auto expected = [](const hx::GameObject& b) {
        auto c = b.getComponent<hx::SpriteRenderer>()->sampleColor(0.6f, 0.6f);
        EXPECT_TRUE(c.has_value());
        hx::Color out = c.value_or(hx::Color::clear());
        out.a = 1;
        return out;
    };
    // A ball still fading in: its art is seen through, the dots are not.
    launcherBall->getComponent<hx::SpriteRenderer>()->color.a = 0.5f;
    press({0, 3});
    const hx::Color red = expected(*launcherBall);
    EXPECT_EQ(aim->col.a, 1);
    EXPECT_EQ(aim->col, red);
    EXPECT_GT(red.r, red.g + 0.2f) << "the red ball's art is red there";
    EXPECT_GT(red.r, red.b + 0.2f);
    for (auto* dot : shown(aim->pointers)) EXPECT_EQ(dot->getComponent<hx::SpriteRenderer>()->color, red);

    // A blue ball in the launcher: the next lay-out is blue.
    hx::GameObject& blue = launcherBallOf("ball_blue");
    catapult->getComponent<Grid>()->Busy(&blue);
    moveTo({0.1f, 3});
    const hx::Color blueColor = expected(blue);
    EXPECT_EQ(aim->col, blueColor);
    EXPECT_GT(blueColor.b, blueColor.r + 0.2f);
    for (auto* dot : shown(aim->pointers)) EXPECT_EQ(dot->getComponent<hx::SpriteRenderer>()->color, blueColor);

    // The launcher empties (the ball is on its way): the dots keep the last colour.
    catapult->getComponent<Grid>()->Busy(nullptr);
    moveTo({0.2f, 3});
    EXPECT_EQ(aim->col, blueColor);
}

TEST_F(AimLineTest, WithoutALauncherBallTheDotsAreClearUntilOneComes) {
    fieldBall({0, 0.2f});
    catapult->getComponent<Grid>()->Busy(nullptr);
    buildAim();
    press({0, 3});
    EXPECT_EQ(aim->col, hx::Color::clear());
    expectRun(aim->pointers, kOrigin, {0, 1}, 2 / 3.f, 6, "dots all the same");
    catapult->getComponent<Grid>()->Busy(launcherBall);
    moveTo({0.1f, 3});
    EXPECT_EQ(aim->col.a, 1);
    EXPECT_GT(aim->col.r, aim->col.b + 0.2f);
}

// The crawl of one dot, on its own: it starts at the path's origin the first time it is shown, slides
// towards its next point at 5 units a second and jumps back to its own place on arriving.
TEST_F(AimLineTest, ADotCrawlsToItsNextPointAndStartsOver) {
    constexpr float kDt = 1 / 16.f; // 0.3125 units a frame
    struct Crawl {
        const char* name;
        Vec2 origin, start, next;
        std::vector<Vec2> path; // positions after each frame
    };
    const Crawl cases[] = {
        {"up", {1, 1}, {1, 1}, {1, 2}, {{1, 1.3125f}, {1, 1.625f}, {1, 1.9375f}, {1, 1}, {1, 1.3125f}}},
        {"along (0.6, 0.8), first shown at the origin",
         {0, 0},
         {0.6f, 0.8f},
         {1.2f, 1.6f},
         {{0.1875f, 0.25f},
          {0.375f, 0.5f},
          {0.5625f, 0.75f},
          {0.75f, 1.0f},
          {0.9375f, 1.25f},
          {1.125f, 1.5f},
          {0.6f, 0.8f},
          {0.7875f, 1.05f}}},
    };
    for (const Crawl& c : cases) {
        SCOPED_TRACE(c.name);
        DrawLine::waypoints[0] = c.origin;
        hx::GameObject& dot = engine.create("dot");
        dot.setLocalPosition({c.start.x, c.start.y, 0});
        auto& p = dot.addComponent<LinePoint>();
        p.startPoint = c.start;
        p.nextPoint = c.next;
        for (std::size_t i = 0; i < c.path.size(); ++i) {
            frame(kDt);
            expectNear(dot.position().xy(), c.path[i],
                       "after frame " + std::to_string(i + 1) + " at " + at(dot.position().xy()));
            EXPECT_TRUE(dot.activeSelf());
        }
        engine.destroy(dot);
        frame(kDt);
    }
}

TEST_F(AimLineTest, ADotWithNowhereToGoHidesItself) {
    hx::GameObject& dot = engine.create("dot");
    auto& p = dot.addComponent<LinePoint>();
    p.startPoint = p.nextPoint = {2, 2};
    frame();
    EXPECT_FALSE(dot.activeSelf());
}

// Records the sprites a frame draws, by art name.
class RecordingBackend : public hx::RenderBackend {
public:
    struct Draw {
        std::string art;
        hx::SpriteDraw sprite;
    };
    std::vector<Draw> draws;

    int width() const override { return 540; }
    int height() const override { return 960; }
    hx::TextureId texture(std::string_view art, int, int) override {
        auto [it, added] = ids_.emplace(std::string(art), int(ids_.size()));
        (void)added;
        return it->second;
    }
    void beginFrame(hx::Color) override { draws.clear(); }
    void drawSprite(const hx::SpriteDraw& s) override {
        for (auto& [art, id] : ids_)
            if (id == s.texture) draws.push_back({art, s});
    }
    void drawRect(hx::Vec2f, hx::Vec2f, hx::Color) override {}
    void drawLine(const std::vector<hx::Vec2f>&, float, hx::Color) override {}
    void drawText(const hx::TextDraw&) override {}
    hx::Vec2f measureText(std::string_view, float, bool) override { return {}; }
    void endFrame() override {}
    bool savePng(const std::string&, std::string*) override { return false; }

private:
    std::map<std::string, int> ids_;
};

TEST_F(AimLineTest, TheDotsAreDrawnOverTheBallsInTheLauncherBallsColour) {
    fieldBall({0, 0.2f});
    buildAim();
    press({0, 3});
    frame(); // the crawl has started and the last dot is hidden
    RecordingBackend out;
    engine.system<hx::RenderSystem>().renderTo(out);

    std::vector<RecordingBackend::Draw> dots;
    int lastBall = -1, firstDot = -1;
    for (int i = 0; i < int(out.draws.size()); ++i) {
        const auto& d = out.draws[std::size_t(i)];
        if (d.art == "aim_red") { // the red launcher ball's shape
            dots.push_back(d);
            if (firstDot < 0) firstDot = i;
        } else if (d.art.rfind("ball_", 0) == 0) {
            lastBall = i;
        }
    }
    ASSERT_EQ(dots.size(), 5u);
    EXPECT_GT(firstDot, lastBall) << "dots drawn after every ball";
    const hx::Camera& cam = *hx::Camera::main();
    for (std::size_t i = 0; i < dots.size(); ++i) {
        EXPECT_EQ(dots[i].sprite.tint, aim->col);
        // Each dot is on the segment from the launcher to the ball, between its place and the next.
        const hx::Vec2 place = cam.screenToWorld({dots[i].sprite.center.x, dots[i].sprite.center.y}).xy();
        EXPECT_NEAR(place.x, 0, kEps);
        EXPECT_GE(place.y, kOrigin.y - kEps);
        EXPECT_LE(place.y, -0.1f + kEps);
    }
}

} // namespace
