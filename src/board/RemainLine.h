#pragma once
#include "platform/GameObject.h"
#include "platform/anim/LineRenderer.h"

// The horizontal line across the top of the play area.
class RemainLine : public hx::ComponentOf<RemainLine, hx::Behaviour> {
public:
    hx::LineRenderer* line = nullptr; // taken from this object when it starts

    void start() override;
    // Shortens the line by step / 2 at each end.
    void UpdateLine(float step);
    // Back to its full width.
    void ResetLine();

private:
    void draw(float halfWidth);
};
