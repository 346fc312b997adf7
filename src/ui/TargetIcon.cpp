/*
 * Picks a sprite by target kind, which comes from InitScript on the map scene and from LevelData
 * in other scenes.
 */
#include "ui/TargetIcon.h"

#include "core/SceneNames.h"
#include "level/LevelData.h"
#include "platform/Engine.h"
#include "platform/ui/UiImage.h"
#include "progress/InitScript.h"

using InitScriptName::InitScript;

int TargetIcon::targetKind() {
    if (auto* e = hx::Engine::currentOrNull(); e && e->sceneName() == SceneNames::Map) {
        InitScript* init = InitScript::Instance.get();
        return init ? int(init->currentTarget) : int(Target::Top);
    }
    return int(LevelData::mode);
}

void TargetIcon::show() {
    auto* image = gameObject().getComponent<hx::UiImage>();
    const int kind = targetKind();
    // A kind without art here, or one beyond the end of targets, leaves the current sprite in
    // place.
    if (!image || kind < 0 || kind > 1 || std::size_t(kind) >= targets.size()) return;
    image->sprite = targets[std::size_t(kind)];
    image->setNativeSize();
}
