#pragma once
#include <gtest/gtest.h>

#include "../ui/FakeBackend.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/view/Camera.h"
#include "platform/view/RenderSystem.h"

namespace hx::testing {

// An engine drawing into a 540x960 recording backend through a main camera at the origin with an
// orthographic size of 5, so one world unit is 96 pixels and the world origin is pixel (270, 480).
struct WorldDrawFixture : ::testing::Test {
    Engine engine;
    FakeBackend backend;
    Camera* camera = nullptr;

    WorldDrawFixture() {
        engine.system<RenderSystem>().setBackend(&backend);
        auto& cam = engine.create("Main Camera");
        cam.setTag("MainCamera");
        camera = &cam.addComponent<Camera>();
        camera->orthographicSize = 5;
    }
    ~WorldDrawFixture() override { engine.system<RenderSystem>().setBackend(nullptr); }
    void frames(int n, float dt = 0.125f) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
};

} // namespace hx::testing
