/*
 * Runs the house ads from request to close. load() hands out a shared ad record, startFetch()
 * reads its art off the frame, and lateFrame() polls the records and moves each on to Loaded or
 * Failed. A loaded banner appears at once unless hidden, while an interstitial waits for show().
 * Both are drawn on one canvas, built at first need and then refilled with each ad's words and
 * art. The layer watches requested ads through weak pointers, and holds strong ones to the banner
 * in the strip and the interstitial on screen.
 */
#include "platform/ads/AdsLayer.h"

#include <chrono>

#include "platform/Engine.h"
#include "platform/ads/AdsProvider.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/SvgCheck.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace hx {

namespace {

constexpr int kAdsCanvasOrder = 1000; // above every canvas of the game
constexpr float kBannerHeight = 84;   // the standard strip, in reference pixels of a 540-wide canvas

// The worker's part of a load: the creative is fetched and checked to be art the renderer can draw,
// with the art's size bound and its check like any other art.
bool fetchCreative(std::string path) {
    // startFetch() passes an empty path when the art has no file, which makes the load fail.
    if (path.empty()) return false;
    std::string why;
    return SvgCheck::read(path, nullptr, &why).has_value();
}

GameObject& element(Engine& e, const char* name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 size,
                    Vec2 pos = {}, Vec2 pivot = {0.5f, 0.5f}) {
    GameObject& o = e.create(name, &parent);
    o.addComponent<UiRect>(anchorMin, anchorMax, size, pivot);
    o.setLocalPosition({pos.x, pos.y, 0});
    return o;
}

UiText& text(GameObject& o, float size, Color c, Color outline) {
    auto& t = o.addComponent<UiText>();
    t.translate = true; // the ads' words are the English of marked strings
    t.fontSize = size;
    t.color = c;
    t.outline = outline;
    // A fully transparent outline colour means no outline: the badge label passes alpha 0 and gets
    // width 0.
    t.outlineWidth = outline.a > 0 ? 2.5f : 0;
    return t;
}

// The index is checked against the provider's list on each call, so a negative or outdated one
// gives null. The pointer leads into that list and is not owned.
const AdCreative* creativeOf(const AdsLayer::Ad& ad) {
    const auto& list =
        ad.kind == AdsLayer::Kind::Banner ? AdsProvider::bannerCreatives() : AdsProvider::interstitialCreatives();
    if (ad.creative < 0 || std::size_t(ad.creative) >= list.size()) return nullptr;
    return &list[std::size_t(ad.creative)];
}

} // namespace

// The way in for callers: load() uses engine_ unchecked, and lateFrame() idles until it is set
// here.
AdsLayer& AdsLayer::of(Engine& engine) {
    AdsLayer& layer = engine.system<AdsLayer>();
    layer.engine_ = &engine;
    return layer;
}

std::string AdsLayer::artOf(const Ad& ad) {
    const AdCreative* c = creativeOf(ad);
    return c ? c->art : std::string();
}

AdsLayer::AdPtr AdsLayer::load(Kind kind, std::string unitId) {
    auto ad = std::make_shared<Ad>();
    ad->kind = kind;
    ad->unitId = std::move(unitId);
    ad->serial = ++serial_;
    Engine& e = *engine_;
    if (!AdsProvider::enabled()) {
        // With ads disabled the caller still gets a record, already Failed. It never enters ads_
        // and logs no request.
        ad->status = Status::Failed;
        return ad;
    }
    const auto& list = kind == Kind::Banner ? AdsProvider::bannerCreatives() : AdsProvider::interstitialCreatives();
    if (!list.empty()) {
        // Banners and interstitials take turns through their own lists: with three creatives, a
        // counter at 4 picks index 1 and moves to 5.
        int& next = nextCreative_[kind == Kind::Banner ? 0 : 1];
        ad->creative = next % int(list.size());
        ++next;
    }
    e.events().add(
        "ad_requested",
        {{"kind", kind == Kind::Banner ? "banner" : "interstitial"}, {"unit", ad->unitId}, {"serial", ad->serial}});
    // Before the provider is initialized the request is just queued; lateFrame() starts it later.
    if (AdsProvider::initialized()) startFetch(*ad);
    ads_.push_back(ad);
    return ad;
}

void AdsLayer::startFetch(Ad& ad) {
    ad.status = Status::Loading;
    ad.readyAt = engine_->time() + AdsProvider::loadSeconds();
    // The path is looked up here and handed over as a string copy, so the worker touches neither
    // the ad nor the engine.
    auto path = ArtLibrary::pathOf(artOf(ad));
#if defined(__EMSCRIPTEN__)
    constexpr auto policy = std::launch::deferred; // a page has no loader thread: read when due
#else
    // Named explicitly because the default policy may also defer, which would move the read into
    // get() on the frame.
    constexpr auto policy = std::launch::async;
#endif
    ad.fetch = std::async(policy, fetchCreative, path ? path->string() : std::string());
}

// An ad leaves Loading only when its delay has passed, the frequency cap allows it and its fetch
// is done. Held back by any of these, it stays Loading and is tried again next frame.
void AdsLayer::lateFrame(float) {
    if (!engine_) return;
    std::erase_if(ads_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
    for (auto& weak : ads_) {
        AdPtr ad = weak.lock();
        if (ad->status == Status::Waiting && AdsProvider::initialized()) startFetch(*ad);
        if (ad->status != Status::Loading || engine_->time() < ad->readyAt) continue;
        // The frequency cap: an interstitial fills only once the provider lets it.
        if (ad->kind == Kind::Interstitial && !AdsProvider::interstitialAllowed(engine_->time(), lastShownAt_))
            continue;
        // Headless runs skip this poll and let get() block, so the frame on which an ad loads does
        // not depend on disk speed. A deferred fetch reports deferred, not timeout, and is read by
        // get() right here.
        if (!engine_->headless() && ad->fetch.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
            continue;
        // A future gives its result once; the status change below keeps later frames from asking
        // again.
        const bool ok = ad->fetch.get();
        ad->status = ok ? Status::Loaded : Status::Failed;
        engine_->events().add(ok ? "ad_loaded" : "ad_failed",
                              {{"kind", ad->kind == Kind::Banner ? "banner" : "interstitial"}, {"serial", ad->serial}});
        // The comma puts both steps under the condition. banner_ records whose ad fills the strip,
        // which hiding and destroying check.
        if (ok && ad->kind == Kind::Banner && !ad->hidden) showBanner(*ad), banner_ = ad;
    }
}

// Builds the whole tree when canvas_ no longer resolves, and renews the handles to strip and
// overlay. Callers must run it before using those handles.
GameObject& AdsLayer::canvas() {
    if (GameObject* c = canvas_.get()) return *c;
    Engine& e = *engine_;
    const AdLook& look = AdsProvider::look();
    GameObject& root = e.create("AdsCanvas");
    root.addComponent<Canvas>().sortingOrder = kAdsCanvasOrder;
    e.dontDestroyOnLoad(root);
    canvas_ = root.ref();

    GameObject& strip = element(e, "AdBanner", root, {0, 1}, {1, 1}, {0, kBannerHeight}, {}, {0.5f, 1});
    strip.addComponent<UiImage>("");
    GameObject& words = element(e, "Headline", strip, {0, 0}, {1, 1}, {-150, -10}, {40, 0});
    text(words, 26, {1, 1, 1, 1}, {0.1f, 0.1f, 0.3f, 1});
    GameObject& badge = element(e, "AdBadge", strip, {1, 1}, {1, 1}, {44, 24}, {-26, -16});
    badge.addComponent<UiPanel>("", Color{1, 0.85f, 0.2f, 1});
    text(element(e, "Label", badge, {0, 0}, {1, 1}, {0, 0}), 16, {0.25f, 0.15f, 0, 1}, {0, 0, 0, 0}).text = look.badge;
    // Strip and overlay start inactive, so building the canvas for one does not show the other
    // empty.
    strip.setActive(false);
    bannerObject_ = strip.ref();

    GameObject& overlay = element(e, "AdInterstitial", root, {0, 0}, {1, 1}, {0, 0});
    overlay.addComponent<UiPanel>("", Color{0.03f, 0.05f, 0.15f, 0.88f});
    GameObject& card = element(e, "Card", overlay, {0.5f, 0.5f}, {0.5f, 0.5f}, {480, 720}, {0, 10});
    card.addComponent<UiImage>("").preserveAspect = true;
    text(element(e, "Headline", card, {0, 0}, {1, 0}, {-40, 70}, {0, 215}), 28, {1, 1, 1, 1}, {0.35f, 0.1f, 0.4f, 1});
    text(element(e, "Line", card, {0, 0}, {1, 0}, {-60, 50}, {0, 158}), 22, {1, 0.95f, 0.7f, 1}, {0.2f, 0.1f, 0.3f, 1});
    GameObject& action = element(e, "AdAction", card, {0.5f, 0}, {0.5f, 0}, {300, 96}, {0, 70});
    action.addComponent<UiImage>(look.actionArt);
    auto& follow = action.addComponent<UiButton>();
    follow.onClick = [this] { pressInterstitialAction(); };
    follow.notDefault = true; // Enter closes the ad: following it takes a tap or the focus
    text(element(e, "Label", action, {0, 0}, {1, 1}, {0, -8}), 38, {1, 1, 1, 1}, {0.1f, 0.35f, 0.1f, 1});
    GameObject& close = element(e, "AdClose", overlay, {1, 1}, {1, 1}, {84, 84}, {-56, -56});
    close.addComponent<UiImage>(look.closeArt);
    auto& closer = close.addComponent<UiButton>();
    closer.onClick = [this] { closeInterstitial(); };
    closer.back = true; // the back key closes the ad, and only the ad
    overlay.setActive(false);
    overlay_ = overlay.ref();
    return root;
}

// Fills and shows the strip but leaves banner_ to the caller.
void AdsLayer::showBanner(const Ad& ad) {
    canvas();
    GameObject* strip = bannerObject_.get();
    if (!strip) return;
    const AdCreative* c = creativeOf(ad);
    if (auto* img = strip->getComponent<UiImage>()) img->sprite = c ? c->art : "";
    if (GameObject* h = strip->findChild("Headline"))
        if (auto* t = h->getComponent<UiText>()) t->text = c ? c->headline : "";
    strip->setActive(true);
    engine_->events().add("ad_banner_shown", {{"serial", ad.serial}});
}

void AdsLayer::hideBanner() {
    if (GameObject* strip = bannerObject_.get()) strip->setActive(false);
}

// The flag is kept even while the ad loads, so lateFrame() will not pop up a banner hidden early.
// Hiding leaves the strip alone when another ad fills it; unhiding a loaded ad takes the strip
// over.
void AdsLayer::setBannerHidden(const AdPtr& ad, bool hidden) {
    if (!ad) return;
    ad->hidden = hidden;
    if (hidden && banner_ == ad) hideBanner();
    if (!hidden && ad->status == Status::Loaded) {
        showBanner(*ad);
        banner_ = ad;
    }
}

// Returns false with the ad still Loaded when no creative fits, so the caller may try again later.
bool AdsLayer::show(const AdPtr& ad, const Fits& fits) {
    if (!ad || ad->kind != Kind::Interstitial || ad->status != Status::Loaded) return false;
    if (fits) {
        // The first house ad from the loaded one on that fits the moment.
        const auto& list = AdsProvider::interstitialCreatives();
        const int n = int(list.size());
        int chosen = -1;
        for (int k = 0; k < n && chosen < 0; ++k) {
            // Wraps round the list: with four creatives and index 2 loaded, the order tried is 2,
            // 3, 0, 1. An empty list never gets here and ends as no fit.
            const int i = ((ad->creative < 0 ? 0 : ad->creative) + k) % n;
            if (fits(list[std::size_t(i)])) chosen = i;
        }
        if (chosen < 0) return false;
        ad->creative = chosen;
    }
    canvas();
    GameObject* overlay = overlay_.get();
    if (!overlay) return false;
    const AdCreative* c = creativeOf(*ad);
    if (GameObject* card = overlay->findChild("Card")) {
        if (auto* img = card->getComponent<UiImage>()) img->sprite = c ? c->art : "";
        if (GameObject* h = card->findChild("Headline"))
            if (auto* t = h->getComponent<UiText>()) t->text = c ? c->headline : "";
        if (GameObject* l = card->findChild("Line"))
            if (auto* t = l->getComponent<UiText>()) t->text = c ? c->line : "";
        if (GameObject* b = card->findChild("AdAction/Label"))
            if (auto* t = b->getComponent<UiText>()) t->text = c ? c->button : "";
    }
    // One interstitial shows at a time, so the previous one is Closed before onScreen_ moves on.
    if (onScreen_) onScreen_->status = Status::Closed;
    ad->status = Status::Showing;
    onScreen_ = ad;
    shownCreative_ = ad->creative;
    // lateFrame() passes this to the frequency cap, which therefore counts from showing, not from
    // closing.
    lastShownAt_ = engine_->time();
    ++shownCount_;
    overlay->setActive(true);
    engine_->events().add("ad_interstitial_shown", {{"serial", ad->serial}, {"art", c ? c->art : ""}});
    return true;
}

// Harmless when nothing is showing: no event is logged and the overlay just stays inactive.
void AdsLayer::closeInterstitial() {
    if (onScreen_) {
        onScreen_->status = Status::Closed;
        engine_->events().add("ad_interstitial_closed", {{"serial", onScreen_->serial}});
    }
    onScreen_.reset();
    shownCreative_ = -1;
    if (GameObject* overlay = overlay_.get()) overlay->setActive(false);
}

const AdCreative* AdsLayer::shownCreative() const {
    const auto& list = AdsProvider::interstitialCreatives();
    if (!onScreen_ || shownCreative_ < 0 || std::size_t(shownCreative_) >= list.size()) return nullptr;
    return &list[std::size_t(shownCreative_)];
}

void AdsLayer::pressInterstitialAction() {
    const AdCreative* c = shownCreative();
    // Read before closing, because closeInterstitial() resets what shownCreative() relies on. The
    // handler runs last, with the overlay already gone, so it may put up something of its own.
    const std::string action = c ? c->action : std::string();
    closeInterstitial();
    if (action.empty()) return;
    engine_->events().add("ad_action", {{"action", action}});
    if (const auto& handler = AdsProvider::actionHandler()) handler(action);
}

void AdsLayer::destroy(const AdPtr& ad) {
    if (!ad) return;
    if (banner_ == ad) {
        hideBanner();
        banner_.reset();
    }
    // An ad on screen keeps its status, and onScreen_ keeps it alive until the player closes it.
    // Any other becomes Destroyed, which lateFrame() and show() both pass over.
    if (ad->status != Status::Showing) ad->status = Status::Destroyed;
}

// Asks the strip itself and never builds the canvas, so the answer is false before the first ad.
bool AdsLayer::bannerShown() const {
    GameObject* strip = bannerObject_.get();
    return strip && strip->activeSelf();
}

bool AdsLayer::interstitialShowing() const {
    GameObject* overlay = overlay_.get();
    return overlay && overlay->activeSelf();
}

} // namespace hx
