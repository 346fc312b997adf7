#pragma once
#include <functional>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace hx {

// A clickable element. A click (pointer down and up on the same button, or UiSystem::clickByPath)
// runs `onClick` (for game code) and then the named operation (for scene data):
//   - on `target` when it is set;
//   - otherwise on the behaviours of `targetObject` (a name or path found with Engine::find; empty =
//     this object, then its ancestors), restricted to the type named `targetType` when given; the
//     first behaviour whose call() accepts the operation takes it.
// While the call runs, UiSystem::clickedButton() is this button and clickArgument() its `argument`,
// so a handler can read the pressed button and the scene data's argument.
// Pressing scales the object by pressedScale until the pointer goes up.
class UiButton : public ComponentOf<UiButton> {
public:
    bool interactable = true;
    Ref<Behaviour> target;
    std::string targetObject;
    std::string targetType;
    std::string operation;
    std::string argument;
    std::function<void()> onClick;
    float pressedScale = 0.92f;
    // The dialog's back button (its close, or its only way on): the back key presses it while the
    // dialog is on top.
    bool back = false;
    // Never the button Enter presses while nothing has the focus (an ad's own button: a stray Enter
    // closes the ad rather than following it). Arrows can still focus it.
    bool notDefault = false;

    UiButton() = default;
    UiButton(const UiButton& o);
    explicit UiButton(std::string operation_, std::string targetObject_ = {}, std::string argument_ = {})
        : targetObject(std::move(targetObject_)), operation(std::move(operation_)), argument(std::move(argument_)) {}

    // Whether a click would act: interactable and on an object active in the scene.
    bool clickable() const;
    // Performs a click if clickable; logs the "click" event. Returns whether it acted.
    bool click();

    bool pressed() const { return pressed_; }
    void press();
    void release();

    void onActiveChanged(bool active) override;
    void dumpFields(nlohmann::json& out) const override;

private:
    bool callNamed();
    bool pressed_ = false;
    Vec3 restScale_{1, 1, 1};
};

} // namespace hx
