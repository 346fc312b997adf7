/*
 * Requests the selection scene's ads at start, provided an AdsScript instance exists.
 */
#include "app/selectionads.h"

#include "app/AdsScript.h"

void selectionads::start() {
    if (AdsScript::instance) AdsScript::instance->SelectionSceneAds();
}
