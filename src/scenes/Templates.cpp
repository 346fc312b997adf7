// The templates every ball and cell of the level scene is copied from.
#include "scenes/Templates.h"

#include "balls/ColorBallScript.h"
#include "balls/ball.h"
#include "balls/bouncer.h"
#include "board/Bug.h"
#include "board/Grid.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "platform/physics/CircleCollider2D.h"
#include "scenes/SceneKit.h"

using namespace hexpop::kit;
using hx::Vec2;

namespace hexpop {

hx::GameObject& ballTemplate(hx::Engine& e) {
    hx::GameObject& t = e.createTemplate("ball");
    t.setLayer(Layers::Ball);
    t.setLocalPosition({0, 0, -1});
    sprite(t, "ball_blue", {0.66f, 0.66f});
    box(t, {0.6f, 0.6f}, true);
    auto& circle = t.addComponent<hx::CircleCollider2D>();
    circle.setRadius(0.3f);
    circle.bounciness = 1;
    circle.friction = 0;
    auto& b = t.addComponent<ball>();
    b.boosts = {{"ball_colorbomb", {0.66f, 0.66f}}, {"ball_fire", {0.66f, 0.66f}}};
    t.addComponent<bouncer>();
    auto& color = t.addComponent<ColorBallScript>();
    const Vec2 s{0.66f, 0.66f};
    // Index = colour number; 7 is the big centre creature, 11 the placeholder's sleepy cat.
    color.sprites = {{"ball_rainbow", s}, {"ball_blue", s},      {"ball_green", s},   {"ball_red", s},
                     {"ball_violet", s},  {"ball_yellow", s},    {"ball_rainbow", s}, {"ball_centerball", {2.1f, 2.1f}},
                     {"ball_fire", s},    {"ball_colorbomb", s}, {"light", s},        {"empty", s}};
    return t;
}

hx::GameObject& bugTemplate(hx::Engine& e) {
    hx::GameObject& t = e.createTemplate("bug");
    t.setLayer(Layers::Spider);
    t.setLocalPosition({0, 0, -1});
    const Vec2 s{0.9f, 0.9f};
    // Over the field's balls and walls, under the pots and the interface.
    sprite(t, "spider_0", s, 320);
    auto& circle = t.addComponent<hx::CircleCollider2D>();
    circle.setRadius(0.36f);
    circle.setOffset({0, -0.06f}); // the body; the legs reach wider
    circle.setTrigger(true);
    circle.bounciness = 1;
    circle.friction = 0;
    t.addComponent<Bug>().textures = {{"spider_0", s}, {"spider_1", s}, {"spider_2", s}};
    return t;
}

hx::GameObject& cellTemplate(hx::Engine& e) {
    hx::GameObject& t = e.createTemplate("cell");
    t.setTag(std::string(Tags::Mesh));
    t.setLayer(Layers::Mesh);
    t.addComponent<Grid>();
    box(t, {1, 1}, true);
    return t;
}

} // namespace hexpop
