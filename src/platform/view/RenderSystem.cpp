/*
 * Draws a frame: the sorted renderables first, then the passes in the order they were added. Both
 * lists hold plain pointers without owning them, so an object that goes away must be removed
 * before the next frame is drawn.
 */
#include "platform/view/RenderSystem.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/view/Camera.h"
#include "platform/view/Renderable.h"

namespace hx {

int RenderSystem::viewportWidth() const {
    return backend_ ? backend_->width() : viewportW_;
}
int RenderSystem::viewportHeight() const {
    return backend_ ? backend_->height() : viewportH_;
}

void RenderSystem::add(Renderable* r) {
    renderables_.push_back(r);
}

void RenderSystem::remove(Renderable* r) {
    std::erase(renderables_, r);
}

void RenderSystem::addPass(RenderPass* pass) {
    passes_.push_back(pass);
}

void RenderSystem::removePass(RenderPass* pass) {
    std::erase(passes_, pass);
}

void RenderSystem::render() {
    if (backend_) renderTo(*backend_);
}

void RenderSystem::renderTo(RenderBackend& target) {
    const Camera* camera = Camera::main();
    // Kept so that rendering to another target leaves the usual backend in place afterwards.
    RenderBackend* saved = backend_;
    backend_ = &target; // cameras measure the output they draw to
    target.beginFrame(camera ? camera->background : Color{0, 0, 0, 1});
    // Without a camera the world is skipped, but the passes still run and receive a null camera.
    if (camera) {
        sorted_.clear();
        for (auto* r : renderables_)
            if (r->enabled() && r->gameObject().activeInHierarchy()) sorted_.push_back(r);
        std::sort(sorted_.begin(), sorted_.end(), [](const Renderable* a, const Renderable* b) {
            if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
            if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
            // std::sort is not stable, so the serial settles ties; otherwise equal renderables
            // could swap places between frames.
            return a->serial() < b->serial();
        });
        RenderContext ctx{target, *camera};
        for (auto* r : sorted_) r->draw(ctx);
    }
    for (auto* p : passes_) p->draw(target, camera);
    target.endFrame();
    backend_ = saved;
}

} // namespace hx
