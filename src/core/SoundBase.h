#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/sound/AudioSource.h"

// The effects holder: the named clips of the game and the effects audio source (on its own object).
// Its object survives scene loads, so one holder serves every scene.
class SoundBase : public hx::ComponentOf<SoundBase, hx::Behaviour> {
public:
    static SoundBase* Instance;

    std::string click = "click";
    std::vector<std::string> combo = {"combo0", "combo1", "combo2", "combo3", "combo4",
                                      "combo5", "combo6", "combo7", "combo8", "combo9"};
    std::vector<std::string> swish = {"swish0", "swish1"};
    std::string bug = "bug", bugDissapier = "bugDissapier", pops = "pops", hit = "hit";
    std::string kreakWheel = "kreakWheel", spark = "spark", winSound = "winSound", aplauds = "aplauds";
    std::string gameOver = "gameOver", alert = "alert", OutOfMoves = "OutOfMoves";
    std::string black_hole = "black_hole", coins = "coins";
    std::vector<std::string> burst = {"burst0", "burst1", "burst2"};

    // The effects source (the audio source on this object).
    hx::AudioSource* source() const;
    // Plays a clip once on the effects source at its volume.
    void PlayOneShot(std::string_view clip, float volumeScale = 1);

    void awake() override;
    void onDestroy() override;

    // Makes the holder (on an object of its own that survives scene loads) if this engine has none yet.
    // Awake is deferred while a scene is being built, so Instance is set once the scene build ends.
    static SoundBase& ensure(hx::Engine& engine);
};
