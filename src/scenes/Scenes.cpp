#include "scenes/Scenes.h"

#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/view/Camera.h"
#include "platform/view/SpriteRenderer.h"
#include "scenes/CameraFit.h"
#include "scenes/MapScene.h"
#include "scenes/SceneKit.h"
#include "scenes/StartScene.h"

using namespace hexpop::kit;

namespace hexpop {

void registerScenes(hx::Engine& engine) {
    engine.registerScene(0, std::string(kStartSceneName), buildStartScreen);
    engine.registerScene(1, std::string(kMapSceneName), buildMapScene);
    engine.registerScene(2, std::string(kGameSceneName), buildGameScene);
}

// The title screen. The consent panel, loading screens and the level map come with the start flow;
// until then "Play" opens the chosen level (the stored "OpenLevel", else level 1).
void buildStartScene(hx::Engine& e) {
    hx::GameObject& camera = object(e, "Main Camera", nullptr, {0, 0, -10});
    camera.setTag("MainCamera");
    camera.addComponent<hx::Camera>();
    camera.addComponent<CameraFit>();
    sprite(object(e, "Background", nullptr, {0, 0, 10}), "background_start", {9.2f, 16.4f}, -100);

    hx::GameObject& canvas = object(e, "Canvas");
    canvas.addComponent<hx::Canvas>();
    auto& logo = uiObject(e, "Logo", canvas, {0.5f, 0.5f}, {0, 220}, {440, 180}).addComponent<hx::UiImage>("logo");
    logo.preserveAspect = true;
    hx::GameObject& play = uiObject(e, "PlayMain", canvas, {0.5f, 0.5f}, {0, -160}, {260, 96});
    play.addComponent<hx::UiImage>("button_green");
    play.addComponent<hx::UiButton>().onClick = [] { hx::Engine::current().loadScene(std::string(kGameSceneName)); };
    auto& label = uiObject(e, "Label", play, {0.5f, 0.5f}, {0, 4}, {240, 80}).addComponent<hx::UiText>();
    label.text = "Play";
    label.fontSize = 42;
    label.outline = {0.1f, 0.35f, 0.1f, 1};
    label.outlineWidth = 3;
}

} // namespace hexpop
