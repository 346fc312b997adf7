/*
 * Every frame, the boost of the ball held in the watched slot is looked up and turned into label
 * text, and the graphics are switched to match.
 */
#include "ui/BoostBallLabel.h"

#include "balls/ball.h"
#include "board/Grid.h"
#include "core/Gettext.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiText.h"

const char* BoostBallLabel::wordsFor(int boost) {
    switch (boost) {
    case 1:
        return N_("Colour bomb");
    case 2:
        return N_("Fire ball");
    default:
        return "";
    }
}

// A missing slot, Grid, ball object or ball component counts as boost 0, whose empty words hide
// the label.
void BoostBallLabel::refresh() {
    hx::GameObject* s = slot.get();
    const Grid* grid = s ? s->getComponent<Grid>() : nullptr;
    hx::GameObject* held = grid ? grid->Busy() : nullptr;
    const ball* b = held ? held->getComponent<ball>() : nullptr;
    const char* words = wordsFor(b ? b->boost() : 0);
    const bool shown = *words != 0;
    if (hx::GameObject* l = label.get())
        if (auto* t = l->getComponent<hx::UiText>()) {
            t->text = words;
            t->translate = true;
        }
    // Only this object's own graphics and those of its direct children are switched.
    for (auto* g : gameObject().getComponents<hx::UiGraphic>()) g->setEnabled(shown);
    for (auto* child : gameObject().children())
        for (auto* g : child->getComponents<hx::UiGraphic>()) g->setEnabled(shown);
}
