/*
 * Computes the interface scale for an output size and keeps the canvas registered with the UI
 * system while it is attached.
 */
#include "platform/ui/Canvas.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/ui/UiSystem.h"

namespace hx {

float Canvas::scaleFactor(Vec2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float m = clamp01(match);
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    // With a 540x960 reference, a 1080x960 output and match 0.5, the logs are 1 and 0, so the
    // scale is 2^0.5, about 1.41, and size() gives about 764x679.
    return std::exp2(logW + (logH - logW) * m);
}

Vec2 Canvas::size(Vec2 screen) const {
    float s = scaleFactor(screen);
    return {screen.x / s, screen.y / s};
}

void Canvas::onAttach() {
    gameObject().engine().system<UiSystem>().addCanvas(this);
}

void Canvas::onDetach() {
    if (auto* ui = gameObject().engine().findSystem<UiSystem>()) ui->removeCanvas(this);
}

void Canvas::dumpFields(nlohmann::json& out) const {
    out["referenceResolution"] = {referenceResolution.x, referenceResolution.y};
    out["sortingOrder"] = sortingOrder;
}

} // namespace hx
