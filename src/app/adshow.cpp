/*
 * Asks AdsScript for an interstitial at start and to show one on enabling.
 */
#include "app/adshow.h"

#include "app/AdsScript.h"

void adshow::start() {
    if (AdsScript::instance) AdsScript::instance->RequestInterstitial();
}

void adshow::onEnable() {
    if (AdsScript::instance) AdsScript::instance->CompletePanalAds();
}
