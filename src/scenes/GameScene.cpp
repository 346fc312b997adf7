// The level scene "game": camera and controller, the field, the launcher, walls, pots, the interface
// and the templates every ball and cell is copied from.
#include "balls/ColorBallScript.h"
#include "balls/ball.h"
#include "balls/bouncer.h"
#include "board/Grid.h"
#include "board/creatorBall.h"
#include "core/Layers.h"
#include "core/ObjectNames.h"
#include "core/Tags.h"
#include "platform/anim/TextMesh.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "scenes/CameraFit.h"
#include "scenes/GameHud.h"
#include "scenes/PreLevelPanel.h"
#include "scenes/SceneKit.h"
#include "scenes/Templates.h"
#include "scenes/Scenes.h"
#include "platform/view/Camera.h"

using namespace hexpop::kit;
using hx::Vec2;
using hx::Vec3;

namespace hexpop {

namespace {

// Where things stand, in world units (the play area spans x -4..4 and y -6..6 and more above and
// below on taller windows).
constexpr Vec3 kCreatorPos{-3.52f, 5.0f, 0};
constexpr float kTopBorderY = 5.45f;
constexpr float kWallX = 4.0f;
constexpr Vec3 kCatapultPos{0, -4.85f, -1};
constexpr Vec3 kSecondPos{-1.25f, -5.25f, -1};
constexpr Vec3 kFirstPos{-1.95f, -5.45f, -1};
constexpr float kPotsY = -6.35f;
constexpr int kBorderLayer = 8;
constexpr int kBottomLayer = 14;

void setCollisionMatrix() {
    // Falling balls drop through the field, the launcher and each other, and land in the pots.
    for (int other : {Layers::Ball, Layers::Mesh, Layers::Falling, Layers::Launcher})
        hx::Physics2D::setLayerCollision(Layers::Falling, other, false);
    hx::Physics2D::setLayerCollision(Layers::Mesh, Layers::Mesh, false);
    hx::Physics2D::setLayerCollision(Layers::Mesh, Layers::Ball, false);
}

hx::GameObject& targetStarTemplate(hx::Engine& e) {
    hx::GameObject& t = e.createTemplate("TargetStar");
    t.setLocalPosition({0, 0, -2});
    sprite(t, "target_star", {0.5f, 0.5f}, 200, 1);
    return t;
}

void buildField(hx::Engine& e, hx::GameObject& camera) {
    sprite(object(e, "Background", nullptr, {0, 0, 10}), "background_game", {9.2f, 16.4f}, -1000, -1);

    hx::GameObject& meshes = object(e, std::string(ObjectNames::Meshes));
    object(e, std::string(ObjectNames::Balls), &meshes);
    hx::GameObject& creator = object(e, std::string(ObjectNames::Creator), &meshes, kCreatorPos);

    hx::GameObject& top = object(e, std::string(ObjectNames::TopBorder), &meshes, {0, kTopBorderY, 0});
    sprite(top, "top_border", {8.4f, 0.42f}, 300);
    box(top, {8.4f, 0.3f}, true);

    for (float side : {-1.f, 1.f}) {
        hx::GameObject& wall = object(e, std::string(ObjectNames::Border), nullptr, {side * (kWallX + 0.15f), 0, 0});
        wall.setLayer(kBorderLayer);
        sprite(wall, "wall", {0.42f, 16.4f}, 300).flipX = side > 0;
        auto& w = box(wall, {0.3f, 30});
        w.bounciness = 1;
        w.friction = 0;
    }
    hx::GameObject& over = object(e, std::string(ObjectNames::GameOverBorder), nullptr, {0, -3.3f, 0});
    over.setLayer(kBottomLayer);
    sprite(over, "game_over_line", {7.8f, 0.12f}, 5);
    box(over, {7.8f, 0.1f}, true);
    object(e, "BottomBorder", nullptr, {0, -8.5f, 0}).setLayer(kBottomLayer);

    hx::GameObject& spiders = object(e, std::string(ObjectNames::Spiders));
    const Vec2 places[] = {{-3.3f, 1.6f}, {3.3f, 1.6f}, {-3.3f, 0.2f}, {3.3f, 0.2f}, {-3.3f, -1.2f}, {3.3f, -1.2f}};
    for (int i = 0; i < 6; ++i) object(e, "Place" + std::to_string(i), &spiders, places[i]);

    // The launcher: the ball to shoot and the next two.
    sprite(object(e, "Launcher", nullptr, {0, kCatapultPos.y - 0.32f, 0}), "launcher", {1.3f, 0.6f}, 2);
    auto slot = [&](std::string_view name, Vec3 pos) -> hx::GameObject& {
        hx::GameObject& s = object(e, std::string(name), nullptr, pos);
        s.addComponent<Grid>();
        return s;
    };
    hx::GameObject& catapult = slot(ObjectNames::BoxCatapult, kCatapultPos);
    hx::GameObject& second = slot(ObjectNames::BoxSecond, kSecondPos);
    slot(ObjectNames::BoxFirst, kFirstPos);
    catapult.getComponent<Grid>()->boxSecond = second.ref();

    // The pots along the bottom; the shade "Black" dims them until a vertical level is won.
    hx::GameObject& pots = object(e, std::string(ObjectNames::CanvasPots), nullptr, {0, kPotsY, 0});
    const int points[] = {10, 50, 100, 50, 10};
    for (int i = 0; i < 5; ++i) {
        hx::GameObject& pot = object(e, "Pot" + std::to_string(i), &pots, {-3.0f + 1.5f * float(i), 0, 0});
        sprite(pot, "pot", {1.2f, 0.96f}, 400);
        box(pot, {1.0f, 0.3f}).setOffset({0, 0.25f});
        auto& label = object(e, "Label", &pot, {0, -0.08f, -1}).addComponent<hx::TextMesh>();
        label.text = std::to_string(points[i]);
        label.size = 0.3f;
        label.sortingOrder = 401;
        label.outline = {0.35f, 0.15f, 0.05f, 1};
        label.outlineWidth = 0.03f;
    }
    auto& shade = sprite(object(e, std::string(ObjectNames::Black), &pots, {0, -0.1f, -2}), "panel", {8, 1.2f}, 402);
    shade.color = {0, 0, 0.05f, 0.25f};

    auto& music = object(e, std::string(ObjectNames::Music)).addComponent<hx::AudioSource>();
    music.clip = "music_game";
    music.loop = true;
    music.playOnAwake = true;

    (void)camera;
    hx::GameObject& ballT = ballTemplate(e);
    hx::GameObject& cellT = cellTemplate(e);
    e.registerTemplate("Prefabs/TargetStar", targetStarTemplate(e));
    auto& builder = creator.addComponent<creatorBall>();
    builder.ball_hd = builder.ball_ld = ballT.ref();
    builder.thePrefab = cellT.ref();
}

void buildInterface(hx::Engine& e) {
    hx::GameObject& canvas = object(e, std::string(ObjectNames::Canvas));
    canvas.addComponent<hx::Canvas>().sortingOrder = 10;
    for (auto name : {ObjectNames::LevelCleared, ObjectNames::MenuComplete, ObjectNames::OutOfMoves,
                      ObjectNames::MenuPreGameOver, ObjectNames::MenuGameOver, ObjectNames::MenuPlay,
                      ObjectNames::LiveShop, ObjectNames::BoostShop})
        object(e, std::string(name), &canvas).setActive(false); // their contents come with the dialogs
    buildPreLevelPanel(e, canvas);
    buildLevelErrorPanel(e, canvas);
    buildGameHud(e, canvas);

    hx::GameObject& score = object(e, std::string(ObjectNames::CanvasScore));
    score.addComponent<hx::Canvas>().sortingOrder = 5;
}

} // namespace

void buildGameScene(hx::Engine& e) {
    setCollisionMatrix();
    hx::GameObject& camera = object(e, "Main Camera", nullptr, {0, 0, -10});
    camera.setTag("MainCamera");
    camera.addComponent<hx::Camera>().background = {0.13f, 0.2f, 0.36f, 1};
    camera.addComponent<CameraFit>();
    camera.addComponent<GamePlay>();
    camera.addComponent<mainscript>();
    buildField(e, camera);
    buildInterface(e);
}

} // namespace hexpop
