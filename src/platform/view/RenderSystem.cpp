/*
 * Draws a frame between the target's beginFrame and endFrame: enabled renderables of active
 * objects in sorted order, then the passes over them. Renderables and passes are held as plain
 * pointers and not owned, so each must be removed before it is destroyed.
 */
#include "platform/view/RenderSystem.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/view/Camera.h"
#include "platform/view/Renderable.h"

namespace hx {

int RenderSystem::viewportWidth() const {
    if (inFrame_) return frameW_;
    return backend_ ? backend_->width() : viewportW_;
}
int RenderSystem::viewportHeight() const {
    if (inFrame_) return frameH_;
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
    // Put back at the end, so drawing a screenshot into another target leaves the window's backend
    // and frame size as they were.
    RenderBackend* saved = backend_;
    const bool savedInFrame = inFrame_;
    const int savedW = frameW_, savedH = frameH_;
    backend_ = &target; // cameras measure the output they draw to
    target.beginFrame(camera ? camera->background : Color{0, 0, 0, 1});
    frameW_ = target.width();
    frameH_ = target.height();
    inFrame_ = true;
    // With no camera the world is skipped, but the passes still run and receive a null camera.
    if (camera) {
        sorted_.clear();
        for (auto* r : renderables_)
            if (r->enabled() && r->gameObject().activeInHierarchy()) sorted_.push_back(r);
        std::sort(sorted_.begin(), sorted_.end(), [](const Renderable* a, const Renderable* b) {
            if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
            if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
            // std::sort is not stable, so the serial settles ties; without it, overlapping sprites
            // of equal layer and order could swap places.
            return a->serial() < b->serial();
        });
        RenderContext ctx{target, *camera};
        for (auto* r : sorted_) r->draw(ctx);
    }
    for (auto* p : passes_) p->draw(target, camera);
    inFrame_ = false; // the end of the frame may present, and a window may change size after it
    target.endFrame();
    backend_ = saved;
    inFrame_ = savedInFrame;
    frameW_ = savedW;
    frameH_ = savedH;
}

} // namespace hx
