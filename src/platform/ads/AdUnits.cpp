/*
 * Gives the game banner and interstitial objects that each hold one ad and leave the work to the
 * AdsLayer of the current engine. LoadAd asks the layer for an ad, and the status questions then
 * read the shared record that the layer updates from frame to frame. The layer is looked up anew
 * for each operation, and without an engine loading, showing and hiding reach no ad.
 */
#include "platform/ads/AdUnits.h"

#include "platform/Engine.h"

namespace hx {

namespace {
AdsLayer* layer() {
    Engine* e = Engine::currentOrNull();
    return e ? &AdsLayer::of(*e) : nullptr;
}
} // namespace

BannerView::BannerView(std::string unitId, AdSize, AdPosition) : unitId_(std::move(unitId)) {}

BannerView::~BannerView() {
    if (AdsLayer* l = layer(); l && ad_) l->destroy(ad_);
}

void BannerView::LoadAd(const AdRequest&) {
    AdsLayer* l = layer();
    if (!l) return;
    if (ad_) l->destroy(ad_);
    ad_ = l->load(AdsLayer::Kind::Banner, unitId_);
    // Hide() may have come before this load, so the wish is carried over to the new ad and the
    // layer will not show it on arrival.
    if (hidden_) l->setBannerHidden(ad_, true);
}

bool BannerView::IsLoaded() const {
    return ad_ && ad_->status == AdsLayer::Status::Loaded;
}

bool BannerView::IsShown() const {
    AdsLayer* l = layer();
    // bannerShown() speaks for the one strip that banners share, so this object's own state is
    // checked as well.
    return IsLoaded() && !hidden_ && l && l->bannerShown();
}

void BannerView::Hide() {
    hidden_ = true;
    if (AdsLayer* l = layer(); l && ad_) l->setBannerHidden(ad_, true);
}

void BannerView::Show() {
    hidden_ = false;
    if (AdsLayer* l = layer(); l && ad_) l->setBannerHidden(ad_, false);
}

InterstitialAd::InterstitialAd(std::string unitId) : unitId_(std::move(unitId)) {}

InterstitialAd::~InterstitialAd() {
    if (AdsLayer* l = layer(); l && ad_) l->destroy(ad_);
}

void InterstitialAd::LoadAd(const AdRequest&) {
    if (AdsLayer* l = layer()) ad_ = l->load(AdsLayer::Kind::Interstitial, unitId_);
}

bool InterstitialAd::IsLoaded() const {
    return ad_ && ad_->status == AdsLayer::Status::Loaded;
}

void InterstitialAd::Show() {
    if (AdsLayer* l = layer()) l->show(ad_);
}

bool InterstitialAd::IsShowing() const {
    return ad_ && ad_->status == AdsLayer::Status::Showing;
}

bool InterstitialAd::WasShown() const {
    return ad_ && (ad_->status == AdsLayer::Status::Showing || ad_->status == AdsLayer::Status::Closed);
}

} // namespace hx
