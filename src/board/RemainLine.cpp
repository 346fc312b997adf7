#include "board/RemainLine.h"

#include "platform/view/Camera.h"

namespace {
constexpr float kHalfWidth = 8;
}

void RemainLine::start() {
    line = gameObject().getComponent<hx::LineRenderer>();
    // The top of the play area for the two camera sizes the field is laid out for.
    if (auto* cam = hx::Camera::main()) {
        if (cam->orthographicSize == 5)
            gameObject().setPosition({0, 5.8f, 0});
        else if (cam->orthographicSize == 6)
            gameObject().setPosition({0, 6.7f, 0});
    }
    ResetLine();
}

void RemainLine::UpdateLine(float step) {
    draw(kHalfWidth - 0.5f * step);
}

void RemainLine::ResetLine() {
    draw(kHalfWidth);
}

void RemainLine::draw(float halfWidth) {
    if (!line) return;
    const float y = gameObject().position().y;
    line->setPositions({{-halfWidth, y, 0}, {halfWidth, y, 0}});
}
