/*
 * Converts a world point to screen and then to canvas coordinates, and puts the element there plus
 * its offset. Nothing moves unless a main camera, the element's own rect and a canvas above it are
 * all found.
 */
#include "ui/HudWorldAnchor.h"

#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/view/Camera.h"

void HudWorldAnchor::place() {
    const hx::Camera* camera = hx::Camera::main();
    auto* rect = gameObject().getComponent<hx::UiRect>();
    const hx::Canvas* canvas =
        gameObject().parent() ? gameObject().parent()->getComponentInParent<hx::Canvas>() : nullptr;
    if (!camera || !rect || !canvas) return;
    auto& ui = gameObject().engine().system<hx::UiSystem>();
    const hx::Vec2 at = ui.screenToCanvas(*canvas, camera->worldToScreen(world));
    rect->setAnchor({0.5f, 0.5f});
    rect->setAnchoredPosition({at.x + offset.x, at.y + offset.y});
}
