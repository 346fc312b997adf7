/*
 * Builds a hidden error window on the canvas and reveals it once the engine reports a failure. The
 * builder lays out the title and an empty message, then puts a watcher on the canvas itself, since
 * the panel starts inactive. Each update polls the engine's failure message; the first non-empty
 * one is wrapped, written into the message label and shown.
 */
#include "scenes/LevelErrorPanel.h"

#include <string>

#include "core/Gettext.h"
#include "platform/Engine.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiText.h"
#include "scenes/SceneKit.h"

using namespace hexpop::kit;

namespace hexpop {

namespace {

hx::UiText& label(hx::Engine& e, std::string name, hx::GameObject& parent, hx::Vec2 anchor, hx::Vec2 offset,
                  hx::Vec2 size, float fontSize, hx::Color color) {
    hx::GameObject& o = uiObject(e, std::move(name), parent, anchor, offset, size);
    auto& t = o.addComponent<hx::UiText>();
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

// Breaks a sentence into lines of about `width` characters at spaces.
std::string wrap(const std::string& text, std::size_t width) {
    std::string out, line;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = text.find(' ', pos);
        std::string word = text.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        // The 1 is the joining space: at width 36, a line of 30 still takes a 5-byte word (36) but
        // not a 6-byte one. Sizes are bytes, so accented text breaks earlier. A word longer than
        // the width stays whole on its own line.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        if (next == std::string::npos) break;
        pos = next + 1;
    }
    return out + line;
}

// Shows the error panel once the game has failed (a window run keeps going so the player can read it).
class LevelErrorWatcher : public hx::ComponentOf<LevelErrorWatcher, hx::Behaviour> {
public:
    void update() override {
        hx::Engine& e = gameObject().engine();
        if (shown_ || e.failureMessage().empty()) return;
        // Latched before the lookup, so the panel is filled once and later messages don't replace
        // the first.
        shown_ = true;
        if (auto* panel = gameObject().findChild("LevelError")) {
            if (auto* m = panel->findChild("Window/Message"))
                m->getComponent<hx::UiText>()->text = wrap(e.failureMessage(), 36);
            panel->setActive(true);
        }
    }

private:
    bool shown_ = false;
};

} // namespace

void buildLevelErrorPanel(hx::Engine& e, hx::GameObject& canvas) {
    hx::GameObject& panel = e.create("LevelError", &canvas);
    panel.addComponent<hx::UiPanel>("", hx::Color{0.05f, 0.05f, 0.15f, 0.7f});
    hx::GameObject& window = uiObject(e, "Window", panel, {0.5f, 0.5f}, {0, 0}, {480, 320});
    window.addComponent<hx::UiPanel>("panel");
    label(e, "Title", window, {0.5f, 1}, {0, -60}, {440, 60}, 34, {0.7f, 0.15f, 0.1f, 1}).text =
        _("This level cannot be played");
    // The watcher finds this label by the path "Window/Message", so the names must match.
    label(e, "Message", window, {0.5f, 0.5f}, {0, -20}, {440, 160}, 22, {0.3f, 0.2f, 0.1f, 1});
    panel.setActive(false);
    canvas.addComponent<LevelErrorWatcher>();
}

} // namespace hexpop
