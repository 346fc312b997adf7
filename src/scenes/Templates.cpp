// The templates every ball and cell of the level scene is copied from.
#include "scenes/Templates.h"

#include <cmath>
#include <string>
#include <string_view>

#include "balls/CharAnim.h"
#include "balls/ColorBallScript.h"
#include "balls/ball.h"
#include "balls/bonus.h"
#include "balls/bouncer.h"
#include "balls/butterfly.h"
#include "board/Bug.h"
#include "board/Grid.h"
#include "core/Layers.h"
#include "core/ObjectNames.h"
#include "core/Tags.h"
#include "platform/anim/Animation.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/TextMesh.h"
#include "platform/physics/CircleCollider2D.h"
#include "scenes/SceneKit.h"

using namespace hexpop::kit;
using hx::Vec2;

namespace hexpop {

namespace {

hx::GameObject& makeBall(hx::Engine& e, std::string name) {
    hx::GameObject& t = e.createTemplate(std::move(name));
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

// A flame of the fire ball: born hot and bright, cooling to a dark red as it rises and fades.
void flames(hx::ParticleSystem& p, hx::Color hot, hx::Color cool, float size, float rate) {
    p.sprite = "particle_flame";
    p.loop = true;
    p.burstCount = 4;
    p.rate = rate;
    p.duration = 1;
    p.lifetimeMin = 0.22f;
    p.lifetimeMax = 0.45f;
    p.direction = 90;
    p.spread = 70;
    p.speedMin = 0.6f;
    p.speedMax = 1.8f;
    p.spawnRadius = 0.2f;
    p.startSize = size;
    p.endSize = size * 0.25f;
    p.startColor = hot;
    p.endColor = cool;
    p.sortingLayer = Layers::FlyingDrawLayer;
}

// --- flying bonuses and butterflies ----------------------------------------------------------------

// Over the field, the walls and the spiders; under the pots and the interface.
constexpr int kFlyerOrder = 350;
constexpr float kWaiting = 10; // x of a flyer made but not yet started: out of sight

// One smooth swing of a looping clip: the property moves as a sine about `middle` by `amplitude`,
// once per period, starting `phase` of the way into its wave.
struct Swing {
    hx::AnimProperty property;
    float middle, amplitude, phase = 0;
};

hx::AnimationClip swingClip(std::string name, float period, std::initializer_list<Swing> swings) {
    constexpr int kSamples = 24; // keys per period: straight lines between them look like a curve
    constexpr float kTau = 6.2831853f;
    hx::AnimationClip clip;
    clip.name = std::move(name);
    clip.length = period;
    clip.loop = true;
    for (const Swing& s : swings) {
        hx::AnimationTrack track;
        track.property = s.property;
        for (int i = 0; i <= kSamples; ++i) {
            const float f = float(i) / kSamples;
            track.keys.emplace_back(f * period, s.middle + s.amplitude * std::sin(kTau * (f + s.phase)));
        }
        clip.tracks.push_back(std::move(track));
    }
    return clip;
}

// An animated piece: its clip, started by its CharAnim when it first runs.
void animate(hx::GameObject& o, hx::AnimationClip clip) {
    auto& a = o.addComponent<hx::Animation>();
    a.defaultClip = clip.name;
    a.addClip(std::move(clip));
    o.addComponent<CharAnim>();
}

// The flash where a shot took a bonus or a butterfly: a ring of sparkles that opens and fades.
hx::GameObject& takenFlashTemplate(hx::Engine& e) {
    if (hx::GameObject* made = e.templateByPath("Effects/BonusTaken")) return *made;
    hx::GameObject& t = e.createTemplate("BonusTaken");
    t.setLocalPosition({0, 0, -21});
    sprite(t, "bonus_pop", {1.2f, 1.2f}, kFlyerOrder + 10);
    hx::AnimationClip clip;
    clip.name = "pop";
    clip.length = 0.4f;
    clip.linear(hx::AnimProperty::ScaleX, {{0, 0.4f}, {0.4f, 1.5f}})
        .linear(hx::AnimProperty::ScaleY, {{0, 0.4f}, {0.4f, 1.5f}})
        .linear(hx::AnimProperty::Rotation, {{0, 0}, {0.4f, 40}})
        .linear(hx::AnimProperty::Alpha, {{0, 1}, {0.15f, 1}, {0.4f, 0}});
    animate(t, std::move(clip));
    e.registerTemplate("Effects/BonusTaken", t);
    return t;
}

// A bonus: the root flies (it carries the rule and the trigger circle, sized to the art's disc), its
// "Art" child swings, and a soft halo behind the art marks it as something to hit.
hx::GameObject& bonusTemplate(hx::Engine& e, std::string_view name, std::string art, hx::AnimationClip motion) {
    hx::GameObject& t = e.createTemplate(std::string(name));
    t.setLayer(bonus::kLayer);
    // Off screen until its start puts it on its side (a copy is drawn once before it starts).
    t.setLocalPosition({kWaiting, -0.5f, -10});
    auto& circle = t.addComponent<hx::CircleCollider2D>();
    circle.setRadius(0.4f);
    circle.setTrigger(true);
    t.addComponent<bonus>().takenEffect = takenFlashTemplate(e).ref();
    hx::GameObject& halo = e.create("Halo", &t);
    sprite(halo, "bonus_glow", {1.3f, 1.3f}, kFlyerOrder - 1);
    animate(halo, swingClip("glow", 0.9f, {{hx::AnimProperty::Alpha, 0.75f, 0.25f}}));
    hx::GameObject& look = e.create("Art", &t);
    sprite(look, std::move(art), {0.86f, 0.86f}, kFlyerOrder);
    animate(look, std::move(motion));
    return t;
}

} // namespace

hx::GameObject& bonusLianaTemplate(hx::Engine& e) {
    return bonusTemplate(
        e, ObjectNames::BonusLiana, "bonus_liana",
        swingClip("turn", 1.6f, {{hx::AnimProperty::Rotation, 0, 14}, {hx::AnimProperty::PositionY, 0, 0.09f, 0.25f}}));
}

hx::GameObject& bonusScoreTemplate(hx::Engine& e) {
    // A coin that shows its face, then turns once about its upright axis, while it bobs.
    auto spin = swingClip("spin", 1.6f, {{hx::AnimProperty::PositionY, 0, 0.08f}});
    hx::AnimationTrack turn;
    turn.property = hx::AnimProperty::ScaleX;
    constexpr float kRest = 1.1f, kTurn = 0.5f;
    turn.keys.emplace_back(0, 1);
    for (int i = 0; i <= 12; ++i)
        turn.keys.emplace_back(kRest + kTurn * float(i) / 12, std::cos(6.2831853f * float(i) / 12));
    spin.tracks.push_back(std::move(turn));
    return bonusTemplate(e, ObjectNames::BonusScore, "bonus_score", std::move(spin));
}

hx::GameObject& butterflyTemplate(hx::Engine& e) {
    hx::GameObject& t = e.createTemplate("butterFly");
    t.setLayer(bonus::kLayer);
    t.setLocalPosition({kWaiting, 0, -20});
    auto& circle = t.addComponent<hx::CircleCollider2D>();
    circle.setRadius(0.42f);
    circle.setTrigger(true);
    t.addComponent<butterfly>().takenEffect = takenFlashTemplate(e).ref();
    // The body bobs and leans as it flutters; the wings beat about the body's line.
    hx::GameObject& look = e.create("Art", &t);
    animate(look, swingClip("flutter", 0.5f,
                            {{hx::AnimProperty::PositionY, 0, 0.1f}, {hx::AnimProperty::Rotation, 1, 5, 0.25f}}));
    hx::GameObject& wings = e.create("Wings", &look);
    sprite(wings, "butterfly_wings", {1.2f, 1.02f}, kFlyerOrder + 2);
    hx::AnimationClip flap;
    flap.name = "flap";
    flap.length = 0.3f;
    flap.loop = true;
    // A quick beat down to a third and back, then the wings held open for a moment.
    flap.linear(hx::AnimProperty::ScaleX, {{0, 1}, {0.07f, 0.35f}, {0.16f, 1}, {0.3f, 1}});
    animate(wings, std::move(flap));
    sprite(e.create("Body", &look), "butterfly_body", {1.2f, 1.02f}, kFlyerOrder + 3);
    return t;
}

hx::GameObject& ballTemplate(hx::Engine& e) {
    return makeBall(e, "ball");
}

hx::GameObject& specialBallTemplate(hx::Engine& e, SpecialBall kind) {
    hx::GameObject& t = makeBall(e, std::string(SpecialBalls::templateName(kind)));
    t.setTag(std::string(SpecialBalls::tag(kind)));
    if (auto* art = t.getComponent<hx::SpriteRenderer>())
        art->sprite = {std::string(SpecialBalls::spriteName(kind)), {0.66f, 0.66f}};
    return t;
}

hx::GameObject& fireballEffectTemplate(hx::Engine& e) {
    hx::GameObject& t = e.createTemplate("Fireball");
    // The outer flames first, the white-hot core over them, and sparks that fly off.
    hx::GameObject& outer = e.create("Flames", &t);
    auto& big = outer.addComponent<hx::ParticleSystem>();
    flames(big, {1, 0.62f, 0.12f, 1}, {1, 0.22f, 0.02f, 0}, 0.8f, 90);
    big.sortingOrder = 40;
    hx::GameObject& core = e.create("Core", &t);
    auto& hot = core.addComponent<hx::ParticleSystem>();
    flames(hot, {1, 1, 0.8f, 1}, {1, 0.75f, 0.15f, 0}, 0.5f, 60);
    hot.lifetimeMax = 0.25f;
    hot.sortingOrder = 41;
    hx::GameObject& sparks = e.create("Sparks", &t);
    auto& sp = sparks.addComponent<hx::ParticleSystem>();
    sp.sprite = "particle_spark";
    sp.loop = true;
    sp.burstCount = 0;
    sp.rate = 14;
    sp.lifetimeMin = 0.3f;
    sp.lifetimeMax = 0.6f;
    sp.speedMin = 0.8f;
    sp.speedMax = 2.2f;
    sp.gravity = {0, -2};
    sp.startSize = 0.16f;
    sp.endSize = 0.04f;
    sp.startColor = {1, 0.9f, 0.4f, 1};
    sp.endColor = {1, 0.3f, 0.05f, 0};
    sp.sortingLayer = Layers::FlyingDrawLayer;
    sp.sortingOrder = 42;
    return t;
}

hx::GameObject& rainbowEffectTemplate(hx::Engine& e) {
    hx::GameObject& t = e.createTemplate("Rainbow");
    // One emitter per colour of the rainbow, each sending small sparkles off the ball's rim: together
    // they shimmer in every colour, and they follow the ball rather than trail behind it.
    const hx::Color colours[] = {{1, 0.25f, 0.25f, 1},   {1, 0.6f, 0.15f, 1}, {1, 0.92f, 0.2f, 1},
                                 {0.3f, 0.9f, 0.35f, 1}, {0.3f, 0.6f, 1, 1},  {0.75f, 0.4f, 1, 1}};
    int i = 0;
    for (const hx::Color& c : colours) {
        hx::GameObject& band = e.create("Band" + std::to_string(i), &t);
        auto& p = band.addComponent<hx::ParticleSystem>();
        p.sprite = "particle_spark";
        p.loop = true;
        p.burstCount = 2;
        p.rate = 9;
        p.lifetimeMin = 0.4f;
        p.lifetimeMax = 0.8f;
        p.speedMin = 0.2f;
        p.speedMax = 0.6f;
        p.spawnRadius = 0.4f;
        p.startSize = 0.3f;
        p.endSize = 0.02f;
        p.startColor = c;
        p.endColor = {c.r, c.g, c.b, 0};
        p.worldSpace = false;
        p.sortingLayer = Layers::FlyingDrawLayer;
        p.sortingOrder = 40 + i++;
    }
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
    circle.setRadius(0.4f);
    circle.setOffset({0, -0.06f}); // the body; the legs reach wider
    circle.setTrigger(true);
    circle.bounciness = 1;
    circle.friction = 0;
    t.addComponent<Bug>().textures = {{"spider_0", s}, {"spider_1", s}, {"spider_2", s}};
    // The spider's worth without its colour: "x2" or "x3" over its head, and on the one that drops a
    // ball, that ball hanging under it on its thread (Bug::ChangeColor shows them).
    hx::GameObject& mark = e.create(std::string(Bug::kMarkName), &t);
    mark.setLocalPosition({0, 0.47f, -0.1f});
    auto& words = mark.addComponent<hx::TextMesh>("", 0.3f, hx::Color{1, 1, 1, 1});
    words.outline = {0.12f, 0.04f, 0.2f, 1};
    words.outlineWidth = 0.05f;
    words.sortingOrder = 322;
    mark.setActive(false);
    hx::GameObject& drop = e.create(std::string(Bug::kDropName), &t);
    drop.setLocalPosition({0, -0.6f, -0.1f});
    sprite(drop, "spider_drop", {0.3f, 0.5f}, 319);
    drop.setActive(false);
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
