/*
 * Builds two dialogs on the level's canvas, both hidden at first: the goal panel shown before play
 * and the error panel for a level that failed. Activating the goal panel runs its onEnable, which
 * fills in the labels from the current level data; its button sends "Stop", which sets the game to
 * playing and hides the panel again. The error panel is raised by a watcher on the canvas that
 * polls the engine for a failure message. Both behaviours find their labels by child path, so the
 * names given by the build functions have to match.
 */
#include "scenes/PreLevelPanel.h"

#include <string>

#include "core/ModeGame.h"
#include "core/ObjectNames.h"
#include "core/SoundBase.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiText.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "scenes/SceneKit.h"
#include "ui/TargetIcon.h"

using namespace hexpop::kit;

namespace hexpop {

namespace {

// Declared early because onEnable below uses it. Unnamed namespaces in one source file are the
// same namespace, so this matches the definition further down.
std::string wrap(const std::string& text, std::size_t width);

// The pre-level panel: fills in the level's goal each time it is shown; its button closes it and
// starts play ("Stop").
class PreLevelPanelText : public hx::ComponentOf<PreLevelPanelText, hx::Behaviour> {
public:
    // The button knows its action only by name. False tells the caller that this behaviour does
    // not handle the operation.
    bool call(std::string_view operation) override {
        if (operation != "Stop") return false;
        Stop();
        return true;
    }

    // Each singleton is checked, so the panel still closes without sound or game objects. The
    // second swish is the closing sound, hence the check for more than one clip.
    void Stop() {
        if (SoundBase::Instance && SoundBase::Instance->swish.size() > 1)
            SoundBase::Instance->PlayOneShot(SoundBase::Instance->swish[1]);
        if (GamePlay::Instance) GamePlay::Instance->GameStatus(GameState::Playing);
        gameObject().setActive(false);
    }

    // Runs at each activation, so the level data must be loaded before the panel is shown; later
    // changes do not reach the labels until it is shown again.
    void onEnable() override {
        hx::GameObject& o = gameObject();
        if (SoundBase::Instance && !SoundBase::Instance->swish.empty())
            SoundBase::Instance->PlayOneShot(SoundBase::Instance->swish[0]);
        // Without a mainscript the title falls back to level 1.
        int level = mainscript::Instance ? mainscript::Instance->currentLevel : 1;
        if (auto* title = o.findChild("Window/Title"))
            title->getComponent<hx::UiText>()->text = "Level " + std::to_string(level);
        // A mode with no goal text of its own gets the general one. At 16 characters "Free the
        // animals" fits the width of 18 and stays on one line.
        std::string goal(Modes::goalText(LevelData::mode));
        if (goal.empty()) goal = "Free the animals";
        if (auto* text = o.findChild("Window/Goal")) text->getComponent<hx::UiText>()->text = wrap(goal, 18);
        if (auto* moves = o.findChild("Window/Moves"))
            moves->getComponent<hx::UiText>()->text = std::to_string(int(LevelData::LimitAmount.get())) + " moves";
    }
};

// Unlike the kit's text(), this takes an anchor, so a title can hang from the window's top edge.
// The text is left for the caller or a behaviour to fill in.
hx::UiText& label(hx::Engine& e, std::string name, hx::GameObject& parent, hx::Vec2 anchor, hx::Vec2 offset,
                  hx::Vec2 size, float fontSize, hx::Color color) {
    hx::GameObject& o = uiObject(e, std::move(name), parent, anchor, offset, size);
    auto& t = o.addComponent<hx::UiText>();
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

} // namespace

namespace {

// Breaks a sentence into lines of about `width` characters at spaces.
std::string wrap(const std::string& text, std::size_t width) {
    // Words gather in `line` until the next one, with its space, would exceed the width. At width
    // 12, "Free the" has 8 characters and "animals" would make 16, so it starts a new line. A word
    // longer than the width is not split, and the result has no newline at its end.
    std::string out, line;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = text.find(' ', pos);
        std::string word = text.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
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
        // Latched before the panel is looked up, so the work is done once: the first message stays
        // and later frames return early.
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

// The panel covers a window holding ribbon, title, goal, moves and button. The number of the
// level, the goal and the moves are left empty here, because onEnable writes them.
void buildPreLevelPanel(hx::Engine& e, hx::GameObject& canvas) {
    hx::GameObject& panel = e.create(std::string(ObjectNames::PreTutorial), &canvas);
    panel.addComponent<hx::UiPanel>("", hx::Color{0.05f, 0.05f, 0.15f, 0.55f});
    panel.addComponent<PreLevelPanelText>();
    hx::GameObject& window = uiObject(e, "Window", panel, {0.5f, 0.5f}, {0, 20}, {440, 420});
    window.addComponent<hx::UiPanel>("panel");
    hx::GameObject& ribbon = uiObject(e, "Ribbon", window, {0.5f, 1}, {0, -10}, {380, 100});
    ribbon.addComponent<hx::UiImage>("panel_header");
    label(e, "Title", window, {0.5f, 1}, {0, -16}, {360, 60}, 40, hx::Color::white()).outline = {0.45f, 0.1f, 0.1f, 1};
    window.findChild("Title")->getComponent<hx::UiText>()->outlineWidth = 3;
    // The goal's picture, as on the display's target counter.
    auto& goalIcon =
        uiObject(e, "GoalIcon", window, {0.5f, 0.5f}, {0, 88}, {72, 72}).addComponent<hx::UiImage>("animal");
    goalIcon.preserveAspect = true;
    goalIcon.gameObject().addComponent<TargetIcon>().targets = {"target_star", "ball_centerball"};
    label(e, "Goal", window, {0.5f, 0.5f}, {0, 16}, {400, 84}, 32, {0.45f, 0.22f, 0.08f, 1});
    label(e, "Moves", window, {0.5f, 0.5f}, {0, -52}, {400, 40}, 26, {0.55f, 0.35f, 0.15f, 1});
    hx::GameObject& play = uiObject(e, "PlayButton", window, {0.5f, 0}, {0, 80}, {240, 84});
    play.addComponent<hx::UiImage>("button_green");
    // Dismissing the panel starts play: "Stop" of the panel's behaviour (found on its ancestors).
    play.addComponent<hx::UiButton>("Stop");
    auto& text = label(e, "Label", play, {0.5f, 0.5f}, {0, 4}, {220, 70}, 36, hx::Color::white());
    text.text = "Play";
    text.outline = {0.1f, 0.35f, 0.1f, 1};
    text.outlineWidth = 3;
    // Hidden only after all children exist; activating it later is what triggers the filling in.
    panel.setActive(false);
}

void buildLevelErrorPanel(hx::Engine& e, hx::GameObject& canvas) {
    hx::GameObject& panel = e.create("LevelError", &canvas);
    panel.addComponent<hx::UiPanel>("", hx::Color{0.05f, 0.05f, 0.15f, 0.7f});
    hx::GameObject& window = uiObject(e, "Window", panel, {0.5f, 0.5f}, {0, 0}, {480, 320});
    window.addComponent<hx::UiPanel>("panel");
    label(e, "Title", window, {0.5f, 1}, {0, -60}, {440, 60}, 34, {0.7f, 0.15f, 0.1f, 1}).text =
        "This level cannot be played";
    label(e, "Message", window, {0.5f, 0.5f}, {0, -20}, {440, 160}, 22, {0.3f, 0.2f, 0.1f, 1});
    panel.setActive(false);
    // The watcher sits on the canvas and not on the panel, because the panel is inactive until the
    // watcher itself activates it.
    canvas.addComponent<LevelErrorWatcher>();
}

} // namespace hexpop
