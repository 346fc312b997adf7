/*
 * Keeps a ball's colour number, sprite and tag, and removes the ball once it has dropped out of
 * the level. The colour overload finds its sprite by name and sets the tag too, while the frame
 * overload picks by index. A random change refreshes the controller's colours first, then goes
 * through the colour overload.
 */
#include "balls/ColorBallScript.h"

#include <nlohmann/json.hpp>

#include "balls/BallLinks.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/anim/Animation.h"
#include "play/mainscript.h"

void ColorBallScript::SetColor(BallColor color) {
    mainColor = color;
    const std::string wanted = BallColors::spriteName(color);
    for (const auto& s : sprites) {
        if (s.name != wanted) continue;
        if (auto* r = gameObject().getComponent<hx::SpriteRenderer>()) r->sprite = s;
        SetSettings(color);
        // fillStep() groups balls by tag, so a stale tag would leave the ball matching its former
        // colour.
        gameObject().setTag(std::string(BallColors::name(color)));
        break;
    }
}

void ColorBallScript::SetColor(int frame) {
    mainColor = static_cast<BallColor>(frame);
    // A frame outside the list keeps the old sprite, though mainColor has already changed.
    if (frame >= 0 && frame < int(sprites.size()))
        if (auto* r = gameObject().getComponent<hx::SpriteRenderer>()) r->sprite = sprites[std::size_t(frame)];
}

void ColorBallScript::ChangeRandomColor() {
    if (auto* c = BallLinks::controller()) c->GetColorsInGame();
    const auto& inPlay = mainscript::colorsDict;
    if (inPlay.empty()) return; // nothing left to take a colour from: the ball keeps its own
    int key = hx::Random::shared().range(0, int(inPlay.size()));
    // The drawn number is a key of the dictionary, not a position in it; if that key is absent,
    // the colour stays.
    auto it = inPlay.find(key);
    if (it != inPlay.end()) SetColor(it->second);
    if (auto* anim = gameObject().getComponent<hx::Animation>()) anim->stop();
}

void ColorBallScript::update() {
    hx::GameObject& o = gameObject();
    // The parent test first: it is what keeps every field ball from working out its world position.
    if (!o.parent() && o.position().y <= -16) o.engine().destroy(o);
}

void ColorBallScript::dumpFields(nlohmann::json& out) const {
    out["mainColor"] = int(mainColor);
}
