#include "app/adshow.h"

#include "app/AdsScript.h"

void adshow::start() {
    if (AdsScript::instance) AdsScript::instance->RequestInterstitial();
}

void adshow::onEnable() {
    // The win dialog: the level is over and its button leads to the map.
    if (AdsScript::instance) AdsScript::instance->CompletePanalAds(AdsScript::Place::Map);
}
