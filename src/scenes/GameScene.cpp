// The level scene "game": camera and controller, the field, the launcher, walls, pots, the interface
// and the templates every ball and cell is copied from.
#include "balls/ColorBallScript.h"
#include "balls/Pot.h"
#include "balls/ball.h"
#include "balls/bonus.h"
#include "balls/bouncer.h"
#include "balls/creatorButterFly.h"
#include "board/Grid.h"
#include "board/RemainLine.h"
#include "board/SmoothMove.h"
#include "board/creatorBall.h"
#include "core/FieldPlaces.h"
#include "core/Gettext.h"
#include "core/GoalFlight.h"
#include "core/Layers.h"
#include "core/ObjectNames.h"
#include "core/SoundBase.h"
#include "core/Tags.h"
#include "platform/anim/LineRenderer.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/TextMesh.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/view/Camera.h"
#include "play/GamePlay.h"
#include "play/ScorePopup.h"
#include "play/mainscript.h"
#include "scenes/AimLineScene.h"
#include "scenes/CameraFit.h"
#include "scenes/Dialogs.h"
#include "scenes/GameHud.h"
#include "scenes/LevelErrorPanel.h"
#include "scenes/ParticleEffects.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/Templates.h"
#include "scenes/Tutorials.h"
#include "ui/ParticleSorting.h"
#include "ui/Perfect.h"

using namespace hexpop::kit;
using hx::Vec2;
using hx::Vec3;

namespace hexpop {

namespace {

// Where things stand, in world units (the shared places in FieldPlaces).
// Row 8, column 5 of the grid (the centre ball of a round level) falls on the origin of "-Meshes".
constexpr Vec3 kCreatorPos{-3.52f, 5.0f, 0};
constexpr float kTopBorderY = FieldPlaces::TopBorderY;
constexpr float kWallX = FieldPlaces::WallX;
constexpr Vec3 kCatapultPos = FieldPlaces::Launcher;
constexpr Vec3 kSecondPos{-1.25f, -5.25f, -1};
constexpr Vec3 kFirstPos{-1.95f, -5.45f, -1};
constexpr float kPotsY = -6.35f;
constexpr float kBallRadius = 0.3f;
constexpr float kGameOverY = -3.3f;

void setCollisionMatrix() {
    // Falling balls drop through the field, the launcher and each other, and land in the pots.
    for (int other : {Layers::Ball, Layers::Mesh, Layers::Falling, Layers::Launcher})
        hx::Physics2D::setLayerCollision(Layers::Falling, other, false);
    hx::Physics2D::setLayerCollision(Layers::Mesh, Layers::Mesh, false);
    hx::Physics2D::setLayerCollision(Layers::Mesh, Layers::Ball, false);
    // A sitting spider meets only the flying shot (which stays on the launcher layer until it is
    // placed): falling balls, the field, the cells and other spiders pass it by.
    for (int layer = 0; layer < 32; ++layer)
        hx::Physics2D::setLayerCollision(Layers::Spider, layer, layer == Layers::Launcher);
    // Flying bonuses and butterflies meet the flying shot (and falling balls, which pass through).
    for (int layer = 0; layer < 32; ++layer)
        hx::Physics2D::setLayerCollision(bonus::kLayer, layer, layer == Layers::Launcher || layer == Layers::Falling);
}

// A score popup: the points in large outlined digits that rise and fade.
hx::GameObject& popupScoreTemplate(hx::Engine& e) {
    hx::GameObject& t = e.createTemplate("PopupScore");
    t.addComponent<ScorePopup>();
    hx::GameObject& label = e.create("Text", &t);
    label.setLocalPosition({0, 0, -3});
    auto& text = label.addComponent<hx::TextMesh>("0", 0.5f, hx::Color{1, 0.93f, 0.35f, 1});
    text.outline = {0.45f, 0.15f, 0.05f, 1};
    text.outlineWidth = 0.05f;
    text.sortingLayer = Layers::FlyingDrawLayer;
    text.sortingOrder = 500;
    return t;
}

hx::GameObject& targetStarTemplate(hx::Engine& e) {
    hx::GameObject& t = e.createTemplate("TargetStar");
    t.setLocalPosition({0, 0, -2});
    sprite(t, "target_star", {0.5f, 0.5f}, 200, 1);
    // Rides with the field; during play it flies to the goal display and counts one target.
    t.addComponent<SmoothMove>().targetPos = {GoalFlight::GoalDisplay.x, GoalFlight::GoalDisplay.y, -2};
    return t;
}

void buildField(hx::Engine& e) {
    sprite(object(e, "Background", nullptr, {0, 0, 10}), "background_game", {9.2f, 16.4f}, -1000, -1);

    hx::GameObject& meshes = object(e, std::string(ObjectNames::Meshes));
    object(e, std::string(ObjectNames::Balls), &meshes);
    hx::GameObject& creator = object(e, std::string(ObjectNames::Creator), &meshes, kCreatorPos);

    hx::GameObject& top = object(e, std::string(ObjectNames::TopBorder), &meshes, {0, kTopBorderY, 0});
    hx::GameObject& remain = object(e, "RemainLine", nullptr, {0, 6.05f, -3}); // the top of the play area
    auto& line = remain.addComponent<hx::LineRenderer>();
    line.width = 0.05f;
    line.startColor = line.endColor = {1, 1, 1, 0.35f};
    line.sortingOrder = 310;
    remain.addComponent<RemainLine>();
    sprite(top, "top_border", {8.4f, 0.42f}, 300);
    box(top, {8.4f, 0.3f}, true);

    for (float side : {-1.f, 1.f}) {
        hx::GameObject& wall = object(e, std::string(ObjectNames::Border), nullptr, {side * (kWallX + 0.15f), 0, 0});
        wall.setLayer(Layers::Border);
        sprite(wall, "wall", {0.42f, 16.4f}, 300).flipX = side > 0;
        auto& w = box(wall, {0.3f, 30});
        w.bounciness = 1;
        w.friction = 0;
    }
    hx::GameObject& over = object(e, std::string(ObjectNames::GameOverBorder), nullptr, {0, kGameOverY, 0});
    over.setLayer(Layers::Bottom);
    sprite(over, "game_over_line", {7.8f, 0.12f}, 5);
    box(over, {7.8f, 0.1f}, true);
    object(e, "BottomBorder", nullptr, {0, -8.5f, 0}).setLayer(Layers::Bottom);

    hx::GameObject& spiders = object(e, std::string(ObjectNames::Spiders));
    // The spiders' places: along the side walls between the lowest balls (kept above y = -0.3 in
    // play) and the game-over line, where they never cover the field and a bank shot can meet them.
    const Vec2 places[] = {{-3.3f, -0.7f}, {3.3f, -0.7f}, {-3.3f, -1.7f}, {3.3f, -1.7f}, {-3.3f, -2.7f}, {3.3f, -2.7f}};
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
    hx::GameObject& splash = potSplashTemplate(e);
    for (int i = 0; i < 5; ++i) {
        hx::GameObject& pot = object(e, "Pot" + std::to_string(i), &pots, {-3.0f + 1.5f * float(i), 0, 0});
        sprite(pot, "pot", {1.2f, 0.96f}, 400);
        box(pot, {1.0f, 0.3f}).setOffset({0, 0.25f});
        hx::GameObject& labelObject = object(e, "Label", &pot, {0, -0.08f, -1});
        auto& label = labelObject.addComponent<hx::TextMesh>();
        label.text = std::to_string(points[i]);
        label.size = 0.3f;
        label.sortingOrder = 401;
        label.outline = {0.35f, 0.15f, 0.05f, 1};
        label.outlineWidth = 0.03f;
        auto& catcher = pot.addComponent<Pot>();
        catcher.score = points[i];
        catcher.label = labelObject.ref();
        catcher.splashPrefab = splash.ref();
    }
    auto& shade = sprite(object(e, std::string(ObjectNames::Black), &pots, {0, -0.1f, -2}), "panel", {8, 1.2f}, 402);
    shade.color = {0, 0, 0.05f, 0.25f};

    sceneMusic(e, "music_game");

    hx::GameObject& ballT = ballTemplate(e);
    hx::GameObject& cellT = cellTemplate(e);
    e.registerTemplate(GoalFlight::TargetStarTemplate, targetStarTemplate(e));
    auto& builder = creator.addComponent<creatorBall>();
    builder.ball_hd = builder.ball_ld = ballT.ref();
    builder.thePrefab = cellT.ref();
    builder.bug_hd = builder.bug_ld = bugTemplate(e).ref();
    for (int v = SpecialBalls::lowestValue; v <= SpecialBalls::highestValue; ++v)
        builder.specials[std::size_t(v - SpecialBalls::lowestValue)] =
            specialBallTemplate(e, static_cast<SpecialBall>(v)).ref();
    creator.addComponent<creatorButterFly>().butterFly_hd = butterflyTemplate(e).ref();
    if (!e.templateByPath("Particles/Fireball")) e.registerTemplate("Particles/Fireball", fireballEffectTemplate(e));
    if (!e.templateByPath("Particles/Rainbow")) e.registerTemplate("Particles/Rainbow", rainbowEffectTemplate(e));
    if (!e.templateByPath("Particles/BubbleExplosion"))
        e.registerTemplate("Particles/BubbleExplosion", bubbleExplosionTemplate(e));
}

// The praise after a big burst: one of three pictures with its spoken word, a burst of sparks.
void buildPraise(hx::Engine& e, hx::GameObject& canvas, mainscript& controller) {
    hx::GameObject& sparks = praiseSparksEffect(e, {0, 1.8f, -3});

    hx::GameObject& popup = uiObject(e, "Perfect", canvas, {0.5f, 0.5f}, {0, 140}, {350, 125});
    popup.addComponent<hx::UiImage>("praise_great").preserveAspect = true;
    popup.getComponent<hx::UiImage>()->raycastTarget = false;
    popup.addComponent<hx::AudioSource>().clip = "perfect";
    auto& praise = popup.addComponent<Perfect>();
    praise.images = {"praise_great", "praise_amazing", "praise_perfect"};
    praise.textsound = {"praise_great", "praise_amazing", "praise_perfect"};
    // The word is written over the starburst, so it reads in the player's language.
    // TRANSLATORS: shouted over a starburst after a big burst; short, capitals.
    praise.words = {N_("GREAT!"), N_("AMAZING!"), N_("PERFECT!")};
    hx::UiText& word = text(e, "Word", popup, {0, 4}, {290, 82}, 58, hx::Color{1, 0.86f, 0.16f, 1});
    word.outline = {0.12f, 0.35f, 0.04f, 1};
    word.outlineWidth = 4;
    word.minScale = 0.45f;
    praise.word = word.gameObject().ref();
    praise.parti = sparks.ref();
    // Over the display, under the pre-level panel and the dialogs.
    if (auto* panel = canvas.findChild(ObjectNames::PreTutorial)) popup.setSiblingIndex(panel->siblingIndex());
    popup.setActive(false);
    controller.perfect = popup.ref();
}

// Effects the controller shows: the combo fire, the aiming hint and the praise after a big burst.
void buildEffects(hx::Engine& e, hx::GameObject& canvas, mainscript& controller) {
    hx::GameObject& fire = comboFireEffect(e, {kCatapultPos.x, kCatapultPos.y, -2});
    controller.FireEffect = fire.ref();

    // The bonus liana: a glowing vine across the field above the game-over line, crackling with
    // sparks, shown while it is switched on.
    hx::GameObject& liana = lianaEffect(e, {0, kGameOverY + 0.55f, -2});
    controller.ElectricLiana = liana.ref();

    hx::GameObject& arrows = object(e, "arrows", nullptr, {0.5f, kCatapultPos.y + 1.5f, -2});
    sprite(arrows, "hand", {0.9f, 0.9f}, 450);
    arrows.setActive(false);
    controller.arrows = arrows.ref();

    buildPraise(e, canvas, controller);

    controller.popupScore = popupScoreTemplate(e).ref();
    controller.BonusLiana = bonusLianaTemplate(e).ref();
    controller.BonusScore = bonusScoreTemplate(e).ref();
    // The gold star inside each marker of the score bar, shown as the score passes its threshold.
    for (int i = 1; i <= 3; ++i)
        if (auto* star = canvas.findChild("Hud/ProgressBar/Star" + std::to_string(i) + "/Reached"))
            controller.starsObject.push_back(star->ref());
}

// The controller's scene references.
void wireController(hx::Engine& e, mainscript& c) {
    auto ref = [&](std::string_view name) {
        hx::GameObject* o = e.find(name);
        return o ? o->ref() : hx::ObjectRef{};
    };
    c.boxCatapult = ref(ObjectNames::BoxCatapult);
    c.boxSecond = ref(ObjectNames::BoxSecond);
    c.boxFirst = ref(ObjectNames::BoxFirst);
    c.Balls = ref(ObjectNames::Balls);
    c.TopBorder = ref(ObjectNames::TopBorder);
    // The borders balls copy: a ball's centre at the inner face of a side wall, under the top wall,
    // above the pots; the line the field must not cross.
    c.leftBorder = -(kWallX - kBallRadius);
    c.rightBorder = kWallX - kBallRadius;
    c.topBorder = kTopBorderY - 0.25f;
    c.bottomBorder = -6.5f;
    c.gameOverBorder = kGameOverY;
}

void buildInterface(hx::Engine& e) {
    hx::GameObject& canvas = object(e, std::string(ObjectNames::Canvas));
    canvas.addComponent<hx::Canvas>().sortingOrder = 10;
    // Later children draw on top: the display, then the pre-level panel and the dialogs over it.
    buildGameHud(e, canvas);
    buildInfoButton(e, canvas, 1, 0, -130, 160); // beside the settings, below the boosts
    buildPreTutorial(e, canvas);
    buildTutorial(e, canvas, true);
    buildLevelDialogs(e, canvas);
    buildLevelErrorPanel(e, canvas);

    // Score popups are world text: "CanvasScore" is a plain holder in the world, not a screen canvas.
    object(e, std::string(ObjectNames::CanvasScore));
}

} // namespace

void buildGameScene(hx::Engine& e) {
    // First, so that the holder is awake before the controller applies the stored volumes to it.
    SoundBase::ensure(e);
    setCollisionMatrix();
    hx::GameObject& camera = object(e, "Main Camera", nullptr, {0, 0, -10});
    camera.setTag("MainCamera");
    camera.addComponent<hx::Camera>().background = {0.13f, 0.2f, 0.36f, 1};
    camera.addComponent<CameraFit>();
    camera.addComponent<GamePlay>();
    auto& controller = camera.addComponent<mainscript>();
    buildField(e);
    buildAimLine(e);
    buildInterface(e);
    wireController(e, controller);
    if (auto* canvas = e.find(ObjectNames::Canvas)) buildEffects(e, *canvas, controller);
}

} // namespace hexpop
