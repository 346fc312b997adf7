/*
 * Sets a switch's "off" marker from the stored setting on each enable: a stored 0, or no stored
 * value, shows it.
 */
#include "ui/AudioSettingsUI.h"

#include "platform/Prefs.h"
#include "progress/PlayerKeys.h"

void AudioSettingsUI::onEnable() {
    hx::GameObject& o = gameObject();
    std::string_view key;
    if (o.name() == "MusicOff")
        key = PlayerKeys::Music;
    else if (o.name() == "SoundOff")
        key = PlayerKeys::Sound;
    else
        return;
    if (o.childCount() == 0) return;
    o.child(0)->setActive(hx::Prefs::getInt(key, 0) == 0);
}
