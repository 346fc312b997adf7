#include "board/Grid.h"

#include <nlohmann/json.hpp>

#include "balls/ball.h"
#include "core/DrawingOrder.h"
#include "core/ObjectNames.h"
#include "core/Tags.h"
#include "platform/Engine.h"

bool Grid::waitForAnim = false;

void Grid::Busy(hx::GameObject* value) {
    if (value)
        if (auto* b = value->getComponent<ball>(); b && !b->NotSorting) {
            if (auto* sprite = value->getComponent<hx::SpriteRenderer>()) {
                sprite->sortingOrder = DrawingOrder::forSlot(gameObject().position().y);
                if (value->tag() == Tags::CenterBall) sprite->sortingOrder = DrawingOrder::CenterBall;
            }
            b->mesh = gameObject().ref();
        }
    busy = value ? value->ref() : hx::ObjectRef{};
}

void Grid::destroy() {
    gameObject().setTag(std::string(Tags::Mesh));
    if (auto* b = busy.get()) b->engine().destroy(*b);
    busy = {};
}

void Grid::setColorTag(hx::GameObject& ballObject) {
    const std::string& n = ballObject.name();
    if (ObjectNames::contains(n, "Orange") || ObjectNames::contains(n, "Red") || ObjectNames::contains(n, "Yellow"))
        ballObject.setTag("Fixed");
}

void Grid::dumpFields(nlohmann::json& out) const {
    auto* b = busy.get();
    out["busy"] = b ? nlohmann::json(b->name()) : nlohmann::json(nullptr);
    out["offset"] = offset;
}
