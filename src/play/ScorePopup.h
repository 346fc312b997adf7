#pragma once
#include "platform/GameObject.h"

// A score popup: rises and fades out over its life (the controller destroys it after 1 s).
class ScorePopup : public hx::ComponentOf<ScorePopup, hx::Behaviour> {
public:
    float riseSpeed = 1.2f; // world units per second
    float life = 1;         // seconds until fully faded

    void start() override;
    void update() override;

private:
    float age_ = 0;
    float startAlpha_ = 1;
};
