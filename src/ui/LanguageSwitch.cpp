/*
 * Steps through the available languages in a ring and keeps the label on the name of the current
 * one, which is read afresh on each update.
 */
#include "ui/LanguageSwitch.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Translate.h"
#include "platform/ui/UiText.h"

std::vector<std::string> LanguageSwitch::choices(bool dev) {
    std::vector<std::string> out = hx::i18n::available();
    if (!dev) out.erase(std::remove(out.begin(), out.end(), "pseudo"), out.end());
    return out;
}

void LanguageSwitch::next() {
    const auto all = choices(gameObject().engine().devMode());
    if (all.empty()) return;
    auto it = std::find(all.begin(), all.end(), hx::i18n::language());
    // The last language wraps to the first, and so does one that is not in the list, such as
    // "pseudo" in use without dev mode.
    const std::string code = it == all.end() || std::next(it) == all.end() ? all.front() : *std::next(it);
    hx::i18n::choose(code);
    gameObject().engine().events().add("language", {{"language", hx::i18n::language()}});
}

void LanguageSwitch::update() {
    if (hx::GameObject* o = label.get())
        if (auto* t = o->getComponent<hx::UiText>()) {
            const std::string name = hx::i18n::nativeName(hx::i18n::language());
            if (t->text != name) t->text = name;
        }
}
