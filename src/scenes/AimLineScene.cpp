#include "scenes/AimLineScene.h"

#include "core/FieldPlaces.h"
#include "core/ObjectNames.h"
#include "play/DrawLine.h"
#include "play/KeyboardAim.h"
#include "play/LinePoint.h"
#include "scenes/SceneKit.h"

using namespace hexpop::kit;

namespace hexpop {

namespace {

constexpr hx::Vec2 kDotSize{0.2f, 0.2f};
// Above every ball (the centre ball is drawn at 100) and below the walls and pots.
constexpr int kDotOrder = 150;

} // namespace

void buildAimLine(hx::Engine& e) {
    const hx::GameObject* slot = e.find(ObjectNames::BoxCatapult);
    const hx::Vec3 at = slot ? slot->position() : FieldPlaces::Launcher; // no "boxCatapult" yet

    hx::GameObject& dot = e.createTemplate("AimDot");
    sprite(dot, "aim_dot", kDotSize, kDotOrder);
    dot.addComponent<LinePoint>();

    hx::GameObject& aim = object(e, "DrawLine", nullptr, at);
    aim.addComponent<DrawLine>().pointer = dot.ref();
    aim.addComponent<KeyboardAim>(); // the keyboard and gamepad aim through the same line
}

} // namespace hexpop
