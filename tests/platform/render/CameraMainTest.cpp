#include <gtest/gtest.h>
#include <memory>

#include "platform/Engine.h"
#include "platform/view/Camera.h"

using namespace hx;

namespace {

GameObject& cameraObject(Engine& e, const char* name, bool tagged = true) {
    GameObject& o = e.create(name);
    if (tagged) o.setTag("MainCamera");
    o.addComponent<Camera>();
    return o;
}

// The main camera is the first camera of the oldest active, not destroyed object tagged "MainCamera",
// whichever way cameras came and went.
TEST(CameraMain, OldestActiveTaggedCameraWins) {
    Engine e;
    EXPECT_EQ(Camera::main(), nullptr);
    cameraObject(e, "untagged", false);
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject& first = cameraObject(e, "first");
    GameObject& second = cameraObject(e, "second");
    first.addComponent<Camera>(); // a second camera on the same object is never the main one
    EXPECT_EQ(Camera::main(), first.getComponent<Camera>());
    first.setActive(false);
    EXPECT_EQ(Camera::main(), second.getComponent<Camera>());
    first.setActive(true);
    EXPECT_EQ(Camera::main(), first.getComponent<Camera>());
    e.destroy(first);
    EXPECT_EQ(Camera::main(), second.getComponent<Camera>()); // as soon as its destruction is asked for
    e.frame(1.f / 60);
    EXPECT_EQ(Camera::main(), second.getComponent<Camera>());
    second.setTag("Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    // A camera added to a live object, and one on an object copied from a template.
    GameObject& late = e.create("late");
    late.setTag("MainCamera");
    late.addComponent<Camera>();
    GameObject& tmpl = e.createTemplate("tmpl");
    tmpl.setTag("MainCamera");
    tmpl.addComponent<Camera>();
    EXPECT_EQ(Camera::main(), late.getComponent<Camera>());
    e.destroy(late);
    e.frame(1.f / 60);
    EXPECT_EQ(Camera::main(), nullptr); // the template is not in the scene
    GameObject& copy = e.instantiate(tmpl);
    EXPECT_EQ(Camera::main(), copy.getComponent<Camera>());
}

// Each engine answers with its own cameras (a test may keep two engines).
TEST(CameraMain, OnlyTheCurrentEnginesCameras) {
    auto older = std::make_unique<Engine>();
    GameObject& old = cameraObject(*older, "old");
    EXPECT_EQ(Camera::main(), old.getComponent<Camera>());
    {
        Engine newer;
        EXPECT_EQ(Camera::main(), nullptr);
        GameObject& mine = cameraObject(newer, "mine");
        EXPECT_EQ(Camera::main(), mine.getComponent<Camera>());
    }
    EXPECT_EQ(Camera::main(), old.getComponent<Camera>());
}

} // namespace
