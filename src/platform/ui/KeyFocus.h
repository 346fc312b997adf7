#pragma once
#include <string>

#include "platform/EngineSystem.h"
#include "platform/ObjectRef.h"
#include "platform/view/RenderSystem.h"

namespace hx {

class Engine;

// The interface without a pointer: the arrow keys move a visible focus through the buttons a press
// could reach (a dialog's buttons while it covers the rest), Enter clicks the focused one. While the
// game claims the arrows for itself (aiming in play) the focus is hidden and the keys left alone.
class KeyFocus : public EngineSystem, public RenderPass {
public:
    KeyFocus();
    void lateFrame(float dt) override;
    void draw(RenderBackend& backend, const Camera* camera) override;

    // The game takes the arrow keys and Enter for this frame.
    void claimKeysThisFrame() { claimed_ = true; }
    // The focused button's object path ("Canvas/Dialog/Play"), empty when none is.
    std::string focusedPath() const;
    GameObject* focused() const { return focused_.get(); }

private:
    Engine* engine_;
    ObjectRef focused_;
    bool claimed_ = false, show_ = false;
};

} // namespace hx
