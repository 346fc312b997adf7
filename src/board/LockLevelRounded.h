#pragma once
#include "platform/GameObject.h"

// The rotating round field. The turning itself comes with its own code; until then the component
// only marks "-Meshes" of a rounded level.
class LockLevelRounded : public hx::ComponentOf<LockLevelRounded, hx::Behaviour> {
public:
    static LockLevelRounded* Instance;
    void awake() override { Instance = this; }
};
