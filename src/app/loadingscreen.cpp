/*
 * Runs a routine from start() that raises an image's fill from 0 to 1, one step a frame, then logs
 * "loading_done" and may switch its own object off.
 */
#include "app/loadingscreen.h"

#include <algorithm>

#include "core/SceneNames.h"
#include "platform/Engine.h"
#include "platform/ui/UiImage.h"

void loadingscreen::start() {
    startRoutine(fill());
}

hx::Routine loadingscreen::fill() {
    hx::Engine& e = gameObject().engine();
    float t = 0;
    while (t <= 1) {
        if (hx::GameObject* o = countdownImage.get())
            if (auto* img = o->getComponent<hx::UiImage>()) img->fillAmount = t;
        // At the default duration of 5, a frame of 0.1 s adds 0.02.
        t += e.deltaTime() / duration;
        co_await hx::NextFrame{};
    }
    // The last value drawn in the loop can fall short of 1, so the full bar is set here.
    if (hx::GameObject* o = countdownImage.get())
        if (auto* img = o->getComponent<hx::UiImage>()) img->fillAmount = 1;
    e.events().add("loading_done", {{"object", gameObject().name()}, {"t", t}});
    if (gameObject().name() != SceneNames::MainLoading) gameObject().setActive(false);
}
