#include "scenes/GameHud.h"

#include <string>

#include <nlohmann/json.hpp>

#include "core/Gettext.h"
#include "core/ObjectNames.h"
#include "platform/Engine.h"
#include "platform/anim/Animation.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/Tutorials.h"
#include "ui/BoostBallLabel.h"
#include "ui/Button.h"
#include "ui/Counter.h"
#include "ui/HudWorldAnchor.h"
#include "ui/ProgressBarScript.h"
#include "ui/SwapHint.h"
#include "ui/TargetIcon.h"

using namespace hexpop::kit;
using hx::Color;
using hx::Vec2;

namespace hexpop {

namespace {

constexpr Color kInk{0.16f, 0.07f, 0.36f, 1}; // the dark violet outline of every HUD text
constexpr Color kCaption{1, 0.86f, 0.45f, 1}; // small gold captions
constexpr Color kBrown{0.5f, 0.27f, 0.05f, 1};
constexpr Color kMovesInk{0.2f, 0.12f, 0.5f, 1};
// World points around the launcher, below the game-over line: the boost buttons in a row up to its
// right (the five-moves boost nearest), the lives and gems in the corner by the left wall.
constexpr Vec2 kBoostRow{2.07f, -3.78f};
constexpr Vec2 kWalletPoint{-3.2f, -4.72f};
constexpr float kBoostButton = 52; // reference pixels: above a fingertip's 44 at 540 wide
constexpr float kBoostPitch = 60;
constexpr float kBoardWidth = 540; // the top board as laid out; it stretches over the screen's width
constexpr float kBoardHeight = 112;

hx::UiText& text(hx::Engine& e, std::string name, hx::GameObject& parent, Vec2 offset, Vec2 size, float fontSize,
                 Color color = Color::white(), hx::TextAlign align = hx::TextAlign::Center) {
    auto& t = uiObject(e, std::move(name), parent, {0.5f, 0.5f}, offset, size).addComponent<hx::UiText>();
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = align;
    t.outline = kInk;
    t.outlineWidth = fontSize >= 30 ? 3 : 2;
    return t;
}

hx::UiImage& image(hx::Engine& e, std::string name, hx::GameObject& parent, Vec2 offset, Vec2 size, std::string art) {
    auto& i =
        uiObject(e, std::move(name), parent, {0.5f, 0.5f}, offset, size).addComponent<hx::UiImage>(std::move(art));
    i.preserveAspect = true;
    return i;
}

// A label that shows one of the player's numbers, by its name.
hx::UiText& counter(hx::Engine& e, std::string name, hx::GameObject& parent, Vec2 offset, Vec2 size, float fontSize,
                    hx::TextAlign align = hx::TextAlign::Center) {
    hx::UiText& t = text(e, std::move(name), parent, offset, size, fontSize, Color::white(), align);
    t.gameObject().addComponent<Counter>();
    return t;
}

// The score bar: a slider that is full at the third threshold, with a star marker at each threshold.
// The markers of the first two are placed along the bar when the level starts; each marker holds the
// gold star that the controller shows once the score passes its threshold.
hx::GameObject& scoreBar(hx::Engine& e, hx::GameObject& board) {
    constexpr Vec2 barSize{160, 24};
    hx::GameObject& bar = uiObject(e, "ProgressBar", board, {0.5f, 0.5f}, {-169, -25}, barSize);
    bar.addComponent<hx::UiImage>("bar_back");
    hx::GameObject& fill = uiObject(e, "Fill", bar, {0.5f, 0.5f}, {0, 0}, barSize);
    fill.addComponent<hx::UiImage>("bar_fill").raycastTarget = false;
    auto& slider = bar.addComponent<hx::UiSlider>();
    slider.interactable = false;
    slider.fill = fill.ref();
    slider.fillMode = hx::UiSlider::FillMode::ImageFill;
    slider.setValueWithoutNotify(1); // as laid out: full; the bar takes this as its full value
    for (int i = 1; i <= 3; ++i) {
        // The third marker stands at the bar's end; the first two are moved to their thresholds. Each
        // marker's star ("Mark", and the gold "Reached" over it) is drawn inside the bar and apart from
        // its neighbours (ProgressBarScript::SpreadMarks), however close the thresholds lie.
        const float x = i == 3 ? barSize.x / 2 : 0;
        constexpr Vec2 markSize{ProgressBarScript::kMarkSize, ProgressBarScript::kMarkSize};
        hx::GameObject& marker = uiObject(e, "Star" + std::to_string(i), bar, {0.5f, 0.5f}, {x, 1}, markSize);
        image(e, "Mark", marker, {0, 0}, markSize, "star_empty").raycastTarget = false;
        image(e, "Reached", marker, {0, 0}, markSize, "star_full").gameObject().setActive(false);
    }
    bar.addComponent<ProgressBarScript>();
    return bar;
}

// The low-moves pulse: the number swells twice and rests, so the alert that starts with each pulse
// sounds every two seconds rather than without a pause.
hx::AnimationClip movesPulse() {
    hx::AnimationClip clip;
    clip.name = "MovesAlert";
    clip.length = 2.0f;
    for (auto p : {hx::AnimProperty::ScaleX, hx::AnimProperty::ScaleY})
        clip.linear(p, {{0, 1}, {0.14f, 1.35f}, {0.3f, 1}, {0.44f, 1.22f}, {0.6f, 1}, {2.0f, 1}});
    return clip;
}

// Moves an element of the top board from its place on a 540-wide board to the same distance from
// the board's left (side 0) or right (side 1) end, so a narrower screen keeps both ends in view.
hx::GameObject& pin(hx::GameObject& o, float side) {
    auto* r = o.getComponent<hx::UiRect>();
    const Vec2 at = r->anchoredPosition();
    r->setAnchor({side, 0.5f});
    r->setAnchoredPosition({at.x + (0.5f - side) * kBoardWidth, at.y});
    return o;
}

void topBoard(hx::Engine& e, hx::GameObject& canvas) {
    // Along the top edge, as wide as the screen.
    hx::GameObject& board = e.create("Hud", &canvas);
    board.addComponent<hx::UiRect>(Vec2{0, 1}, Vec2{1, 1}, Vec2{0, kBoardHeight})
        .setAnchoredPosition({0, -kBoardHeight / 2});
    board.addComponent<hx::UiImage>("hud_top");

    // Score, left, in its well.
    pin(image(e, "ScoreWell", board, {-169, 4}, {170, 84}, "hud_well").gameObject(), 0);
    pin(text(e, "ScoreCaption", board, {-207, 32}, {76, 22}, 18, kCaption, hx::TextAlign::Left).gameObject(), 0);
    hx::UiText& score = *board.findChild("ScoreCaption")->getComponent<hx::UiText>();
    score.text = N_("Score");
    score.translate = true;
    pin(counter(e, "Score", board, {-169, 8}, {150, 36}, 32, hx::TextAlign::Right).gameObject(), 0);
    pin(scoreBar(e, board), 0);

    // Moves, in the badge that hangs from the middle of the board.
    hx::GameObject& badge = image(e, "MovesBadge", board, {0, -8}, {116, 116}, "hud_moves").gameObject();
    // Dark on the cream face, so the warning's red stands out as well.
    hx::UiText& caption = text(e, "MovesCaption", badge, {0, 30}, {100, 24}, 17, kBrown);
    caption.outlineWidth = 0;
    caption.text = N_("Moves");
    caption.translate = true;
    hx::UiText& moves = counter(e, "Moves", badge, {0, -8}, {100, 56}, 46);
    moves.color = kMovesInk;
    moves.outline = Color::white();
    moves.outlineWidth = 2;
    auto& pulse = moves.gameObject().addComponent<hx::Animation>();
    pulse.addClip(movesPulse());
    pulse.defaultClip = "MovesAlert";

    // Level and target progress, right, in their well. Target stars fly to this corner.
    pin(image(e, "LevelWell", board, {169, 4}, {170, 84}, "hud_well").gameObject(), 1);
    hx::UiText& level = text(e, "LevelCaption", board, {153, 22}, {90, 30}, 22, kCaption, hx::TextAlign::Right);
    level.text = N_("Level");
    level.translate = true;
    pin(level.gameObject(), 1);
    pin(counter(e, "Level", board, {222, 23}, {44, 36}, 30, hx::TextAlign::Left).gameObject(), 1);
    hx::GameObject& goal = pin(image(e, "TargetBox", board, {169, -24}, {160, 42}, "hud_pill").gameObject(), 1);
    goal.getComponent<hx::UiImage>()->preserveAspect = false;
    // Laid out with the animals' picture: the icon changes it for the other two goals.
    hx::UiImage& icon = image(e, "TargetIcon", goal, {-56, 1}, {38, 38}, "animal");
    icon.gameObject().addComponent<TargetIcon>().targets = {"target_star", "ball_centerball"};
    counter(e, "Target", goal, {16, 0}, {110, 38}, 28);
}

// A round boost button: the boost's picture, and a badge with the count (or "+" to buy one). The
// button calls the boost's operation of the AnimationManager on an ancestor.
hx::GameObject& boostButton(hx::Engine& e, hx::GameObject& bar, std::string name, float x, std::string art,
                            std::string operation, std::string countLabel) {
    hx::GameObject& button =
        image(e, std::move(name), bar, {x, 0}, {kBoostButton, kBoostButton}, std::move(art)).gameObject();
    button.addComponent<hx::UiButton>(std::move(operation));
    hx::GameObject& badge = image(e, "Badge", button, {19, -17}, {26, 26}, "hud_count").gameObject();
    badge.getComponent<hx::UiImage>()->raycastTarget = false;
    counter(e, std::move(countLabel), badge, {0, 1}, {26, 24}, 18);
    return button;
}

void launcherSide(hx::Engine& e, hx::GameObject& canvas) {
    hx::GameObject& bar = uiObject(e, "BoostBar", canvas, {0.5f, 0.5f}, {}, {3 * kBoostPitch, kBoostButton + 8});
    bar.addComponent<HudWorldAnchor>().world = {kBoostRow.x, kBoostRow.y, 0};
    // The buttons' operations are boost handlers of the dialogs' behaviour on the canvas (an ancestor);
    // the bar itself is no dialog.
    boostButton(e, bar, "BoostFive", -kBoostPitch, "boost_five", "FiveBallsBoost", "5BallsBoost");
    boostButton(e, bar, "BoostColor", 0, "boost_colorball", "ColorBallBoost", "ColorBallBoost");
    boostButton(e, bar, "BoostFire", kBoostPitch, "boost_fireball", "FireBallBoost", "FireBallBoost");

    hx::GameObject& wallet = uiObject(e, "Wallet", canvas, {0.5f, 0.5f}, {}, {92, 88});
    wallet.addComponent<HudWorldAnchor>().world = {kWalletPoint.x, kWalletPoint.y, 0};
    const struct {
        const char* name;
        const char* icon;
        const char* label;
        float y;
    } rows[] = {{"LivesRow", "icon_heart", "Lifes", 22}, {"GemsRow", "icon_gem", "Gems", -22}};
    for (const auto& row : rows) {
        hx::GameObject& pill = image(e, row.name, wallet, {0, row.y}, {92, 38}, "hud_pill").gameObject();
        pill.getComponent<hx::UiImage>()->preserveAspect = false;
        image(e, "Icon", pill, {-28, 1}, {34, 34}, row.icon);
        counter(e, row.label, pill, {14, 0}, {56, 34}, 24);
    }

    // The next ball: tapping it swaps it with the ball ready to shoot.
    if (hx::GameObject* second = e.find(ObjectNames::BoxSecond)) {
        hx::GameObject& change = uiObject(e, "Change", canvas, {0.5f, 0.5f}, {}, {56, 56});
        change.addComponent<HudWorldAnchor>().world = second->position();
        change.addComponent<hx::UiImage>("hud_ring");
        change.addComponent<hx::UiButton>("OnClick");
        change.addComponent<Button>();
        image(e, "Swap", change, {20, -20}, {26, 26}, "icon_swap").raycastTarget = false;
        change.addComponent<SwapHint>().slot = second->ref();
    }
    // The boost the ball to shoot carries, in words under the launcher.
    if (hx::GameObject* catapult = e.find(ObjectNames::BoxCatapult)) {
        hx::GameObject& tag = uiObject(e, "BoostBall", canvas, {0.5f, 0.5f}, {}, {136, 30});
        auto& anchor = tag.addComponent<HudWorldAnchor>();
        anchor.world = catapult->position();
        anchor.offset = {0, -58};
        tag.addComponent<hx::UiImage>("hud_pill").raycastTarget = false;
        hx::UiText& words = text(e, "Text", tag, {0, 1}, {130, 28}, 19, Color::white());
        words.outline = {0.1f, 0.05f, 0.2f, 1};
        words.outlineWidth = 2;
        auto& label = tag.addComponent<BoostBallLabel>();
        label.slot = catapult->ref();
        label.label = words.gameObject().ref();
    }
}

const hx::UiText* shownLabel(hx::Engine& e, std::string_view path) {
    hx::GameObject* canvas = e.find(ObjectNames::Canvas);
    hx::GameObject* o = canvas ? canvas->findChild(path) : nullptr;
    return o && o->activeInHierarchy() ? o->getComponent<hx::UiText>() : nullptr;
}

} // namespace

void buildGameHud(hx::Engine& e, hx::GameObject& canvas) {
    topBoard(e, canvas);
    launcherSide(e, canvas);
    buildHintButton(e, canvas);
}

void addHudFields(nlohmann::json& d) {
    hx::Engine& e = hx::Engine::current();
    if (e.sceneName() != SceneNames::Game) return;
    nlohmann::json hud = nlohmann::json::object();
    const struct {
        const char* key;
        const char* path;
    } labels[] = {{"moves", "Hud/MovesBadge/Moves"},
                  {"score", "Hud/Score"},
                  {"level", "Hud/Level"},
                  {"target", "Hud/TargetBox/Target"},
                  {"lives", "Wallet/LivesRow/Lifes"},
                  {"gems", "Wallet/GemsRow/Gems"},
                  {"5BallsBoost", "BoostBar/BoostFive/Badge/5BallsBoost"},
                  {"ColorBallBoost", "BoostBar/BoostColor/Badge/ColorBallBoost"},
                  {"FireBallBoost", "BoostBar/BoostFire/Badge/FireBallBoost"}};
    for (const auto& l : labels) {
        const hx::UiText* t = shownLabel(e, l.path);
        hud[l.key] = t ? nlohmann::json(t->shown()) : nlohmann::json(nullptr);
    }
    const ProgressBarScript* bar = ProgressBarScript::Instance.get();
    hud["progress"] = bar ? std::round(double(bar->fraction()) * 1000) / 1000 : 0.0;
    d["hud"] = std::move(hud);
}

} // namespace hexpop
