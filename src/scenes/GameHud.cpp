#include "scenes/GameHud.h"

#include <string>

#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "play/mainscript.h"
#include "scenes/SceneKit.h"

using namespace hexpop::kit;

namespace hexpop {

namespace {

class GameHud : public hx::ComponentOf<GameHud, hx::Behaviour> {
public:
    void update() override {
        hx::GameObject& o = gameObject();
        auto set = [&](const char* path, const std::string& text) {
            if (auto* c = o.findChild(path))
                if (auto* t = c->getComponent<hx::UiText>()) t->text = text;
        };
        int level = mainscript::Instance ? mainscript::Instance->currentLevel : 1;
        set("Level", "Level " + std::to_string(level));
        set("Moves", std::to_string(int(LevelData::LimitAmount.get())));
        set("Score", std::to_string(mainscript::Score()));
    }
};

hx::UiText& text(hx::Engine& e, const char* name, hx::GameObject& parent, hx::Vec2 anchor, hx::Vec2 offset,
                 hx::Vec2 size, float fontSize) {
    auto& t = uiObject(e, name, parent, anchor, offset, size).addComponent<hx::UiText>();
    t.fontSize = fontSize;
    t.outline = {0.12f, 0.08f, 0.3f, 1};
    t.outlineWidth = 2;
    return t;
}

} // namespace

void buildGameHud(hx::Engine& e, hx::GameObject& canvas) {
    hx::GameObject& hud = uiObject(e, "Hud", canvas, {0.5f, 1}, {0, -46}, {540, 92});
    hud.addComponent<hx::UiImage>("score_frame");
    text(e, "Level", hud, {0, 0.5f}, {90, 0}, {160, 50}, 26);
    auto& icon =
        uiObject(e, "MovesIcon", hud, {0.5f, 0.5f}, {-34, 0}, {44, 44}).addComponent<hx::UiImage>("icon_moves");
    icon.preserveAspect = true;
    text(e, "Moves", hud, {0.5f, 0.5f}, {22, 0}, {80, 56}, 38);
    text(e, "Score", hud, {1, 0.5f}, {-90, 0}, {160, 50}, 28);
    // The stars reached so far, shown by the controller as the score passes each threshold.
    for (int i = 0; i < 3; ++i) {
        hx::GameObject& star =
            uiObject(e, "StarIndicator" + std::to_string(i), hud, {1, 0}, {-130.f + 40.f * float(i), 4}, {34, 34});
        star.addComponent<hx::UiImage>("star_full").preserveAspect = true;
        star.setActive(false);
    }
    hud.addComponent<GameHud>();
}

} // namespace hexpop
