/*
 * Numbers each renderable as it attaches and keeps its raw pointer registered with RenderSystem
 * only until it detaches.
 */
#include "platform/view/Renderable.h"

#include "platform/Engine.h"
#include "platform/view/RenderSystem.h"

namespace hx {

namespace {
std::uint64_t nextRenderableSerial = 1;
}

void Renderable::onAttach() {
    serial_ = nextRenderableSerial++;
    gameObject().engine().system<RenderSystem>().add(this);
}

void Renderable::onDetach() {
    gameObject().engine().system<RenderSystem>().remove(this);
}

} // namespace hx
