/*
 * Keeps a slider's value inside its range and mirrors it onto the fill and handle objects. Changes
 * go through setValueWithoutNotify, which clamps, stores and refreshes; setValue adds the
 * callbacks. A drag becomes a fraction of the slider's on-screen rectangle and then takes the same
 * route.
 */
#include "platform/ui/UiSlider.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace hx {

// Fields are copied by name, so a field added to the class must be listed here or copies get its
// default.
UiSlider::UiSlider(const UiSlider& o)
    : ComponentOf(o), minValue(o.minValue), maxValue(o.maxValue), wholeNumbers(o.wholeNumbers),
      interactable(o.interactable), fill(o.fill), handle(o.handle), fillMode(o.fillMode), target(o.target),
      operation(o.operation), onValueChanged(o.onValueChanged), value_(o.value_) {}

float UiSlider::clampValue(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through std::clamp unchanged, as its comparisons with NaN are false.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float UiSlider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // A reversed range works too: from 10 to 0, the value 2.5 gives 0.75.
    return clamp01((value_ - minValue) / (maxValue - minValue));
}

void UiSlider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    refresh();
}

void UiSlider::setValue(float v) {
    float before = value_;
    setValueWithoutNotify(v);
    // Compared after clamping, so pushing further past an end notifies nobody.
    if (value_ == before) return;
    if (onValueChanged) {
        // The copy stays alive if the handler replaces onValueChanged while it runs.
        auto fn = onValueChanged;
        fn(value_);
    }
    if (!operation.empty())
        if (Behaviour* b = target.get()) b->call(operation);
}

void UiSlider::refresh() {
    float t = normalizedValue();
    if (GameObject* f = fill.get()) {
        if (fillMode == FillMode::ImageFill) {
            if (auto* img = f->getComponent<UiImage>()) img->fillAmount = t;
        } else if (auto* r = f->getComponent<UiRect>()) {
            r->anchorMin.x = 0;
            r->anchorMax.x = t;
        }
    }
    if (GameObject* h = handle.get())
        if (auto* r = h->getComponent<UiRect>()) r->anchorMin.x = r->anchorMax.x = t;
}

void UiSlider::dragTo(float screenX) {
    if (!interactable || !attached()) return;
    auto rect = gameObject().engine().system<UiSystem>().screenRect(gameObject());
    if (!rect || rect->width <= 0) return;
    setNormalizedValue(clamp01((screenX - rect->left) / rect->width));
}

void UiSlider::dumpFields(nlohmann::json& out) const {
    out["value"] = value_;
    out["minValue"] = minValue;
    out["maxValue"] = maxValue;
}

} // namespace hx
