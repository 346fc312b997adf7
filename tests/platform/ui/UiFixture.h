#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "FakeBackend.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/view/RenderSystem.h"

namespace hx::testing {

// An engine with a recording backend and one 540x960 canvas named "Canvas".
struct UiFixture : ::testing::Test {
    Engine engine;
    FakeBackend backend;
    GameObject* canvas = nullptr;

    UiFixture() {
        engine.system<RenderSystem>().setBackend(&backend);
        canvas = &engine.create("Canvas");
        canvas->addComponent<Canvas>();
    }
    ~UiFixture() override { engine.system<RenderSystem>().setBackend(nullptr); }

    UiSystem& ui() { return engine.system<UiSystem>(); }

    // A child element anchored at a point of its parent, with its pivot at the centre.
    GameObject& element(std::string name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 position = {}) {
        GameObject& o = engine.create(std::move(name), parent ? parent : canvas);
        auto& r = o.addComponent<UiRect>();
        r.setAnchor(anchor);
        r.sizeDelta = size;
        o.setLocalPosition({position.x, position.y, 0});
        return o;
    }

    PixelRect rectOf(const GameObject& o) {
        auto r = ui().screenRect(o);
        EXPECT_TRUE(r.has_value()) << o.name();
        return r.value_or(PixelRect{});
    }

    void frame() { engine.frame(1.f / 60); }
};

// A behaviour that counts the named operations it is sent.
struct Recorder : ComponentOf<Recorder, Behaviour> {
    std::vector<std::string> calls;
    std::string accepts; // empty: accepts everything
    std::function<void()> onCall;
    bool call(std::string_view op) override {
        if (!accepts.empty() && op != accepts) return false;
        calls.emplace_back(op);
        if (onCall) onCall();
        return true;
    }
    int count(std::string_view op) const {
        int n = 0;
        for (auto& c : calls) n += c == op;
        return n;
    }
};

inline void expectRect(const PixelRect& got, const PixelRect& want, std::string_view what) {
    EXPECT_NEAR(got.left, want.left, 0.01f) << what;
    EXPECT_NEAR(got.top, want.top, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

} // namespace hx::testing
