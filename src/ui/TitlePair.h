#pragma once
#include <string>

#include "platform/GameObject.h"
#include "platform/ObjectRef.h"

// Two texts read as one title ("Level" and the level's number, each its own label): keeps the pair
// centred on its parent's middle whatever the number's width, the first label right-aligned and the
// second left-aligned with `gap` between them.
class TitlePair : public hx::ComponentOf<TitlePair, hx::Behaviour> {
public:
    hx::ObjectRef first, second;
    float gap = 10;
    float centreX = 0; // the x of the pair's middle in the parent

    void update() override;
    // After the counters have set the frame's text.
    int executionOrder() const override { return 45; }

    // The centres of the two label boxes (of widths firstBox and secondBox) for texts of these widths.
    static void layout(float firstText, float secondText, float firstBox, float secondBox, float gap, float centreX,
                       float& firstAt, float& secondAt);

private:
    std::string laidOutFor_;
    bool laidOut_ = false;
};
