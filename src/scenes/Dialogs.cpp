// The dialogs as scene data: where each piece sits, which art it shows and which handler each button
// calls. Reference pixels of a 540x960 portrait canvas; every button is at least 64 px tall.
#include "scenes/Dialogs.h"

#include <string>

#include "core/BoostType.h"
#include "core/Gettext.h"
#include "core/ObjectNames.h"
#include "platform/Engine.h"
#include "platform/ads/AdsProvider.h"
#include "platform/ui/BackKey.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiText.h"
#include "scenes/SceneKit.h"
#include "scenes/Tutorials.h"
#include "ui/AnimationManager.h"
#include "ui/AudioSettingsUI.h"
#include "ui/AutoDestroy.h"
#include "ui/BoostShop.h"
#include "ui/Counter.h"
#include "ui/DisplaySwitch.h"
#include "ui/LanguageSwitch.h"
#include "ui/TargetIcon.h"

using namespace hexpop::kit;
using hx::Color;
using hx::Vec2;

namespace hexpop {

namespace {

constexpr int kLivesRefillPrice = 6;
// At 62% opacity the scene stays visible behind an open dialog.
constexpr Color kBackdrop{0.03f, 0.02f, 0.12f, 0.62f};
constexpr Color kBrown{0.45f, 0.22f, 0.08f, 1};
constexpr Color kLightBrown{0.6f, 0.38f, 0.16f, 1};
constexpr Color kTitleOutline{0.45f, 0.06f, 0.12f, 1};
constexpr Color kGreenOutline{0.08f, 0.33f, 0.06f, 1};
constexpr Color kRed{0.85f, 0.12f, 0.12f, 1};

// A pill button that calls `operation` on the nearest dialog behaviour that knows it.
hx::GameObject& button(hx::Engine& e, std::string name, hx::GameObject& parent, Vec2 offset, Vec2 size, std::string art,
                       std::string operation, std::string argument = {}) {
    // The offset counts from the parent's centre with y upwards, so y = -size.y / 2 + 82 puts the
    // button's centre 82 px above the parent's bottom edge.
    hx::GameObject& b = uiObject(e, std::move(name), parent, {0.5f, 0.5f}, offset, size);
    b.addComponent<hx::UiImage>(std::move(art));
    b.addComponent<hx::UiButton>(std::move(operation), std::string{}, std::move(argument));
    return b;
}

// size is the label's own box and is kept a little smaller than the button, for example 250x70 on
// a 270x88 button.
void buttonLabel(hx::Engine& e, hx::GameObject& b, std::string value, Vec2 size, Color outline, float fontSize = 36,
                 Vec2 offset = {0, 4}) {
    outlined(text(e, "Label", b, offset, size, fontSize, Color::white(), std::move(value)), outline);
}

// A buy button: the price in gems and the gem, as in "12 <gem>". The price label is "Price".
hx::GameObject& priceButton(hx::Engine& e, std::string name, hx::GameObject& parent, Vec2 offset, std::string operation,
                            int price) {
    hx::GameObject& b = button(e, std::move(name), parent, offset, {250, 86}, "button_green", std::move(operation));
    // Right alignment keeps the number next to the gem whatever its digits: the label's box ends
    // at x = 6 (-54 + 60) and the gem begins at 13 (40 - 27).
    outlined(text(e, "Price", b, {-54, 4}, {120, 70}, 44, Color::white(), std::to_string(price)), kGreenOutline)
        .alignment = hx::TextAlign::Right;
    image(e, "Gem", b, {40, 4}, {54, 54}, "icon_gem");
    return b;
}

// The full-screen backdrop that dims the level, carrying the dialog's behaviour; hidden until opened.
hx::GameObject& dialog(hx::Engine& e, hx::GameObject& canvas, std::string_view name) {
    // Callers fill the returned object while it is hidden. Opening it then takes one
    // setActive(true), as InitScript does with the play dialog.
    hx::GameObject& d = e.create(std::string(name), &canvas);
    d.addComponent<hx::UiRect>().setStretch();
    d.addComponent<hx::UiPanel>("", kBackdrop);
    d.addComponent<AnimationManager>();
    d.setActive(false);
    return d;
}

// The window: the cream panel ("Image", the part that pops in) with its ribbon and title.
hx::GameObject& window(hx::Engine& e, hx::GameObject& d, Vec2 size, std::string title, float offsetY = 0) {
    hx::GameObject& w = uiObject(e, "Image", d, {0.5f, 0.5f}, {0, offsetY}, size);
    w.addComponent<hx::UiPanel>("panel");
    // Anchored to the window's top edge, so it stays in place for every window height.
    auto& ribbon = uiObject(e, "Ribbon", w, {0.5f, 1}, {0, -6}, {440, 121}).addComponent<hx::UiImage>("panel_header");
    // The ribbon is decoration and must not take taps from the controls near it.
    ribbon.raycastTarget = false;
    // The title is placed from the centre, 4 px below the top edge, which puts it on the ribbon.
    // It is created even when the text is empty: the boost shop and the play dialog look up
    // "Title" without a null test.
    auto& t = outlined(text(e, "Title", w, {0, size.y / 2 - 4}, {330, 64}, 38, Color::white(), std::move(title)),
                       kTitleOutline);
    (void)t;
    return w;
}

// The round close button in the window's top right corner.
void closeButton(hx::Engine& e, hx::GameObject& w, Vec2 windowSize) {
    // In a 460x560 window the centre lies at (204, 194). The button is 64 px wide and its centre
    // is 26 px inside the right edge, so it stands out 6 px over the side.
    hx::GameObject& c = uiObject(e, "Close", w, {0.5f, 0.5f}, {windowSize.x / 2 - 26, windowSize.y / 2 - 86}, {64, 64});
    c.addComponent<hx::UiImage>("icon_close").preserveAspect = true;
    // Marks this button as the one the back key triggers, so the key closes the dialog just as a
    // tap here does.
    c.addComponent<hx::UiButton>("CloseMenu").back = true;
}

// The line a player sees when the gems are short; it hides itself again after a few seconds.
void notEnoughLine(hx::Engine& e, hx::GameObject& w, float y) {
    auto& t = text(e, "NotEnough", w, {0, y}, {400, 40}, 28, kRed, N_("Not enough gems"));
    t.gameObject().addComponent<AutoDestroy>();
    t.gameObject().setActive(false);
}

// The player's gems as a small row: the gem and the count ("Gems" counts).
void gemsRow(hx::Engine& e, hx::GameObject& w, Vec2 offset) {
    hx::GameObject& row = uiObject(e, "Wallet", w, {0.5f, 0.5f}, offset, {250, 50});
    auto& well = row.addComponent<hx::UiImage>("dlg_well");
    well.raycastTarget = false;
    text(e, "Caption", row, {-52, 2}, {130, 44}, 24, kLightBrown, N_("You have")).alignment = hx::TextAlign::Right;
    image(e, "Icon", row, {38, 0}, {38, 38}, "icon_gem");
    auto& count = text(e, "Gems", row, {92, 2}, {56, 44}, 28, kBrown);
    count.alignment = hx::TextAlign::Left;
    count.gameObject().addComponent<Counter>();
}

// Three star places and, over them, the stars "Star1".."Star3" (hidden until won).
void starRow(hx::Engine& e, hx::GameObject& w, float y) {
    // The middle star is larger and 20 px higher than its neighbours: with y = 120 the outer ones
    // sit at 108 and the middle one at 128.
    const Vec2 places[] = {{-118, y - 12}, {0, y + 8}, {118, y - 12}};
    const float sizes[] = {96, 118, 96};
    // All the empty places are made before the first full star, so that the stars come later and
    // lie over them.
    for (int i = 0; i < 3; ++i)
        image(e, "Slot" + std::to_string(i + 1), w, places[i], {sizes[i], sizes[i]}, "star_empty");
    for (int i = 0; i < 3; ++i)
        image(e, "Star" + std::to_string(i + 1), w, places[i], {sizes[i], sizes[i]}, "star_full")
            .gameObject()
            .setActive(false);
}

// The gear that opens and closes "Settings", in a corner clear of the field.
hx::GameObject& settingsButton(hx::Engine& e, hx::GameObject& canvas, Vec2 anchor, Vec2 offset) {
    hx::GameObject& b = uiObject(e, "SettingsButton", canvas, anchor, offset, {76, 76});
    b.addComponent<hx::UiImage>("button_round").preserveAspect = true;
    b.addComponent<hx::UiButton>("ShowSettings", std::string{}, "Settings");
    image(e, "Icon", b, {0, 2}, {46, 46}, "icon_settings");
    return b;
}

// A round sound switch: "MusicOff" or "SoundOff" on its base, its first child the "off" slash.
void audioSwitch(hx::Engine& e, hx::GameObject& w, std::string_view name, std::string art, std::string caption,
                 Vec2 offset) {
    hx::GameObject& base = uiObject(e, std::string(name) + "Base", w, {0.5f, 0.5f}, offset, {112, 112});
    // The base is only a frame; taps are taken by the smaller switch inside it.
    base.addComponent<hx::UiImage>("button_round").raycastTarget = false;
    hx::GameObject& sw = uiObject(e, std::string(name), base, {0.5f, 0.5f}, {0, 2}, {76, 76});
    auto& icon = sw.addComponent<hx::UiImage>(std::move(art));
    icon.preserveAspect = true;
    // The object's name is also the operation the button calls, so renaming one switch changes
    // what it does.
    sw.addComponent<hx::UiButton>(std::string(name));
    sw.addComponent<AudioSettingsUI>();
    // The slash has to stay the first child of the switch, so add nothing to the switch before it.
    image(e, "Off", sw, {0, 0}, {80, 80}, "icon_off").gameObject().setActive(false);
    // The caption belongs to the window, not to the base, and so repeats the base's offset. At 84
    // px below the centre it leaves 8 px under the base (84 - 56 - 20).
    text(e, "Caption", w, {offset.x, offset.y - 84}, {160, 40}, 28, kBrown, std::move(caption));
}

// A round display switch (N_("Fullscreen"), "HighContrast"), built as the sound switches are.
void displaySwitch(hx::Engine& e, hx::GameObject& w, std::string_view name, std::string art, std::string caption,
                   Vec2 offset, DisplaySwitch::Kind kind) {
    hx::GameObject& base = uiObject(e, std::string(name) + "Base", w, {0.5f, 0.5f}, offset, {96, 96});
    base.addComponent<hx::UiImage>("button_round").raycastTarget = false;
    hx::GameObject& sw = uiObject(e, std::string(name), base, {0.5f, 0.5f}, {0, 2}, {62, 62});
    sw.addComponent<hx::UiImage>(std::move(art)).preserveAspect = true;
    auto& toggle = sw.addComponent<DisplaySwitch>();
    toggle.kind = kind;
    sw.addComponent<hx::UiButton>().onClick = [ref = sw.ref()] {
        if (hx::GameObject* o = ref.get())
            if (auto* s = o->getComponent<DisplaySwitch>()) s->toggle();
    };
    image(e, "Off", sw, {0, 0}, {70, 70}, "icon_off").gameObject().setActive(false);
    text(e, "Caption", w, {offset.x, offset.y - 72}, {188, 36}, 24, kBrown, std::move(caption));
}

// The language button: a round button like the switches beside it, the language in use in its own
// words under it; a click moves to the next one.
void languageButton(hx::Engine& e, hx::GameObject& w, Vec2 offset) {
    hx::GameObject& b = uiObject(e, "Language", w, {0.5f, 0.5f}, offset, {96, 96});
    b.addComponent<hx::UiImage>("button_round");
    image(e, "Globe", b, {0, 2}, {62, 62}, "icon_language").raycastTarget = false;
    hx::UiText& name = text(e, "Label", b, {0, -72}, {188, 36}, 24, kBrown);
    auto& lang = b.addComponent<LanguageSwitch>();
    lang.label = name.gameObject().ref();
    b.addComponent<hx::UiButton>().onClick = [ref = b.ref()] {
        if (hx::GameObject* o = ref.get())
            if (auto* s = o->getComponent<LanguageSwitch>()) s->next();
    };
}

void buildSettings(hx::Engine& e, hx::GameObject& canvas, bool inLevel) {
    hx::GameObject& d = dialog(e, canvas, "Settings");
    const bool ads = hx::AdsProvider::kBuilt; // a build without ads has no switch for them
    const float extra = 150.f;                // the third row: the ads switch and the language
    const Vec2 size{440, (inLevel ? 660.f : 560.f) + extra};
    hx::GameObject& w = window(e, d, size, N_("Settings"));
    const float row = (inLevel ? 130 : 80) + extra / 2;
    audioSwitch(e, w, "MusicOff", "icon_music", N_("Music"), {-96, row});
    audioSwitch(e, w, "SoundOff", "icon_sound", N_("Sound"), {96, row});
    displaySwitch(e, w, "Fullscreen", "icon_fullscreen", N_("Fullscreen"), {-96, row - 170},
                  DisplaySwitch::Kind::Fullscreen);
    displaySwitch(e, w, "HighContrast", "icon_contrast", N_("High contrast"), {96, row - 170},
                  DisplaySwitch::Kind::HighContrast);
    if (ads)
        displaySwitch(e, w, "HouseAds", "icon_ads", N_("House ads"), {-96, row - 320}, DisplaySwitch::Kind::HouseAds);
    languageButton(e, w, {ads ? 96.f : 0.f, row - 320});
    if (inLevel) {
        // Leaving gives the life spent on the level back.
        hx::GameObject& quit = button(e, "Quit", w, {0, -size.y / 2 + 80}, {260, 80}, "button_red", "Quit");
        buttonLabel(e, quit, N_("Leave level"), {240, 64}, {0.45f, 0.05f, 0.05f, 1}, 32);
    }
    closeButton(e, w, size);
}

// A banner across the middle of the level, shown while the level ends.
void banner(hx::Engine& e, hx::GameObject& canvas, std::string_view name, std::string art, std::string value,
            Color outline) {
    // Built without dialog() because it needs a lighter backdrop and has no button: the player
    // cannot close it.
    hx::GameObject& d = e.create(std::string(name), &canvas);
    d.addComponent<hx::UiRect>().setStretch();
    d.addComponent<hx::UiPanel>("", Color{0.03f, 0.02f, 0.12f, 0.25f});
    d.addComponent<AnimationManager>().PlayOnEnable = false; // the level's own sound plays
    d.addComponent<hx::BackKeyStop>();                       // it goes by itself; the back key waits
    // Carries the name "Image" like the panel made by window(), the part that pops in.
    hx::GameObject& w = uiObject(e, "Image", d, {0.5f, 0.5f}, {0, 80}, {520, 170});
    w.addComponent<hx::UiImage>(std::move(art)).raycastTarget = false;
    outlined(text(e, "Title", w, {0, 10}, {400, 80}, 50, Color::white(), std::move(value)), outline, 4);
    d.setActive(false);
}

void buildComplete(hx::Engine& e, hx::GameObject& canvas) {
    hx::GameObject& d = dialog(e, canvas, ObjectNames::MenuComplete);
    const Vec2 size{460, 560};
    hx::GameObject& w = window(e, d, size, N_("Well done!"));
    starRow(e, w, 120);
    text(e, "ScoreCaption", w, {0, 18}, {300, 40}, 28, kLightBrown, N_("Score"));
    outlined(text(e, "Scores", w, {0, -30}, {360, 64}, 56, Color{1, 0.84f, 0.2f, 1}, "0"), kBrown, 3);
    hx::GameObject& gems = uiObject(e, "GemsWon", w, {0.5f, 0.5f}, {0, -96}, {240, 56});
    gems.addComponent<hx::UiImage>("dlg_well").raycastTarget = false;
    image(e, "Icon", gems, {-70, 0}, {44, 44}, "icon_gem");
    text(e, "Text", gems, {22, 2}, {150, 48}, 30, kBrown, N_("+1 gem"));
    gems.setActive(false);
    hx::GameObject& next = button(e, "Next", w, {0, -size.y / 2 + 82}, {270, 88}, "button_green", "Next");
    next.getComponent<hx::UiButton>()->back = true; // its only way on, to the map
    buttonLabel(e, next, N_("Continue"), {250, 70}, kGreenOutline);
}

void buildPreGameOver(hx::Engine& e, hx::GameObject& canvas) {
    hx::GameObject& d = dialog(e, canvas, ObjectNames::MenuPreGameOver);
    const Vec2 size{460, 560};
    hx::GameObject& w = window(e, d, size, N_("Out of moves"));
    image(e, "Badge", w, {0, 128}, {150, 150}, "dlg_moves");
    outlined(text(e, "Plus", w, {0, 122}, {140, 70}, 52, Color::white(),
                  "+" + std::to_string(AnimationManager::kMovesOfferMoves)),
             Color{0.1f, 0.25f, 0.55f, 1}, 4);
    text(e, "Offer", w, {0, 18}, {400, 80}, 28, kBrown, N_("Twelve more moves to finish the level!"));
    gemsRow(e, w, {0, -52});
    priceButton(e, "Buy", w, {0, -size.y / 2 + 122}, "Play", AnimationManager::kMovesOfferGems);
    notEnoughLine(e, w, -size.y / 2 + 54);
    closeButton(e, w, size);
}

void buildGameOver(hx::Engine& e, hx::GameObject& canvas) {
    hx::GameObject& d = dialog(e, canvas, ObjectNames::MenuGameOver);
    const Vec2 size{460, 500};
    hx::GameObject& w = window(e, d, size, N_("Level failed"));
    image(e, "Heart", w, {0, 100}, {140, 140}, "dlg_heart_broken");
    text(e, "Message", w, {0, -8}, {400, 80}, 28, kBrown, N_("You ran out of moves. Try the level again?"));
    // Retry spends a life and plays the level again; Continue goes back to the map.
    hx::GameObject& retry = button(e, "Retry", w, {-108, -size.y / 2 + 82}, {200, 88}, "button_green", "Retry");
    buttonLabel(e, retry, N_("Retry"), {180, 70}, kGreenOutline);
    hx::GameObject& ok = button(e, "ToMap", w, {108, -size.y / 2 + 82}, {200, 88}, "button_blue", "Play");
    buttonLabel(e, ok, N_("Continue"), {180, 70}, Color{0.1f, 0.2f, 0.45f, 1}, 34);
    closeButton(e, w, size);
}

void buildBoostShop(hx::Engine& e, hx::GameObject& canvas) {
    hx::GameObject& d = dialog(e, canvas, ObjectNames::BoostShop);
    const Vec2 size{460, 560};
    hx::GameObject& w = window(e, d, size, "");
    auto& icon = image(e, "Icon", w, {0, 120}, {150, 150}, "boost_five");
    auto& description = text(e, "Description", w, {0, 0}, {400, 80}, 28, kBrown);
    gemsRow(e, w, {0, -70});
    hx::GameObject& buy = priceButton(e, "Buy", w, {0, -size.y / 2 + 122}, "BuyBoost", 0);
    buy.getComponent<hx::UiButton>()->targetType = "BoostShop";
    notEnoughLine(e, w, -size.y / 2 + 54);
    closeButton(e, w, size);

    auto& shop = d.addComponent<BoostShop>();
    shop.icons = {"boost_five", "boost_colorball", "boost_fireball"};
    shop.titles = {N_("Five moves"), N_("Colour bomb"), N_("Fire ball")};
    shop.descriptions = {N_("Five extra moves for this level."), N_("Bursts every ball around where it lands."),
                         N_("Burns through every ball in its path.")};
    shop.prices = {4, 6, 6};
    shop.icon = icon.gameObject().ref();
    shop.title = w.findChild("Title")->ref();
    shop.description = description.gameObject().ref();
    shop.price = buy.findChild("Price")->ref();
}

void buildMenuPlay(hx::Engine& e, hx::GameObject& canvas) {
    hx::GameObject& d = dialog(e, canvas, ObjectNames::MenuPlay);
    const Vec2 size{460, 580};
    hx::GameObject& w = window(e, d, size, "");
    // "Level 7" in the ribbon, in the word order of the player's language ("LevelTitle" counts).
    auto& title = *w.findChild("Title")->getComponent<hx::UiText>();
    title.text.clear();
    title.gameObject().setName("LevelTitle");
    title.gameObject().addComponent<Counter>();
    starRow(e, w, 120);

    hx::GameObject& goal = uiObject(e, "Goal", w, {0.5f, 0.5f}, {0, 4}, {380, 84});
    goal.addComponent<hx::UiImage>("dlg_well").raycastTarget = false;
    auto& targetIcon = image(e, "TargetIcon", goal, {-150, 0}, {60, 60}, "target_star");
    targetIcon.gameObject().addComponent<TargetIcon>().targets = {"target_star", "ball_centerball"};
    auto& goalText = text(e, "TargetDescription", goal, {30, 2}, {300, 76}, 26, kBrown);
    goalText.gameObject().addComponent<Counter>();

    hx::GameObject& lives = uiObject(e, "LivesRow", w, {0.5f, 0.5f}, {0, -76}, {200, 50});
    image(e, "Heart", lives, {-40, 0}, {46, 46}, "icon_heart");
    auto& count = text(e, "Lifes", lives, {20, 2}, {70, 46}, 32, kBrown);
    count.alignment = hx::TextAlign::Left;
    count.gameObject().addComponent<Counter>();

    hx::GameObject& play = button(e, "PlayButton", w, {0, -size.y / 2 + 86}, {280, 92}, "button_green", "Play");
    buttonLabel(e, play, N_("Play"), {250, 74}, kGreenOutline, 42);
    closeButton(e, w, size);
}

void buildLiveShop(hx::Engine& e, hx::GameObject& canvas) {
    hx::GameObject& d = dialog(e, canvas, ObjectNames::LiveShop);
    const Vec2 size{460, 580};
    hx::GameObject& w = window(e, d, size, N_("Lives"));
    image(e, "Heart", w, {0, 140}, {130, 130}, "icon_heart");
    outlined(text(e, "Lifes", w, {0, 142}, {100, 64}, 48, Color::white()), Color{0.5f, 0.05f, 0.1f, 1}, 3)
        .gameObject()
        .addComponent<Counter>();
    // (The map puts the countdown to the next life at y 46, between the heart and the offer.)
    text(e, "Offer", w, {0, -12}, {380, 72}, 28, kBrown, N_("Fill up all your lives and play on!"));
    gemsRow(e, w, {0, -80});
    // BuyLife reads its price from the pressed button's "Price" label.
    priceButton(e, "Refill", w, {0, -size.y / 2 + 118}, "BuyLife", kLivesRefillPrice);
    notEnoughLine(e, w, -size.y / 2 + 52);
    closeButton(e, w, size);
}

// The canvas answers the handlers of buttons that sit outside any dialog (boost buttons, the gear).
void canvasHandlers(hx::GameObject& canvas) {
    // A canvas that already has the component keeps it with its settings; a second one is not
    // added.
    if (canvas.getComponent<AnimationManager>()) return;
    auto& m = canvas.addComponent<AnimationManager>();
    // The canvas is not a dialog that opens, so the opening sound and the pop-in are switched off
    // for it.
    m.PlayOnEnable = false;
    m.animateOpening = false;
}

} // namespace

void buildLevelDialogs(hx::Engine& e, hx::GameObject& canvas) {
    canvasHandlers(canvas);
    banner(e, canvas, ObjectNames::LevelCleared, "dlg_banner", N_("Level cleared!"), Color{0.55f, 0.3f, 0.02f, 1});
    banner(e, canvas, ObjectNames::OutOfMoves, "panel_header", N_("Out of moves!"), kTitleOutline);
    hx::GameObject& gear = settingsButton(e, canvas, {1, 0}, {-48, 160});
    // With the display, under the help panels built before it: their backdrops dim it too.
    if (hx::GameObject* panel = canvas.findChild(ObjectNames::PreTutorial)) gear.setSiblingIndex(panel->siblingIndex());
    buildComplete(e, canvas);
    buildPreGameOver(e, canvas);
    buildGameOver(e, canvas);
    buildBoostShop(e, canvas);
    buildLiveShop(e, canvas); // Retry with no lives left opens it
    buildSettings(e, canvas, true);
}

// Builds the dialogs of the map: the play dialog, the lives shop, the tutorial and the settings,
// here without "Leave level" since no level is running.
void buildMapDialogs(hx::Engine& e, hx::GameObject& canvas) {
    canvasHandlers(canvas);
    // In the bottom corner: the top of the map is the ad banner's, which would cover them.
    settingsButton(e, canvas, {1, 0}, {-56, 56});
    // Shares the gear's corner and height, with its centre 86 px further left (-142 against -56).
    buildInfoButton(e, canvas, 1, 0, -142, 56);
    buildMenuPlay(e, canvas);
    buildLiveShop(e, canvas);
    buildSettings(e, canvas, false);
    buildTutorial(e, canvas, false);
}

} // namespace hexpop
