#pragma once
#include "platform/GameObject.h"

// Keeps the play area (8 units wide, 12 high, centred on the camera) in view: a window taller than
// 2:3 shows more height, a wider one more width.
class CameraFit : public hx::ComponentOf<CameraFit, hx::Behaviour> {
public:
    float width = 8, height = 12;
    void awake() override { fit(); }
    void update() override { fit(); }
    void fit();
};
