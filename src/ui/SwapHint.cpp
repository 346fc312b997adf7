/*
 * Copies the slot's Busy() state each frame to the graphics on this object and its direct
 * children; a missing slot or Grid counts as empty.
 */
#include "ui/SwapHint.h"

#include "board/Grid.h"
#include "platform/ui/UiGraphic.h"

void SwapHint::refresh() {
    hx::GameObject* s = slot.get();
    const Grid* grid = s ? s->getComponent<Grid>() : nullptr;
    const bool held = grid && grid->Busy();
    for (auto* g : gameObject().getComponents<hx::UiGraphic>()) g->setEnabled(held);
    for (auto* child : gameObject().children())
        for (auto* g : child->getComponents<hx::UiGraphic>()) g->setEnabled(held);
}
