/*
 * Passes each enabling on to the ads object, if there is one.
 */
#include "app/LosePanalAds.h"

#include "app/AdsScript.h"

void LosePanalAds::onEnable() {
    if (AdsScript::instance) AdsScript::instance->FailPanalAds();
}
