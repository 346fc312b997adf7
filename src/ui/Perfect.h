#pragma once
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"

// The praise popup after a large burst: each time it is shown it picks one of its pictures at
// random, says the matching word (a voice clip on its own audio source, followed by the source's own
// sparkle), sends out its particles where it stands and hides itself after 2 s.
class Perfect : public hx::ComponentOf<Perfect, hx::Behaviour> {
public:
    std::vector<std::string> images;    // the praise pictures (art names)
    std::vector<std::string> textsound; // the voice clip of each picture, same order
    std::vector<std::string> words;     // the word written over each picture (English, shown translated)
    hx::ObjectRef word;                 // the label the word is written in
    hx::ObjectRef parti;                // a particle system in the world, sent to the popup and played
    float showSeconds = 2;

    void onEnable() override;
    // While a banner of the level's end ("Level cleared!", "Out of moves!") is up, the praise is not
    // drawn: it stands behind the banner and would peek out round it.
    void update() override;
    // The banner that covers the praise, if one is shown.
    static bool bannerUp(hx::Engine& e);

private:
    float shownAlpha_ = 1;
    void sendParticles();
    hx::Routine hideLater();
};
