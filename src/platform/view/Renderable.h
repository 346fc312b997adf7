/*
 * Gives everything drawn in the world its sorting keys, an enabled flag and a draw call that
 * receives backend and camera together.
 */
#pragma once
#include "platform/Component.h"
#include "platform/render/RenderBackend.h"

namespace hx {

class Camera;

struct RenderContext {
    RenderBackend& backend;
    const Camera& camera;
};

// Anything drawn in the world. Drawn in order of (sortingLayer, sortingOrder, creation).
class Renderable : public Component {
public:
    Renderable() = default;
    // Leaves serial_ at 0 on purpose: a copy is a new object and gets its own number in onAttach.
    Renderable(const Renderable& o)
        : Component(o), sortingLayer(o.sortingLayer), sortingOrder(o.sortingOrder), enabled_(o.enabled_) {}

    int sortingLayer = 0;
    int sortingOrder = 0;
    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

    virtual void draw(RenderContext& ctx) const = 0;

    void onAttach() override;
    void onDetach() override;
    std::uint64_t serial() const { return serial_; }

private:
    bool enabled_ = true;
    std::uint64_t serial_ = 0;
};

} // namespace hx
