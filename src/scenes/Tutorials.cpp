// The help in the scene data: the pre-level panel with its three mode pictures, the thirteen help
// pages with their texts and pictures, the "?" button and the hint button. Reference pixels of a
// 540x960 portrait canvas.
#include "scenes/Tutorials.h"

#include <string>

#include "core/Gettext.h"
#include "core/ObjectNames.h"
#include "platform/Engine.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiText.h"
#include "scenes/SceneKit.h"
#include "ui/AnimationManager.h"
#include "ui/AutoDestroy.h"
#include "ui/Hint.h"
#include "ui/HudWorldAnchor.h"
#include "ui/PreTutorial.h"
#include "ui/PreviewBalls.h"
#include "ui/Tutorial.h"

using namespace hexpop::kit;
using hx::Color;
using hx::Vec2;

namespace hexpop {

namespace {

constexpr Color kBackdrop{0.03f, 0.02f, 0.12f, 0.62f};
constexpr Color kBrown{0.45f, 0.22f, 0.08f, 1};
constexpr Color kLightBrown{0.6f, 0.38f, 0.16f, 1};
constexpr Color kTitleOutline{0.45f, 0.06f, 0.12f, 1};
constexpr Color kGreenOutline{0.08f, 0.33f, 0.06f, 1};
constexpr Color kInk{0.16f, 0.07f, 0.36f, 1};
constexpr Color kRed{0.85f, 0.12f, 0.12f, 1};
// Where the hint button stands: left of the launcher, level with the boost buttons on its right.
constexpr Vec2 kHintPoint{-2.07f, -3.78f};

struct Page {
    const char* title;
    const char* picture;
    const char* text;
};

// Page i belongs to the level Tutorial::LevelOf(i): 1 to 8, then 11, 15, 17, 26 and 41.
constexpr Page kPages[Tutorial::kPages] = {
    {N_("Aim and shoot"), "tut_aim",
     N_("Touch and drag to aim, then let go to shoot. Three or more balls of one colour burst!")},
    {N_("Bounce off the walls"), "tut_bounce",
     N_("Aim at a side wall: the ball bounces off it and reaches balls you cannot hit straight.")},
    {N_("Falls and pots"), "tut_pots",
     N_("Balls left hanging fall into the pots below. Each pot pays its number: the middle most!")},
    {N_("Combos"), "tut_combo", N_("Burst balls shot after shot for a combo. From six in a row the pots pay double!")},
    {N_("Spiders"), "tut_spider",
     N_("Spiders wait by the walls. Bounce a ball off one for bonus points. Combos call more.")},
    {N_("The round field"), "tut_round",
     N_("Rescue the Big Cherry Monster! The round field turns when it is hit. Clear the balls round it.")},
    {N_("Free the animals"), "tut_animals",
     N_("Chicks are stuck in bubbles. Burst the balls around them or make them fall to free them.")},
    {N_("Boosts"), "tut_boosts",
     N_("Stuck? Tap a boost: five more moves, a colour bomb that bursts all round, a fire ball.")},
    {N_("Swap the ball"), "tut_swap",
     N_("Tap the next ball beside the launcher to swap it with the ball you are about to shoot.")},
    {N_("Light balls"), "tut_light",
     N_("Land your ball next to a light ball: it flashes and every ball in its row bursts!")},
    {N_("Cloud balls"), "tut_cloud",
     N_("A cloud ball changes colour when a ball bursts or lands next to it. Pick your moment!")},
    {N_("Rainbow balls"), "tut_rainbow",
     N_("A rainbow ball takes the colour of each ball you shoot, and bursts along with it.")},
    {N_("Black holes"), "tut_blackhole",
     N_("Keep clear of black holes! A ball that touches one is swallowed, and the move is lost.")},
};

hx::GameObject& button(hx::Engine& e, std::string name, hx::GameObject& parent, Vec2 offset, Vec2 size, std::string art,
                       std::string operation) {
    hx::GameObject& b = uiObject(e, std::move(name), parent, {0.5f, 0.5f}, offset, size);
    b.addComponent<hx::UiImage>(std::move(art));
    b.addComponent<hx::UiButton>(std::move(operation));
    return b;
}

void buttonLabel(hx::Engine& e, hx::GameObject& b, std::string value, Vec2 size, float fontSize = 38) {
    outlined(text(e, "Label", b, {0, 4}, size, fontSize, Color::white(), std::move(value)), kGreenOutline);
}

// The full-screen backdrop that dims what lies under a help page; hidden until opened.
hx::GameObject& backdrop(hx::Engine& e, hx::GameObject& canvas, std::string_view name) {
    hx::GameObject& d = e.create(std::string(name), &canvas);
    d.addComponent<hx::UiRect>().setStretch();
    d.addComponent<hx::UiPanel>("", kBackdrop);
    return d;
}

// The cream window with its ribbon; the title sits on the ribbon.
hx::GameObject& window(hx::Engine& e, hx::GameObject& d, std::string name, Vec2 size) {
    hx::GameObject& w = uiObject(e, std::move(name), d, {0.5f, 0.5f}, {0, 0}, size);
    w.addComponent<hx::UiPanel>("panel");
    image(e, "Ribbon", w, {0, size.y / 2 - 4}, {440, 121}, "panel_header").preserveAspect = false;
    outlined(text(e, "Title", w, {0, size.y / 2 - 4}, {340, 64}, 32, Color::white()), kTitleOutline);
    return w;
}

} // namespace

void buildPreTutorial(hx::Engine& e, hx::GameObject& canvas) {
    hx::GameObject& panel = backdrop(e, canvas, ObjectNames::PreTutorial);
    const Vec2 size{460, 620};
    hx::GameObject& w = window(e, panel, "Window", size);
    // The picture of the level's mode, laid out at its height; it takes the picture's own proportions.
    hx::GameObject& picture = image(e, "Picture", w, {0, 112}, {360, 270}, "tut_mode_vertical").gameObject();
    // The picture's balls drawn again over it in the level's own colours (PreTutorial places them); not
    // drawn until then.
    for (std::size_t i = 0; i < kMostPreviewBalls; ++i) {
        auto& ball = image(e, "Ball" + std::to_string(i), picture, {0, 0}, {34, 34}, "ball_red");
        ball.color.a = 0;
        ball.raycastTarget = false;
    }
    outlined(text(e, "Goal", w, {0, -58}, {420, 76}, 32, kBrown), Color{1, 0.95f, 0.8f, 1}, 2);
    // What the counter at the top counts, then the moves to do it in.
    text(e, "Counts", w, {0, -121}, {420, 32}, 25, kBrown).bold = false;
    text(e, "Moves", w, {0, -152}, {400, 32}, 25, kLightBrown);
    hx::GameObject& play = button(e, "PlayButton", w, {0, -size.y / 2 + 84}, {260, 90}, "button_green", "Stop");
    play.getComponent<hx::UiButton>()->back = true; // the panel's one way on
    buttonLabel(e, play, "Play", {230, 72}, 42);

    auto& pre = panel.addComponent<PreTutorial>();
    pre.pictures = {"tut_mode_vertical", "tut_mode_rounded", "tut_mode_animals"};
    panel.setActive(false);
}

void buildTutorial(hx::Engine& e, hx::GameObject& canvas, bool inLevel) {
    hx::GameObject& d = backdrop(e, canvas, "Tutorial");
    auto& manager = d.addComponent<AnimationManager>();
    (void)manager;
    const Vec2 size{500, 700};
    hx::GameObject& w = window(e, d, "Image", size);
    auto& picture = image(e, "Picture", w, {0, 112}, {380, 285}, kPages[0].picture);
    auto& label = text(e, "Text", w, {0, -94}, {424, 108}, 24, kBrown); // clear of the arrows
    auto& number = text(e, "PageNumber", w, {0, -184}, {160, 30}, 20, kLightBrown);
    // The pages are one book in a level and on the map: the arrows under the text turn them and the
    // cross closes it. In a level the page is read before the first shot, so closing starts play.
    const std::string close = inLevel ? "PlayTutorial" : "CloseMenu";
    hx::GameObject& play = button(e, "PlayButton", w, {0, -size.y / 2 + 80}, {260, 88}, "button_green", close);
    buttonLabel(e, play, inLevel ? N_("Play") : N_("Got it"), {230, 70});
    hx::GameObject* prev = &button(e, "Prev", w, {-150, -184}, {64, 64}, "button_round", "PrevPage");
    image(e, "Arrow", *prev, {0, 2}, {40, 40}, "tut_arrow_left");
    hx::GameObject* next = &button(e, "Next", w, {150, -184}, {64, 64}, "button_round", "NextPage");
    image(e, "Arrow", *next, {0, 2}, {40, 40}, "tut_arrow_right");
    hx::GameObject& x = uiObject(e, "Close", w, {0.5f, 0.5f}, {size.x / 2 - 22, size.y / 2 - 66}, {60, 60});
    x.addComponent<hx::UiImage>("icon_close").preserveAspect = true;
    x.addComponent<hx::UiButton>(close).back = true;

    auto& tutorial = d.addComponent<Tutorial>();
    for (const Page& p : kPages) {
        tutorial.titles.emplace_back(p.title);
        tutorial.pictures.emplace_back(p.picture);
        tutorial.labels.emplace_back(p.text);
    }
    tutorial.label = label.gameObject().ref();
    tutorial.picture = picture.gameObject().ref();
    tutorial.title = w.findChild("Title")->ref();
    tutorial.pageNumber = number.gameObject().ref();
    tutorial.previous = prev->ref();
    tutorial.next = next->ref();
    d.setActive(false);
}

void buildInfoButton(hx::Engine& e, hx::GameObject& canvas, float anchorX, float anchorY, float offsetX,
                     float offsetY) {
    hx::GameObject& b = uiObject(e, "InfoButton", canvas, {anchorX, anchorY}, {offsetX, offsetY}, {76, 76});
    b.addComponent<hx::UiImage>("button_round").preserveAspect = true;
    b.addComponent<hx::UiButton>("Info");
    image(e, "Icon", b, {0, 2}, {46, 46}, "icon_info");
}

void buildHintButton(hx::Engine& e, hx::GameObject& canvas) {
    hx::GameObject& b = uiObject(e, "HintButton", canvas, {0.5f, 0.5f}, {}, {56, 56});
    b.addComponent<HudWorldAnchor>().world = {kHintPoint.x, kHintPoint.y, 0};
    b.addComponent<hx::UiImage>("button_round").preserveAspect = true;
    b.addComponent<hx::UiButton>("ShowHint");
    image(e, "Icon", b, {0, 2}, {40, 40}, "icon_hint");
    // The price under the button: "Free" for the level's first hint, then one gem.
    hx::GameObject& free = uiObject(e, "Free", b, {0.5f, 0.5f}, {0, -32}, {70, 26});
    free.addComponent<hx::UiImage>("hud_pill").raycastTarget = false;
    auto& freeText = text(e, "Text", free, {0, 1}, {66, 24}, 18, Color::white(),
                          // TRANSLATORS: the hint's price when it costs nothing; at most 6 letters.
                          NC_("price", "Free"));
    freeText.context = "price"; // costs nothing, not "set free"
    freeText.outline = kInk;
    freeText.outlineWidth = 2;
    hx::GameObject& price = uiObject(e, "Price", b, {0.5f, 0.5f}, {0, -32}, {70, 26});
    price.addComponent<hx::UiImage>("hud_pill").raycastTarget = false;
    auto& one = text(e, "Text", price, {-10, 1}, {30, 24}, 18, Color::white(), std::to_string(Hint::kPrice));
    one.outline = kInk;
    one.outlineWidth = 2;
    image(e, "Gem", price, {14, 0}, {22, 22}, "icon_gem");
    price.setActive(false);
    auto& lack =
        outlined(text(e, "NotEnough", b, {40, 46}, {220, 30}, 22, kRed, N_("Not enough gems")), Color::white(), 2);
    lack.gameObject().addComponent<AutoDestroy>();
    lack.gameObject().setActive(false);

    // The ring on the landing cell, drawn over the field's balls.
    hx::GameObject& ring = object(e, "HintMarker", nullptr, {0, 0, -2});
    sprite(ring, "hint_ring", {0.78f, 0.78f}, 160);
    ring.setActive(false);

    auto& hint = b.addComponent<Hint>();
    hint.marker = ring.ref();
    hint.freeLabel = free.ref();
    hint.priceTag = price.ref();
    hint.notEnough = lack.gameObject().ref();
}

} // namespace hexpop
