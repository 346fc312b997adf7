#pragma once
// What every level map test starts from: an engine with a camera of 8 x 14.2 units, an empty store,
// no input, and nothing picked; and the button template the map copies for each level (a lock and
// three hidden stars).
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/map/LevelMap.h"
#include "platform/view/Camera.h"
#include "platform/view/SpriteRenderer.h"

namespace support {

struct MapFixture : ::testing::Test {
    hx::Engine engine;

    void SetUp() override {
        hx::Prefs::useMemoryStore();
        hx::Input::reset();
        hx::LevelMap::levelSelected.clear();
        hx::LevelMap::rememberedMarkerLevel = 0;
        hx::GameObject& cam = engine.create("Main Camera");
        cam.setTag("MainCamera");
        cam.setLocalPosition({0, 0, -10});
        cam.addComponent<hx::Camera>().orthographicSize = 7.1f;
    }
    void TearDown() override {
        hx::LevelMap::levelSelected.clear();
        hx::LevelMap::rememberedMarkerLevel = 0;
        hx::Input::reset();
    }
    hx::GameObject& buttonTemplate() {
        hx::GameObject& t = engine.createTemplate("Button");
        t.addComponent<hx::SpriteRenderer>().sprite = {"level_button", {1.1f, 1.1f}};
        engine.create("Lock", &t);
        for (int k = 1; k <= 3; ++k) engine.create(fmt::format("Star{}", k), &t).setActive(false);
        return t;
    }
};

} // namespace support
