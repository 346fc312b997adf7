/*
 * Schedules HidePanel by name after the delay; call then deactivates the first panel, if any.
 */
#include "app/LoadingAds.h"

void LoadingAds::start() {
    invoke("HidePanel", delay);
}

bool LoadingAds::call(std::string_view operation) {
    if (operation != "HidePanel") return false;
    if (!Panel.empty())
        if (hx::GameObject* p = Panel.front().get()) p->setActive(false);
    return true;
}
