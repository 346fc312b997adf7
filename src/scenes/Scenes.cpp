/*
 * Hands the engine a builder for each scene under its index and name; the builders are passed on
 * here, not run.
 */
#include "scenes/Scenes.h"

#include "core/GameSounds.h"
#include "platform/Engine.h"
#include "scenes/MapScene.h"
#include "scenes/ParticlesScene.h"
#include "scenes/StartScene.h"

namespace hexpop {

void registerScenes(hx::Engine& engine) {
    InstallGameSounds(); // before any scene plays a clip
    engine.registerScene(SceneNames::StartIndex, std::string(SceneNames::Start), buildStartScreen);
    engine.registerScene(SceneNames::MapIndex, std::string(SceneNames::Map), buildMapScene);
    engine.registerScene(SceneNames::GameIndex, std::string(SceneNames::Game), buildGameScene);
    // Index 3 comes from ParticlesScene.h, so it must stay distinct from the SceneNames indices.
    engine.registerScene(kParticlesSceneIndex, std::string(kParticlesScene), buildParticlesScene);
}

} // namespace hexpop
