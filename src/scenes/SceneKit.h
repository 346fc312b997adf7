#pragma once
#include <string>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Color.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/view/SpriteRenderer.h"

// Small helpers for writing scene data in code.
namespace hexpop::kit {

hx::GameObject& object(hx::Engine& e, std::string name, hx::GameObject* parent = nullptr, hx::Vec3 pos = {});
hx::SpriteRenderer& sprite(hx::GameObject& o, std::string art, hx::Vec2 size, int order = 0, int layer = 0);
hx::BoxCollider2D& box(hx::GameObject& o, hx::Vec2 size, bool trigger = false);
// An interface element under `parent` anchored at `anchor` (0..1 of the parent), offset and sized in
// reference pixels.
hx::UiRect& uiRect(hx::GameObject& o, hx::Vec2 anchor, hx::Vec2 offset, hx::Vec2 size);
hx::GameObject& uiObject(hx::Engine& e, std::string name, hx::GameObject& parent, hx::Vec2 anchor, hx::Vec2 offset,
                         hx::Vec2 size);
// Dialog and panel pieces, centred in their parent at `offset` (reference pixels): a text label, an
// outline for it, and a picture that keeps its aspect and lets touches through.
hx::UiText& text(hx::Engine& e, std::string name, hx::GameObject& parent, hx::Vec2 offset, hx::Vec2 size,
                 float fontSize, hx::Color color, std::string value = {});
hx::UiText& outlined(hx::UiText& t, hx::Color outline, float width = 3);
hx::UiImage& image(hx::Engine& e, std::string name, hx::GameObject& parent, hx::Vec2 offset, hx::Vec2 size,
                   std::string art);
// The scene's "Music" object, looping its own clip from the scene's first frame.
void sceneMusic(hx::Engine& e, std::string clip);

} // namespace hexpop::kit
