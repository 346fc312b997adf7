#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/render/RenderBackend.h"

namespace hx {

class Renderable;
class Camera;

// A pass drawn after the world, in the order added (the user interface).
class RenderPass {
public:
    virtual ~RenderPass() = default;
    virtual void draw(RenderBackend& backend, const Camera* camera) = 0;
};

// Draws the scene through a backend every frame: the world's renderables, sorted, then the passes.
class RenderSystem : public EngineSystem {
public:
    void setBackend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* backend() const { return backend_; }
    // Output size used when there is no backend (headless), for cameras and the interface layout.
    void setViewport(int w, int h) {
        viewportW_ = w;
        viewportH_ = h;
    }
    int viewportWidth() const;
    int viewportHeight() const;

    void add(Renderable* r);
    void remove(Renderable* r);
    void addPass(RenderPass* pass);
    void removePass(RenderPass* pass);

    void render() override;
    // Draws the current scene into `target` (used for screenshots without a window).
    void renderTo(RenderBackend& target);

private:
    RenderBackend* backend_ = nullptr;
    int viewportW_ = 540, viewportH_ = 960;
    // The output's size while a frame is drawn: asked of the backend once at the frame's start,
    // since every sprite's place is worked out from it and the window cannot change size mid-frame.
    int frameW_ = 0, frameH_ = 0;
    bool inFrame_ = false;
    std::vector<Renderable*> renderables_;
    std::vector<Renderable*> sorted_;
    std::vector<RenderPass*> passes_;
};

} // namespace hx
