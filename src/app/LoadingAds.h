#pragma once
#include <vector>

#include "platform/GameObject.h"

// Hides the first of its panels three seconds after its scene starts.
class LoadingAds : public hx::ComponentOf<LoadingAds, hx::Behaviour> {
public:
    std::vector<hx::ObjectRef> Panel;
    float delay = 3;

    void start() override;
    bool call(std::string_view operation) override;
};
