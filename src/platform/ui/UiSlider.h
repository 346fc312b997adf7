#pragma once
#include <functional>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Component.h"
#include "platform/ObjectRef.h"

namespace hx {

// A horizontal bar with a value between minValue and maxValue (left to right). The fill object shows
// the value: by its UiRect's right anchor (Stretch) or by the fill amount of its UiImage (ImageFill).
// The handle object, if any, is anchored at the value. Dragging across the slider's rectangle sets
// the value when interactable. A change runs onValueChanged and then the named `operation` on `target`.
class UiSlider : public ComponentOf<UiSlider> {
public:
    enum class FillMode { Stretch, ImageFill };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    ObjectRef fill;
    ObjectRef handle;
    FillMode fillMode = FillMode::Stretch;
    Ref<Behaviour> target;
    std::string operation;
    std::function<void(float)> onValueChanged;

    UiSlider() = default;
    UiSlider(const UiSlider& o);

    float value() const { return value_; }
    void setValue(float v); // clamps; notifies when it changed
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }

    // Sets the value from a pointer at this horizontal output pixel (used by the interface system).
    void dragTo(float screenX);

    void onAttach() override { refresh(); }
    void dumpFields(nlohmann::json& out) const override;

private:
    float clampValue(float v) const;
    void refresh();
    float value_ = 0;
};

} // namespace hx
