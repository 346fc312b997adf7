#pragma once
#include "platform/GameObject.h"

// A sound switch of the settings dialog: each time it is shown, its first child (the "off" marker)
// shows the stored setting. On an object named "MusicOff" it follows "Music", on "SoundOff" it
// follows "Sound"; on any other object it does nothing.
class AudioSettingsUI : public hx::ComponentOf<AudioSettingsUI, hx::Behaviour> {
public:
    void onEnable() override;
};
