/*
 * Builds scene objects and their components in single calls, mostly handing back a reference so
 * the caller can go on setting fields. Interface pieces are layered: text and image go through
 * uiObject, which creates the child and has uiRect place it. Nothing is remembered between calls
 * here.
 */
#include "scenes/SceneKit.h"

#include "core/ObjectNames.h"
#include "platform/sound/AudioSource.h"

namespace hexpop::kit {

hx::GameObject& object(hx::Engine& e, std::string name, hx::GameObject* parent, hx::Vec3 pos) {
    hx::GameObject& o = e.create(std::move(name), parent);
    o.setLocalPosition(pos);
    return o;
}

hx::SpriteRenderer& sprite(hx::GameObject& o, std::string art, hx::Vec2 size, int order, int layer) {
    auto& s = o.addComponent<hx::SpriteRenderer>();
    s.sprite = {std::move(art), size};
    s.sortingOrder = order;
    s.sortingLayer = layer;
    return s;
}

hx::BoxCollider2D& box(hx::GameObject& o, hx::Vec2 size, bool trigger) {
    auto& b = o.addComponent<hx::BoxCollider2D>();
    b.setSize(size);
    b.setTrigger(trigger);
    return b;
}

hx::UiRect& uiRect(hx::GameObject& o, hx::Vec2 anchor, hx::Vec2 offset, hx::Vec2 size) {
    auto* r = o.getComponent<hx::UiRect>();
    // An object that already has a rect gets it moved and resized, so a second call re-places the
    // element and adds no second rect.
    if (!r) r = &o.addComponent<hx::UiRect>();
    r->setAnchor(anchor);
    r->setAnchoredPosition(offset);
    r->setSize(size);
    return *r;
}

hx::GameObject& uiObject(hx::Engine& e, std::string name, hx::GameObject& parent, hx::Vec2 anchor, hx::Vec2 offset,
                         hx::Vec2 size) {
    hx::GameObject& o = e.create(std::move(name), &parent);
    uiRect(o, anchor, offset, size);
    return o;
}

hx::UiText& text(hx::Engine& e, std::string name, hx::GameObject& parent, hx::Vec2 offset, hx::Vec2 size,
                 float fontSize, hx::Color color, std::string value) {
    auto& t = uiObject(e, std::move(name), parent, {0.5f, 0.5f}, offset, size).addComponent<hx::UiText>();
    // Has to be tested before the move below empties the string. A label made without text starts
    // untranslated; a caller that later assigns marked English must set the flag itself.
    t.translate = !value.empty(); // a text given here is the English of a marked string
    t.text = std::move(value);
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

// Returns the label it was given, so it can wrap a text() call directly.
hx::UiText& outlined(hx::UiText& t, hx::Color outline, float width) {
    t.outline = outline;
    t.outlineWidth = width;
    return t;
}

hx::UiImage& image(hx::Engine& e, std::string name, hx::GameObject& parent, hx::Vec2 offset, hx::Vec2 size,
                   std::string art) {
    auto& i =
        uiObject(e, std::move(name), parent, {0.5f, 0.5f}, offset, size).addComponent<hx::UiImage>(std::move(art));
    i.preserveAspect = true;
    i.raycastTarget = false;
    return i;
}

void sceneMusic(hx::Engine& e, std::string clip) {
    // Makes a new object on each call without looking for an earlier one, so a scene builder calls
    // it once.
    auto& music = object(e, std::string(ObjectNames::Music)).addComponent<hx::AudioSource>();
    music.clip = std::move(clip);
    music.loop = true;
    music.playOnAwake = true;
}

} // namespace hexpop::kit
