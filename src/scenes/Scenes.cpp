#include "scenes/Scenes.h"

#include <vector>

#include "core/ObjectNames.h"
#include "core/SoundBase.h"
#include "core/Target.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/view/Camera.h"
#include "platform/view/SpriteRenderer.h"
#include "progress/InitScript.h"
#include "progress/PlayerKeys.h"
#include "scenes/CameraFit.h"
#include "scenes/Dialogs.h"
#include "scenes/SceneKit.h"
#include "ui/AnimationManager.h"

using namespace hexpop::kit;

namespace hexpop {

namespace {

// The goal of each shipped level (entry 0 unused): 0 clears the top, 1 rescues the Big Cherry
// Monster, 2 frees the animals. The level map will carry the same table.
const std::vector<Target> kLevelTargets = {
    Target::Top,    Target::Top, Target::Top, Target::Top,    Target(2),   Target::Cherry, Target::Top,    Target::Top,
    Target::Cherry, Target(2),   Target::Top, Target::Cherry, Target::Top, Target(2),      Target::Cherry, Target::Top};

// The level the start screen offers: the first one without a star yet, else the last one.
int nextLevelToPlay() {
    const int last = int(kLevelTargets.size()) - 1;
    for (int level = 1; level <= last; ++level)
        if (hx::Prefs::getInt(PlayerKeys::StarsKey(level), 0) == 0) return level;
    return last;
}

// Until the level map exists its choice is made here: the level is stored as the map stores it and
// the play dialog opens for it.
void openPlayDialog(hx::Engine& e) {
    hx::GameObject* canvas = e.find(ObjectNames::Canvas);
    hx::GameObject* menu = canvas ? canvas->findChild(ObjectNames::MenuPlay) : nullptr;
    if (!menu || AnimationManager::IsOpen(*menu)) return;
    const int level = nextLevelToPlay();
    hx::Prefs::setInt(PlayerKeys::OpenLevel, level);
    hx::Prefs::save();
    if (auto* init = InitScriptName::InitScript::Instance.get())
        init->currentTarget = kLevelTargets[std::size_t(level)];
    AnimationManager::Show(*menu);
}

} // namespace

void registerScenes(hx::Engine& engine) {
    engine.registerScene(SceneNames::StartIndex, std::string(SceneNames::Start), buildStartScene);
    // The level map comes with its own issue; until then "map" leads to the start screen.
    engine.registerScene(SceneNames::MapIndex, std::string(SceneNames::Map), buildStartScene);
    engine.registerScene(SceneNames::GameIndex, std::string(SceneNames::Game), buildGameScene);
}

// The title screen. It stands in for the level map too: "Play" opens the play dialog for the next
// level to play, with its stars, goal and lives; the settings sit in the corner.
void buildStartScene(hx::Engine& e) {
    SoundBase::ensure(e);
    hx::GameObject& camera = object(e, "Main Camera", nullptr, {0, 0, -10});
    camera.setTag("MainCamera");
    camera.addComponent<hx::Camera>();
    camera.addComponent<CameraFit>();
    // The player's lives, gems and boosts, and the targets of the levels.
    camera.addComponent<InitScriptName::InitScript>().targets = kLevelTargets;
    sprite(object(e, "Background", nullptr, {0, 0, 10}), "background_start", {9.2f, 16.4f}, -100);

    hx::GameObject& canvas = object(e, std::string(ObjectNames::Canvas));
    canvas.addComponent<hx::Canvas>();
    auto& logo = uiObject(e, "Logo", canvas, {0.5f, 0.5f}, {0, 220}, {440, 180}).addComponent<hx::UiImage>("logo");
    logo.preserveAspect = true;
    hx::GameObject& play = uiObject(e, "PlayMain", canvas, {0.5f, 0.5f}, {0, -160}, {260, 96});
    play.addComponent<hx::UiImage>("button_green");
    play.addComponent<hx::UiButton>().onClick = [&e] {
        if (SoundBase::Instance) SoundBase::Instance->PlayOneShot(SoundBase::Instance->click);
        openPlayDialog(e);
    };
    auto& label = uiObject(e, "Label", play, {0.5f, 0.5f}, {0, 4}, {240, 80}).addComponent<hx::UiText>();
    label.text = "Play";
    label.fontSize = 42;
    label.outline = {0.1f, 0.35f, 0.1f, 1};
    label.outlineWidth = 3;
    buildMapDialogs(e, canvas);

    // The scene's own loop; while this screen stands in for the map it plays the map's loop there.
    auto& music = object(e, std::string(ObjectNames::Music)).addComponent<hx::AudioSource>();
    music.clip = e.sceneName() == SceneNames::Map ? "music_map" : "music_start";
    music.loop = true;
    music.playOnAwake = true;
}

} // namespace hexpop
