#pragma once
#include "platform/GameObject.h"
#include "platform/Routine.h"

// A loading bar that fills over five seconds; it then hides itself unless it is named "MainLoading".
class loadingscreen : public hx::ComponentOf<loadingscreen, hx::Behaviour> {
public:
    hx::ObjectRef countdownImage; // an image whose fill amount shows the progress
    float duration = 5;

    void start() override;

private:
    hx::Routine fill();
};
