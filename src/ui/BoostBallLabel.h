#pragma once
#include "platform/GameObject.h"

// Names the boost the ball ready to shoot carries ("Colour bomb", "Fire ball") under the launcher, so
// the boost shows in words and not only by the ball's look. Hidden while the ball is a plain one.
class BoostBallLabel : public hx::ComponentOf<BoostBallLabel, hx::Behaviour> {
public:
    hx::ObjectRef slot;  // the launcher slot watched (a Grid): "boxCatapult"
    hx::ObjectRef label; // the text (its object is shown and hidden with the boost)

    void start() override { refresh(); }
    void update() override { refresh(); }
    int executionOrder() const override { return 40; }

    // The words for a boost number of `ball::boost()` (1 colour, 2 fire); empty for none.
    static const char* wordsFor(int boost);

private:
    void refresh();
};
