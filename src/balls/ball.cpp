#include "balls/ball.h"

#include <nlohmann/json.hpp>

#include "platform/physics/BoxCollider2D.h"

void ball::Destroyed(bool value) {
    if (value) {
        if (auto* box = gameObject().getComponent<hx::BoxCollider2D>()) box->setEnabled(false);
        if (auto* sprite = gameObject().getComponent<hx::SpriteRenderer>()) sprite->setEnabled(false);
    }
    destroyed = value;
}

void ball::dumpFields(nlohmann::json& out) const {
    out["isTarget"] = isTarget;
    out["setTarget"] = setTarget;
    out["newBall"] = newBall;
    out["falling"] = falling;
    out["destroyed"] = destroyed;
}
