#include "platform/ui/BackKey.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"

namespace hx {

BackKey::BackKey() : engine_(Engine::currentOrNull()) {
    Input::setBackFilter(&BackKey::takenOnScreen);
}

BackKey::~BackKey() = default; // the filter asks the running engine, so it never reaches a gone one

bool BackKey::takenOnScreen() {
    Engine* e = Engine::currentOrNull();
    BackKey* key = e ? e->findSystem<BackKey>() : nullptr;
    return key && key->target().takesPress();
}

BackKey::Target BackKey::target() const {
    Target t;
    if (!engine_) return t;
    if (auto* ui = engine_->findSystem<UiSystem>()) {
        // The topmost back button a press could reach: a dialog covers the ones below it.
        const auto buttons = ui->reachableButtons();
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
            if (auto* b = it->first->getComponent<UiButton>(); b && b->back) {
                t.button = it->first;
                return t;
            }
    }
    t.held = engine_->findObjectOfType<BackKeyStop>() != nullptr;
    return t;
}

void BackKey::lateFrame(float) {
    if (!engine_ || !Input::keyDown(Key::Escape) || Input::backUsed()) return;
    const Target t = target();
    Input::consumeBack();
    if (t.button) {
        if (auto* b = t.button->getComponent<UiButton>()) b->click();
    } else if (!t.held) {
#if !defined(__EMSCRIPTEN__)
        engine_->quit(); // nothing open: the back key leaves the game (a web page is never closed by it)
#endif
    }
}

} // namespace hx
