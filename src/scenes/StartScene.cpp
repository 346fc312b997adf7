// The start scene: title, the privacy consent asked once, a short splash, the loading bar, the links to
// the privacy policy and the store page, and "Play" to the level map.
#include "scenes/StartScene.h"

#include "app/AdsScript.h"
#include "app/LoadingAds.h"
#include "app/loadingscreen.h"
#include "app/startgame.h"
#include "core/Gettext.h"
#include "core/SceneNames.h"
#include "core/SoundBase.h"
#include "platform/Engine.h"
#include "platform/ads/AdsProvider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiText.h"
#include "platform/view/Camera.h"
#include "scenes/AdActions.h"
#include "scenes/CameraFit.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "ui/AnimationManager.h"

using namespace hexpop::kit;

namespace hexpop {

namespace {

hx::UiText& label(hx::Engine& e, const char* name, hx::GameObject& parent, hx::Vec2 offset, hx::Vec2 size,
                  const char* words, float fontSize, hx::Color outline = {0.12f, 0.08f, 0.3f, 1}) {
    auto& t = uiObject(e, name, parent, {0.5f, 0.5f}, offset, size).addComponent<hx::UiText>();
    t.text = words;
    t.translate = true; // the words are the English of a marked string
    t.fontSize = fontSize;
    t.outline = outline;
    t.outlineWidth = outline.a > 0 ? 2.5f : 0;
    return t;
}

// Makes the picture and its caption only. The result does nothing when tapped until the caller
// adds a UiButton, since some need a lambda and others an operation name. The caption box follows
// the button's size: 280x100 gives 260x84, raised by 4.
hx::GameObject& button(hx::Engine& e, const char* name, hx::GameObject& parent, hx::Vec2 offset, hx::Vec2 size,
                       const char* art, const char* words, float fontSize, hx::Color outline) {
    hx::GameObject& b = uiObject(e, name, parent, {0.5f, 0.5f}, offset, size);
    b.addComponent<hx::UiImage>(art);
    label(e, "Label", b, {0, 4}, {size.x - 20, size.y - 16}, words, fontSize, outline);
    return b;
}

// The privacy notice as the game shows it when no browser opens its page (data/privacy/index.html
// says the same).
constexpr const char* kPrivacyTitle = N_("Privacy");
constexpr const char* kPrivacyText =
    N_("Hexpop collects nothing about you. No accounts, no analytics and no tracking: nothing is sent over "
       "the network.\n\nYour progress and settings stay in one file on this device, in the game's profile "
       "folder. Delete the folder to remove all of it.");
constexpr const char* kPrivacyTextWithAds =
    N_("Hexpop collects nothing about you. No accounts, no analytics and no tracking: nothing is sent over "
       "the network.\n\nYour progress and settings stay in one file on this device, in the game's profile "
       "folder. Delete the folder to remove all of it.\n\nThe ads are the game's own, made from its art; "
       "nothing about you picks them. Turn them off in the settings.");
constexpr const char* kPrivacyClose = N_("OK");

} // namespace

void buildStartScreen(hx::Engine& e) {
    SoundBase::ensure(e);
    sceneMusic(e, "music_start");
    // The advertising object lives for the whole run; coming back to the title makes no second one.
    if (!AdsScript::instance) fillHouseAds(object(e, "Ads").addComponent<AdsScript>());

    hx::GameObject& camera = object(e, "Main Camera", nullptr, {0, 0, -10});
    camera.setTag("MainCamera");
    camera.addComponent<hx::Camera>();
    camera.addComponent<CameraFit>();
    sprite(object(e, "Background", nullptr, {0, 0, 10}), "background_start", {9.2f, 16.4f}, -100);

    hx::GameObject& canvas = object(e, "Canvas");
    canvas.addComponent<hx::Canvas>();
    auto& logo = uiObject(e, "Logo", canvas, {0.5f, 0.5f}, {0, 230}, {460, 190}).addComponent<hx::UiImage>("logo");
    logo.preserveAspect = true;

    hx::GameObject& play =
        button(e, "PlayMain", canvas, {0, -120}, {280, 100}, "button_green", N_("Play"), 46, {0.1f, 0.35f, 0.1f, 1});
    // Play goes through the dialog handler: an interstitial if one is ready, then the map.
    auto& playHandler = play.addComponent<AnimationManager>();
    playHandler.PlayOnEnable = false;
    playHandler.animateOpening = false;
    playHandler.dialog = false;
    play.addComponent<hx::UiButton>("Play");

    // The loading bar under the title: fills once while the title settles, then goes (a bar that stays
    // full and still under Play says nothing; only a screen named "MainLoading" stays after its fill).
    hx::GameObject& loading = uiObject(e, "TitleLoading", canvas, {0.5f, 0}, {0, 250}, {360, 36});
    loading.addComponent<hx::UiImage>("bar_back");
    hx::GameObject& fill = uiObject(e, "Fill", loading, {0.5f, 0.5f}, {0, 0}, {352, 28});
    auto& fillImage = fill.addComponent<hx::UiImage>("bar_fill");
    fillImage.fillAmount = 0;
    loading.addComponent<loadingscreen>().countdownImage = fill.ref();
    hx::GameObject& loadingText = uiObject(e, "LoadingText", canvas, {0.5f, 0}, {0, 290}, {360, 40}); // clear of Play
    auto& lt = loadingText.addComponent<hx::UiText>();
    lt.text = N_("Loading...");
    lt.translate = true;
    lt.fontSize = 26;
    lt.outline = {0.12f, 0.08f, 0.3f, 1};
    lt.outlineWidth = 2;
    canvas.addComponent<LoadingAds>().Panel = {loadingText.ref()};

    hx::GameObject& privacy =
        button(e, "Privacy", canvas, {-130, -370}, {220, 70}, "button_blue", N_("Privacy"), 28, {0.1f, 0.2f, 0.45f, 1});
    privacy.addComponent<hx::UiButton>("privacypolicy", "StartGame");
    hx::GameObject& rate =
        button(e, "Rate", canvas, {130, -370}, {220, 70}, "button_orange", N_("Rate us"), 28, {0.45f, 0.25f, 0.05f, 1});
    rate.addComponent<hx::UiButton>("rate", "StartGame");

    // The splash shown for two seconds: the title alone on the sunburst.
    hx::GameObject& splash = uiObject(e, "Startgame", canvas, {0.5f, 0.5f}, {0, 0}, {540, 960});
    splash.getComponent<hx::UiRect>()->setStretch();
    splash.addComponent<hx::UiPanel>("background_start");
    auto& splashLogo = uiObject(e, "Logo", splash, {0.5f, 0.5f}, {0, 60}, {480, 200}).addComponent<hx::UiImage>("logo");
    splashLogo.preserveAspect = true;
    label(e, "Hello", splash, {0, -90}, {440, 60}, N_("Get ready to pop!"), 34);
    splash.setActive(false);

    // The consent panel, asked once.
    hx::GameObject& consent = uiObject(e, "ConcentPanel", canvas, {0.5f, 0.5f}, {0, 0}, {540, 960});
    consent.getComponent<hx::UiRect>()->setStretch();
    consent.addComponent<hx::UiPanel>("", hx::Color{0.05f, 0.04f, 0.15f, 0.7f});
    hx::GameObject& window = uiObject(e, "Window", consent, {0.5f, 0.5f}, {0, -10}, {470, 560});
    window.addComponent<hx::UiImage>("panel");
    hx::GameObject& header = uiObject(e, "Header", window, {0.5f, 1}, {0, -10}, {400, 110});
    header.addComponent<hx::UiImage>("panel_header");
    label(e, "Title", header, {0, 8}, {360, 70}, N_("Welcome!"), 40, {0.45f, 0.1f, 0.25f, 1});
    auto& body = label(e, "Text", window, {0, 40}, {390, 230},
                       N_("Hexpop keeps your progress on this device and shows ads for its own levels and boosts.\n\n"
                          "Please read and accept our privacy policy to play."),
                       25, {0, 0, 0, 0});
    body.color = {0.28f, 0.16f, 0.36f, 1};
    body.bold = false;
    hx::GameObject& read = button(e, "PrivacyPolicy", window, {0, -115}, {280, 70}, "button_blue", N_("Privacy policy"),
                                  26, {0.1f, 0.2f, 0.45f, 1});
    read.addComponent<hx::UiButton>("privacypolicy", "StartGame");
    hx::GameObject& accept =
        button(e, "Accept", window, {0, -205}, {300, 96}, "button_green", N_("Accept"), 42, {0.1f, 0.35f, 0.1f, 1});
    accept.addComponent<hx::UiButton>("Accept", "StartGame");
    consent.setActive(false);

    // The privacy notice inside the game, for when no browser opens its page; above the consent panel.
    hx::GameObject& notice = uiObject(e, "PrivacyNotice", canvas, {0.5f, 0.5f}, {0, 0}, {540, 960});
    notice.getComponent<hx::UiRect>()->setStretch();
    notice.addComponent<hx::UiPanel>("", hx::Color{0.05f, 0.04f, 0.15f, 0.75f});
    hx::GameObject& sheet = uiObject(e, "Window", notice, {0.5f, 0.5f}, {0, -10}, {480, 700});
    sheet.addComponent<hx::UiImage>("panel");
    hx::GameObject& ribbon = uiObject(e, "Header", sheet, {0.5f, 1}, {0, -10}, {400, 110});
    ribbon.addComponent<hx::UiImage>("panel_header");
    label(e, "Title", ribbon, {0, 8}, {360, 70}, kPrivacyTitle, 40, {0.45f, 0.1f, 0.25f, 1});
    auto& words = label(e, "Text", sheet, {0, 30}, {420, 480},
                        hx::AdsProvider::kBuilt ? kPrivacyTextWithAds : kPrivacyText, 24, {0, 0, 0, 0});
    words.color = {0.28f, 0.16f, 0.36f, 1};
    words.bold = false;
    hx::GameObject& ok =
        button(e, "Close", sheet, {0, -270}, {240, 88}, "button_green", kPrivacyClose, 40, {0.1f, 0.35f, 0.1f, 1});
    auto& okButton = ok.addComponent<hx::UiButton>("ClosePrivacy", "StartGame");
    okButton.back = true;
    notice.setActive(false);

    // The line that says a link could not be opened; it goes again after a few seconds.
    auto& message = label(e, "LinkMessage", canvas, {0, -440}, {520, 70}, "", 24);
    message.gameObject().setActive(false);

    auto& flow = object(e, "StartGame").addComponent<startgame>();
    flow.concentPanel = consent.ref();
    flow.Startgame = splash.ref();
    flow.privacyPanel = notice.ref();
    flow.linkMessage = message.gameObject().ref();
}

} // namespace hexpop
